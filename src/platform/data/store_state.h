#pragma once

#include "platform/data/drop_down_lists.h"
#include "platform/data/grid_settler.h"
#include "platform/data/row_source.h"
#include "platform/data/row_store.h"

#include <QSet>

#include <array>
#include <optional>

// What stores that share their rows have in common.
struct SharedRows {
    RowSet rows;
    QString filter;
    Bindings filterBindings;
    QString sort;
    std::vector<StoreState *> members;
    // The select and arguments that the rows were read with, so that a read of the same that fails can
    // keep them; and whether the last read failed with the rows not being what it asked for.
    std::optional<std::pair<QString, ValueList>> readWith;
    bool unread = false;
};

// The inside of a RowStore. Any handler may destroy the store, so a call that goes on after notifying
// holds this by a shared pointer and looks at `store` again.
struct StoreState : std::enable_shared_from_this<StoreState> {
    using Change = RowStore::Change;

    explicit StoreState(RowStore *owner);

    // --- Definition
    const Definition &settled();
    // The columns' multi-line marks, as the layout has them now.
    const Definition &markedLines();
    bool isColumn(int number) const { return number >= 1 && size_t(number) <= definition.columns.size(); }
    int columnNumber(const ColumnRef &column) const; // 0 for none
    int columnNamed(QAnyStringView name) const;
    // Ends sharing and starts afresh with these rows.
    void redefine(std::optional<Definition> newDefinition, GridSettler newGrid, SharedRows newRows);
    void layoutChanged();

    // --- Rows
    RowSet &rows() const { return shared->rows; }
    quint64 revision() const { return std::max({rows().revision(), layoutRevision, sharingRevision}); }
    int rowCount(Buffer buffer = Buffer::Primary) const { return int(rows().buffer(buffer).size()); }
    std::optional<Slot> slot(int row, Buffer buffer = Buffer::Primary) const;
    quint64 rowId(int row) const;
    int rowOfId(quint64 id) const;
    int insertPosition(int before) const;
    void join(std::shared_ptr<SharedRows> newRows);
    void leave();
    void filterRows();
    void sortRows();
    void replaceRows(RowSet newRows);

    // --- Notification
    // Tells every store that shares the rows. Should a store's current row be gone, `nearRow` takes over.
    void broadcast(const Change &change, int nearRow = 1);
    void notify(const Change &change);
    void followRows(int nearRow);
    void raisePendingFocus();
    void fillLists();
    // Whether every store that shares the rows took its typed text, and this one can still be written.
    bool acceptAllInput();
    void reportError(DbError failure);

    RowStore *store; // null once it is destroyed
    Definition definition;
    bool defined = false;
    GridSettler grid;
    quint64 layoutRevision = nextSerial();
    quint64 settledRevision = 0;
    quint64 markedRevision = 0;
    Element scratch;
    struct NameHint {
        const void *text = nullptr;
        qsizetype size = 0;
        int number = 0;
    };
    mutable std::array<NameHint, 16> nameHints;
    mutable quint64 nameHintRevision = 0;

    std::shared_ptr<SharedRows> shared;
    bool borrowed = false; // the rows came by shareFrom()
    quint64 sharingRevision = 0;

    Transaction *db = nullptr;
    ValueList arguments;
    DbError error;
    Expression::Error expressionError;
    RowSource shown{*this, RowSource::Scope::Shown};
    RowSource live{*this, RowSource::Scope::Live};
    DropDownLists lists{*this};

    int currentRow = 0;
    quint64 currentId = 0;
    bool focusPending = false;
    int focusHeld = 0;         // RowStore::FocusHold
    QSet<quint64> highlighted; // row ids
    // The current row and highlight as they stood before the first of the deleted rows went, so that rows
    // put back by a deletion that was not made stand as they stood.
    struct Focus {
        quint64 currentId = 0;
        QSet<quint64> highlighted;
    };
    std::optional<Focus> beforeDeletion;
};
