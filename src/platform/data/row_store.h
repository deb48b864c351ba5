#pragma once

#include "platform/core/event.h"
#include "platform/data/definition.h"
#include "platform/data/retrieved.h"
#include "platform/data/row_state.h"
#include "platform/db/transaction.h"
#include "platform/expr/expression.h"

#include <QHash>

struct StoreState;
namespace unanswered_save {
struct Access;
}

// A column by name or by number (from 1), for the length of a call: the name is the caller's own.
struct ColumnRef {
    ColumnRef(int columnNumber) : number(columnNumber) {}
    ColumnRef(const QString &columnName) : name(columnName) {}
    ColumnRef(const char *columnName) : name(QUtf8StringView(columnName)) {}

    int number = 0;
    QAnyStringView name;
};

// The rows of one definition: retrieved, edited, filtered, sorted and written back. It has no widgets;
// DataView adds them. Rows count from 1 and 0 means none. A call with a bad row, an unknown column or
// no definition fails quietly: false, 0 or null.
class RowStore
{
public:
    RowStore();
    explicit RowStore(const QString &definitionName, Transaction *db = nullptr);
    RowStore(const RowStore &) = delete;
    RowStore &operator=(const RowStore &) = delete;
    virtual ~RowStore();

    // --- Definition. Setting one drops the rows and ends sharing; the transaction stays.
    bool setDefinition(const QString &nameOrPath);
    void setDefinition(Definition definition);
    bool hasDefinition() const;
    QString definitionName() const;
    // Takes over the other's definition as it now is and a copy of its rows, states, sort and filter.
    void cloneFrom(const RowStore &other);

    // Reading settles a grid first: its shown columns close up in the order of their x, and whatever
    // stands over or under a column follows it. So set all positions before reading one.
    const Definition &definition() const;
    const Element *object(const QString &name) const;
    const Column *column(const ColumnRef &column) const;
    int columnCount() const;
    int columnNumber(const QString &name) const;

    // For one change, not to be kept: list.modify("kh_mc_t").text = caption. An unknown name gives a
    // scratch element, so the setting is skipped. modifyDefinition() must leave the columns' number
    // and types alone.
    Element &modify(const QString &name);
    Definition &modifyDefinition();
    // Replaces an element of the same name. False when its name or expression is refused.
    bool addObject(Element element, QString *error = nullptr);
    bool removeObject(const QString &name);
    QString select() const;
    bool setSelect(const QString &select); // the arguments stay

    // Holds back the news that the current row has changed, as a deletion's until it is known whether the
    // deletion is made, so that what follows the current row (a document's lines) reads nothing meanwhile.
    // At its end the news comes only where the current row is another than at its start.
    class FocusHold
    {
    public:
        explicit FocusHold(RowStore &store);
        FocusHold(const FocusHold &) = delete;
        ~FocusHold();

    private:
        std::weak_ptr<StoreState> m_state;
        quint64 m_from;
    };

    // --- Database
    void setTransaction(Transaction *db);
    Transaction *transaction() const;
    // The rows read, or a failure, which the store has told. Missing arguments are null and surplus ones
    // ignored. A failed read of the select and arguments that gave the rows keeps them, as they were read; so
    // does one that the server failed over rows that no read gave (as those just saved), which stay unread,
    // not known, until the next read; one of anything else leaves no rows, and the store unread until the
    // next read or clear().
    Retrieved retrieve(const ValueList &arguments = {});
    bool isUnread() const;
    // Drops the rows as a failed read of other rows does: none are shown, and the store is unread until the
    // next read or clear(). For rows that a failed read kept but that are not what was asked for.
    void forgetRows();
    const ValueList &lastArguments() const;
    // Sends deletes, then inserts and updates. It neither commits nor changes a row's state, so it can be
    // repeated; a failure rolls the transaction back before it is reported. An inserted row's identity can be
    // read at once.
    [[nodiscard]] bool write();
    // As write(), telling `progress` how far it has come.
    [[nodiscard]] bool writeWithProgress(const WriteProgress &progress);
    void markSaved(); // the written rows take what the database stored, such as its defaults
    // Locks the update table's rows whose column holds the value, and tells whether they are the rows that
    // the store has read with that value, shown, filtered or deleted, as it read them: none changed, gone
    // or added by another user since. It fails without rolling back, with the changed-row error where they
    // are not, and with the database's where they cannot be read.
    [[nodiscard]] bool holdsAsRead(const ColumnRef &column, const Value &value);
    // Back to the rows as they were read or saved: new rows go, changed and deleted ones come back.
    void revertChanges();
    // write(), commit and markSaved(); rolls back on failure.
    // The caller tells of an outcome that is not known.
    CommitOutcome save();
    const DbError &lastError() const;

    // --- Rows
    int rowCount(Buffer buffer = Buffer::Primary) const;
    int changedCount() const;      // Changed and NewChanged rows, also filtered ones
    bool hasChanges() const;       // changed or deleted rows
    int insertRow(int before = 0); // 0 appends; gives the new row
    bool deleteRow(int row);       // a new row is just dropped, as there is nothing to delete
    bool discardRows(int first, int last, Buffer buffer = Buffer::Primary); // gone without a DELETE
    // Puts a deleted row back with the state it had; gives its row.
    int undeleteRow(int deletedRow, int before = 0);
    // The deleted rows with these ids come back where they stood; all back, the current row and the
    // highlight are again as before the first of them was deleted.
    void putBack(const QSet<quint64> &rowIds);
    void clear(); // all three buffers
    // Copies by column position, as NewChanged rows.
    bool copyRows(int first, int last, RowStore &target, int before = 0, Buffer from = Buffer::Primary) const;
    // Stays with a row through sorting, filtering and deleting.
    quint64 rowId(int row, Buffer buffer = Buffer::Primary) const;
    int rowOfId(quint64 id) const;

    // The name may also be that of a computed field.
    Value item(int row, const ColumnRef &column, Buffer buffer = Buffer::Primary) const;
    Value originalItem(int row, const ColumnRef &column, Buffer buffer = Buffer::Primary) const;
    QString text(int row, const ColumnRef &column) const { return item(row, column).toText(); }
    qint64 integer(int row, const ColumnRef &column) const { return item(row, column).toInteger(); }
    // As an element shows it: through its code table or drop-down list, and its format.
    QString displayText(int row, const QString &element) const;
    // The values of an element's code table or drop-down list by the text that it shows for them, each
    // once; empty where it has neither.
    QHash<QString, QList<Value>> valuesByShownText(const QString &element) const;
    // Converts to the column's type; false when that cannot be done or a text is too long. The value
    // that a cell holds already leaves the row's state alone.
    bool setItem(int row, const ColumnRef &column, const Value &value);

    RowState rowState(int row, Buffer buffer = Buffer::Primary) const;
    // Unchanged makes the present values the originals; on a new row it gives New.
    bool setRowState(int row, RowState state);
    bool isItemChanged(int row, const ColumnRef &column) const;
    bool restoreRow(int row); // back to its originals, Unchanged or New
    int nextChangedRow(int after, Buffer buffer = Buffer::Primary) const;

    // --- Searching. A rejected filter or sort keeps the old one; an accepted one is applied at once.
    // The first match from `first` to `last` (0: the end; backwards when last < first). -1: bad condition.
    int find(const QString &condition, const Bindings &bindings = {}, int first = 1, int last = 0) const;
    int findValue(const ColumnRef &column, const Value &value, int first = 1) const;
    bool setFilter(const QString &condition, const Bindings &bindings = {});
    bool setSort(const QString &keys); // "kh_mc A, amount D"
    void applyFilter();
    void applySort();
    QString filter() const;
    QString sort() const;
    Value evaluate(const QString &expression, int row = 0, const Bindings &bindings = {}) const;
    const Expression::Error &expressionError() const; // of the last one rejected

    // --- What painting and pagination read
    // Compiled once and remembered by its text until the layout changes; null when it is no valid expression.
    const Expression *compiled(const QString &expression) const;
    const ExpressionSource &source() const;
    // The column that a name or "#n" stands for in the store's expressions, from 1; 0 for a computed
    // field, a retrieval argument or nothing.
    int expressionColumn(const QString &name) const;
    ExpressionSource::RowSpan groupSpan(int group, int row) const;
    // The first row of each page, for page(), pagecount() and aggregates over a page; empty for one page.
    // A page without rows starts where the next one does. Each stands for `across` pages side by side.
    void setPageStarts(std::vector<int> firstRows, int across = 1);
    void setCurrentPage(int page);  // the one being painted; 0: that of the row evaluated
    quint64 revision() const;       // changes with any row, value or order
    quint64 layoutRevision() const; // changes with the definition

    // --- Sharing: rows, states, originals, filter and sort become common. The columns must agree in
    // number and type. Either side may be destroyed first; the rows live as long as one holds them.
    bool shareFrom(RowStore &owner);
    void stopSharing(); // the owner keeps the rows, and those who took them from it are left empty

    // --- Each store's own, also while sharing. Both stay with their rows when those move.
    int currentRow() const;
    virtual bool setCurrentRow(int row);
    virtual bool scrollToRow(int row);       // makes it current and, in a view, brings it into sight
    void highlight(int row, bool on = true); // row 0: all rows
    void highlightOnly(int row);             // row 0: none
    bool isHighlighted(int row) const;
    int nextHighlighted(int after = 0) const;

    // The list behind a drop-down column, made on first use; null for any other column. It lives until
    // the definition or the column's list changes, so ask for it each time. A list with autoRetrieve
    // is retrieved when this store first retrieves or inserts, unless it holds rows by then.
    RowStore *dropDownList(const QString &column) const;
    // Retrieves again the lists that it retrieved by itself, as 刷新 reads the rows again: a row added to
    // the table behind a list is offered without opening the window again.
    void retrieveListsAgain();

    // --- Events
    Event<void()> onDefinitionChanged{this, &RowStore::definitionChanged};
    Event<void(int)> onRowFocusChanged{this, &RowStore::rowFocusChanged};
    Event<void(const DbError &)> onDatabaseError{this, &RowStore::databaseError};

protected:
    virtual void definitionChanged() {}
    // Synchronous; also after a retrieve, after deleting the current row, and on moving to a row that
    // was inserted in the current row's place. Not when the current row only gets another number; with
    // 0 when the last row goes.
    virtual void rowFocusChanged(int /*row*/) {}
    virtual void databaseError(const DbError &) {}

    // --- For the view, which keeps its editor and scroll position in step. Changes made through any
    // store that shares the rows arrive here, before the event that follows from them.
    struct Change {
        enum class Kind {
            Definition,
            Layout, // sent by modify() before the change is made, so read the layout later
            Reset,
            Reordered, // sorted or filtered, or several rows came or went
            Inserted,
            Removed,
            Item,  // column 0: the row has been restored
            State, // any cell of the row may have changed too; row 0: of all rows
            Current,
            Highlight
        };
        Kind kind;
        int row = 0;
        int column = 0;
    };
    virtual void storeChanged(const Change &) {}
    // Asked of every store that shares the rows before filtering and writing; false stops a write.
    virtual bool acceptPendingInput() { return true; }
    virtual std::unique_ptr<RowStore> createDropDownList() const;
    // Asked by evaluate(), for which it is the page of row 0. A preview brings its pages up to date first.
    virtual int previewedPage() const { return 0; }

private:
    friend struct StoreState;
    friend class DropDownLists;
    friend struct unanswered_save::Access;
    std::shared_ptr<StoreState> d;
};
