#pragma once

#include "platform/data/row_store.h"

#include <map>

struct StoreState;

// The stores behind a store's drop-down columns, and the display texts that they and code tables give.
class DropDownLists
{
public:
    explicit DropDownLists(StoreState &owner) : m_owner(owner) {}

    RowStore *find(const Element &element);
    // Nothing when the element has no list, or the value is not in it.
    std::optional<Value> display(const Element &element, const Value &value);
    // The values that the element's list or code table holds, by the text that it shows for them.
    QHash<QString, QList<Value>> valuesByShownText(const Element &element);
    // Retrieves, once each, the lists that ask for it. A database error's handler may destroy the owner.
    void autoRetrieve();
    // Retrieves again those that autoRetrieve() read, so that they show what their tables hold now.
    void retrieveAgain();
    // For a clone, which must show the same texts without a retrieve of its own.
    void copyRowsFrom(const DropDownLists &other);
    void setTransaction(Transaction *db);
    void clear() { m_lists.clear(); }

private:
    struct List {
        QString definition;
        std::shared_ptr<RowStore> store;
        bool autoRetrieved = false;
        bool readHere = false;          // by autoRetrieve(), not by the window
        QHash<QString, Value> displays; // by data value; also of the rows that typing has filtered out
        quint64 displaysRevision = 0;
    };

    List *listOf(const Element &element);
    static void retrieveEach(const std::vector<std::weak_ptr<RowStore>> &lists);
    const QHash<QString, Value> &displays(List &list, const EditStyle &style) const;

    StoreState &m_owner;
    std::map<QString, List> m_lists; // by element
    quint64 m_retrievedRevision = 0;
    int m_depth = 0; // how many stores this one is a list of
};
