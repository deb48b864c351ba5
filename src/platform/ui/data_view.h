#pragma once

#include "platform/data/row_store.h"
#include "platform/ui/input.h"

#include <QFrame>

class PrintPreview;
struct Decoration;

// What lies under a point of a data view.
struct Hit {
    QPoint position; // layout units within the control
    int row = 0;
    QString object; // empty on the background
    std::optional<Element::Kind> kind;
    std::optional<Band> band;
};

// The data-bound control: a row store that paints itself as a grid, list or form and is edited in place.
// Positions are layout units.
class DataView : public QFrame, public RowStore
{
    Q_OBJECT

public:
    // The first of each is what a handler that throws gives. An item rejected with RejectAndMoveOn shows the
    // value kept again; one that the error handler lets go that way stays refused until it is mended.
    enum class ItemAnswer { Reject, Accept, RejectAndMoveOn };
    enum class ErrorAnswer { RejectWithMessage, RejectSilently, RejectAndMoveOn };

    explicit DataView(QWidget *parent = nullptr, const QString &definitionName = {});
    ~DataView() override;

    using RowStore::find;

    QString tag;

    void setScrollBars(bool horizontal, bool vertical); // each is shown only when needed
    void setBordered(bool bordered);
    void setRowIndicator(bool shown); // a pointer at the left edge of the current row
    const Decoration &decoration() const;
    Decoration &modifyDecoration(); // for one change, not to be kept
    // When false, Tab, Enter, the arrow and page keys never leave the current row, as a form needs.
    void setKeysChangeRow(bool allowed);

    // --- The cursor. Moving it accepts the typed text first, and fails when that is rejected.
    bool setCurrentRow(int row) override;
    bool scrollToRow(int row) override;
    QString currentColumn() const;
    bool setCurrentColumn(const ColumnRef &column);
    // The columns that the cursor can visit in a row, in tab order.
    QStringList tabColumns(int row) const;

    // --- The editor of the current cell. Setting its text raises nothing.
    QString editText() const;
    void setEditText(const QString &text);
    QString selectedEditText() const;
    void selectEditText(int start, int length); // start counts from 1
    bool hasPendingText() const;
    void discardPendingText();
    // Changed or deleted rows, or text typed into the current cell and not yet taken.
    bool holdsEdits() const { return hasChanges() || hasPendingText(); }
    // Converts, validates and stores the typed text. Re-entrant, and keeps the caret. It is false for a
    // rejected value, also a silently rejected one, and stays so until the text is corrected or dropped.
    bool acceptText();
    // Why the last acceptText() refused the typed text, in words for the user; empty where it took it.
    QString refusal() const;

    // A column worked out from another's text, such as initials from a name, by `make`. It follows that
    // column by every road: typing, an undo, typing taken back, a value set by the program. A value typed
    // into it by hand stands until the other column is typed in again. One rule a column; the source is
    // asked each time, and none (empty) derives nothing.
    void deriveColumn(const QString &target, std::function<QString()> source,
                      std::function<Value(const QString &)> make);
    // A column that shows what the typing in another makes of it, only while it is typed, such as no code
    // beside a name being typed over. The typing taken back gives the value back, unless the program has
    // set it meanwhile; once the typing is stored, what the program makes of it stands.
    void followTyping(const QString &target, const QString &source,
                      std::function<Value(const QString &)> make);

    // Sets a value that the program has worked out for the user, from a list or a numbering. One that the
    // column cannot take is named to the user with the column's limit, and the cell keeps what it held.
    bool offerItem(int row, const QString &column, const Value &value);

    // Acts as if the user had pressed the key, raising key(): how an Enter handler moves on with Tab.
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {});

    bool isDropDownOpen() const;
    void setDropDownOpen(bool open); // the caret stays in the cell

    // --- Positions
    QRect cellRect(int row, const QString &object) const; // within the control, as now scrolled
    Hit hitAt(const QPoint &position) const;
    int firstVisibleRow() const;
    int lastVisibleRow() const;
    int scrollPages(int pages); // negative: back; gives the first visible row

    // --- Preview mode: the printed pages in place of the rows, and no editing. scrollToRow(), scrollPages(),
    // the visible rows, scrolled() and evaluate("page()") then go by printed pages.
    void setPreview(bool on);
    bool isPreview() const;
    PrintPreview &preview(); // its rulers and zoom may be set in either mode

    QSize sizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // --- Events, for the window that places the control. Subclasses override the functions below.
    Event<void(const Hit &)> onClicked{this, &DataView::clicked};
    Event<void(const Hit &)> onDoubleClicked{this, &DataView::doubleClicked};
    Event<void(const Hit &)> onRightClicked{this, &DataView::rightClicked};
    Event<void(const Hit &)> onMouseMoved{this, &DataView::mouseMoved};
    Event<void(const Hit &)> onButtonClicked{this, &DataView::buttonClicked};
    Event<bool(int)> onWheel{this, &DataView::wheel};
    Event<bool(const KeyPress &)> onKey{this, &DataView::key};
    Event<bool()> onEnter{this, &DataView::enter};
    Event<void(int, const QString &, const QString &)> onEditChanged{this, &DataView::editChanged};
    Event<ItemAnswer(int, const QString &, const QString &)> onItemChanged{this, &DataView::itemChanged};
    Event<ErrorAnswer(int, const QString &, const QString &)> onItemError{this, &DataView::itemError};
    Event<void(int, const QString &)> onItemFocusChanged{this, &DataView::itemFocusChanged};
    Event<void()> onFocusIn{this, &DataView::focusIn};
    Event<void()> onFocusOut{this, &DataView::focusOut};
    Event<void()> onScrolled{this, &DataView::scrolled};
    Event<void()> onDropDownOpened{this, &DataView::dropDownOpened};
    Event<void()> onDropDownClosed{this, &DataView::dropDownClosed};
    Event<void()> onColumnsRearranged{this, &DataView::columnsRearranged};

protected:
    // The cursor has moved to the clicked cell by then; when it cannot, nothing is raised.
    virtual void clicked(const Hit &) {}
    virtual void doubleClicked(const Hit &) {}
    virtual void rightClicked(const Hit &) {}
    virtual void mouseMoved(const Hit &) {}
    virtual void buttonClicked(const Hit &) {}
    // These three come before the control's own handling; true swallows the input. Enter raises key()
    // and then enter(). An open drop-down takes Esc and the keys that move in it without raising any.
    virtual bool wheel(int /*delta*/) { return false; }
    virtual bool key(const KeyPress &) { return false; }
    virtual bool enter() { return false; }
    // The user changed the editor's text, by key or by an input method's commit.
    virtual void editChanged(int /*row*/, const QString & /*column*/, const QString & /*text*/) {}
    // A valid new value is about to be stored.
    virtual ItemAnswer itemChanged(int /*row*/, const QString & /*column*/, const QString & /*text*/)
    {
        return ItemAnswer::Accept;
    }
    // The text does not convert, fails the column's validation, or itemChanged() rejected it.
    virtual ErrorAnswer itemError(int /*row*/, const QString & /*column*/, const QString & /*text*/)
    {
        return ErrorAnswer::RejectWithMessage;
    }
    virtual void itemFocusChanged(int /*row*/, const QString & /*column*/) {}
    virtual void focusIn() {}
    virtual void focusOut() {}
    virtual void scrolled() {}
    virtual void dropDownOpened() {}
    virtual void dropDownClosed() {}
    // The user resized or dragged a column of a grid.
    virtual void columnsRearranged() {}
    // Shows the error in a message box.
    void databaseError(const DbError &error) override;

    void storeChanged(const Change &change) override;
    bool acceptPendingInput() override;
    std::unique_ptr<RowStore> createDropDownList() const override;
    int previewedPage() const override;

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
