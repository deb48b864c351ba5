#pragma once

#include <QStringList>

class DataView;
class RowStore;

// The print layout of a document kind, kept as one row for each object of a list. An object that is laid
// out but not printed is shown in red.
class StoredLayout
{
public:
    enum class Loaded { Applied, NothingStored, Failed };

    explicit StoredLayout(DataView &view) : m_view(view) {}

    void setStore(RowStore *store) { ids_column = store; }
    Loaded load(qint64 kind);
    // Replaces the kind's rows by the list's visible objects, and commits.
    bool capture(qint64 kind);
    QStringList objectNames() const { return is_visibleobject; }

    void hideUnprinted();
    void showAll();

private:
    QStringList storedNames() const;

    DataView &m_view;
    RowStore *ids_column = nullptr;
    QStringList is_visibleobject;
};
