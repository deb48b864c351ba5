#pragma once

#include <QString>

#include <functional>

class DataView;
class RowStore;

// The search that narrows a drop-down list to what the user types. It keeps the list open while rows are
// left, and writes the value of a last remaining row into the cell.
class NarrowingSearch
{
public:
    struct Method {
        QString dataColumn;
        QString sortColumn;                          // the list's order once the cell has been emptied
        bool filters = false;                        // emptying the cell also lifts the list's filter
        std::function<void(const QString &)> narrow; // given the typed text
    };

    explicit NarrowingSearch(DataView &view) : m_view(view) {}

    void run(RowStore &list, const Method &method);
    void forgetFound() { is_found.clear(); }

private:
    bool complete(const QString &typed, const QString &value);

    DataView &m_view;
    QString is_found; // written once only, so that the user can delete it again
};
