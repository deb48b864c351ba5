#pragma once

#include <QList>
#include <QString>

#include <optional>

class DataView;
class RowStore;

// A drop-down column that is searched as the user types.
struct us_ddkeysrch {
    QString textcol; // the column typed into
    QString srchcol; // the list's display column
    QString datacol; // the list's data column
};

// The drop-down columns of a list. It keeps names only, since the lists go with the definition.
class DropDownRegistry
{
public:
    // A registered column together with its list, for the time of one search.
    struct Target : us_ddkeysrch {
        RowStore &list;
    };

    explicit DropDownRegistry(DataView &view) : m_view(view) {}

    void clear() { m_entries.clear(); }
    // Binds the column's list to sqlca; a column without a list is passed over.
    void add(const us_ddkeysrch &entry);
    std::optional<Target> current() const; // of the column that has the cursor

private:
    DataView &m_view;
    QList<us_ddkeysrch> m_entries;
};
