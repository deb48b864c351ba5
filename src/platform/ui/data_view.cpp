/*
 * Passes the widget's events on to the cursor, editor, keyboard, mouse and preview, and turns
 * changes in the row store into one refresh that runs later. Code that reads the view's state goes
 * mostly through settled(), which first brings the cursor and editor into line with the rows. Code
 * that changes something calls settleSoon(), which queues a single settling on the event loop
 * however many changes come in a row. While the preview is shown, key presses go to it and the
 * rows are not painted.
 */
#include "platform/ui/data_view.h"

#include "platform/core/units.h"
#include "platform/data/column_values.h"
#include "platform/db/server_action.h"
#include "platform/report/row_look.h"
#include "platform/ui/data_view/keyboard.h"
#include "platform/ui/data_view/mouse.h"
#include "platform/ui/data_view/view_painter.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/print_preview.h"

#include <QKeyEvent>

struct DataView::Private : dataview::Parts {
    using Parts::Parts;

    // Everything that reads the view's state comes through here.
    Private &settled();
    // For changes that come in bursts; settled() is for a caller that needs the right state at
    // once.
    void settleSoon();
    void gainFocus(Qt::FocusReason reason);
    void loseFocus(Qt::FocusReason reason);
    bool turnWheel(const QWheelEvent &event);
    bool handleInput(QEvent &event);

    dataview::Keyboard keyboard{*this};
    dataview::Mouse mouse{*this};
    // True from the posting of a settle until that call starts to run.
    bool settlePosted = false;
    PrintPreview *preview = nullptr; // made on first use
};

// Settling can open the editor on another cell, which also closes the drop-down through
// onCellLeft.
DataView::Private &DataView::Private::settled()
{
    cursor.settle();
    return *this;
}

void DataView::Private::settleSoon()
{
    // If a loop sets 100 items before the event loop runs again, the first call posts and the
    // other 99 return here.
    if (std::exchange(settlePosted, true))
        return;
    const auto settle = [this] {
        // Cleared before the work, so that a change made while settling posts a new call and is
        // not lost.
        settlePosted = false;
        cursor.settle();
        view.update();
        // isPreview() is true only when the preview exists, so the pointer can be used here.
        // Without the focus nothing is announced; gainFocus() does it later.
        if (view.isPreview())
            preview->refresh();
        else if (view.hasFocus())
            cursor.announce();
    };
    // With the viewport as context object, Qt drops the queued call if the viewport is destroyed
    // before it runs.
    QMetaObject::invokeMethod(&viewport, settle, Qt::QueuedConnection);
    view.update();
}

void DataView::Private::gainFocus(Qt::FocusReason reason)
{
    view.update();
    // A closing popup gives the focus back. loseFocus() raised no onFocusOut for the popup, so
    // raising onFocusIn here would break the pairing of the two.
    if (reason == Qt::PopupFocusReason)
        return;
    if (reason == Qt::MouseFocusReason)
        mouse.noteFocusByClick();
    // Coming back to the window leaves the cell as it was, and pending text holds the cursor in
    // its cell. Otherwise, with tab columns a, b and c, Tab enters at a and Backtab at c.
    if (reason != Qt::ActiveWindowFocusReason && !editor.isPending()) {
        editor.discard();
        const QStringList columns = cursor.tabColumns(view.currentRow());
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && !columns.isEmpty())
            cursor.moveTo(view.currentRow(), reason == Qt::TabFocusReason ? columns.first() : columns.last());
    }
    view.onFocusIn();
    // Settled again because an onFocusIn handler may have changed the rows or the current row.
    settled().cursor.announce();
}

void DataView::Private::loseFocus(Qt::FocusReason reason)
{
    view.update();
    dropDown.close();
    if (reason != Qt::PopupFocusReason)
        view.onFocusOut();
}

bool DataView::Private::turnWheel(const QWheelEvent &event)
{
    // The handler is asked first; when it answers true, the viewport does not scroll.
    return view.onWheel(event.angleDelta().y()) || settled().viewport.scrollByWheel(event.angleDelta());
}

// True means that the input is used up: event() then accepts it and QFrame never sees it.
bool DataView::Private::handleInput(QEvent &event)
{
    if (view.isPreview())
        return event.type() == QEvent::KeyPress && preview->useKey(static_cast<QKeyEvent &>(event));
    switch (event.type()) {
    // Qt asks this before it runs a shortcut. Accepting the event makes the key arrive as an
    // ordinary KeyPress instead.
    case QEvent::ShortcutOverride:
        return settled().keyboard.overridesShortcut(static_cast<QKeyEvent &>(event));
    case QEvent::KeyPress:
        return settled().keyboard.press(static_cast<QKeyEvent &>(event));
    case QEvent::InputMethod:
        settled().keyboard.compose(static_cast<QInputMethodEvent &>(event));
        return true;
    case QEvent::MouseButtonPress:
        settled().mouse.press(static_cast<QMouseEvent &>(event));
        return true;
    case QEvent::MouseButtonDblClick:
        settled().mouse.doubleClick(static_cast<QMouseEvent &>(event));
        return true;
    case QEvent::MouseMove:
        settled().mouse.move(static_cast<QMouseEvent &>(event));
        return true;
    case QEvent::MouseButtonRelease:
        settled().mouse.release(static_cast<QMouseEvent &>(event));
        return true;
    case QEvent::Wheel:
        return turnWheel(static_cast<QWheelEvent &>(event));
    case QEvent::ToolTip:
        settled().mouse.showTip(static_cast<QHelpEvent &>(event));
        return true;
    default:
        return false;
    }
}

// Events arrive while the parts are being made and destroyed; `d` is null at those times.
DataView::DataView(QWidget *parent, const QString &definitionName) : QFrame(parent)
{
    d = std::make_unique<Private>(*this);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends mouse moves only while a button is held down.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setBordered(true);
    d->cursor.onCellLeft = [this] { d->dropDown.close(); };
    d->editor.onTyped = [this] { d->dropDown.clearHighlight(); };
    d->viewport.onScrolled = [this] {
        d->settled().dropDown.close();
        onScrolled();
    };
    // Comes last because storeChanged() ignores changes while `d` is null, and the callbacks above
    // should be in place by then.
    if (!definitionName.isEmpty())
        setDefinition(definitionName);
}

DataView::~DataView()
{
    // The preview is a child widget, so QWidget would delete it only after `d` had gone. Clearing
    // the pointer first makes isPreview() answer false during the deletion.
    delete std::exchange(d->preview, nullptr);
    d.reset();
}

bool DataView::event(QEvent *event)
{
    if (!d)
        return QFrame::event(event);
    if (isEnabled() && d->handleInput(*event)) {
        event->accept();
        // Handlers may have changed rows or the cursor, so the view is settled now and not only
        // when a posted call runs.
        d->cursor.settle();
        return true;
    }
    // A disabled view's input ends up here too. For focus changes QFrame does its part before the
    // view's own handlers run.
    const bool handled = QFrame::event(event);
    switch (event->type()) {
    case QEvent::FocusIn:
        d->settled().gainFocus(static_cast<QFocusEvent *>(event)->reason());
        break;
    case QEvent::FocusOut:
        d->settled().loseFocus(static_cast<QFocusEvent *>(event)->reason());
        break;
    case QEvent::Leave:
        d->mouse.hover(0);
        break;
    case QEvent::Resize:
    case QEvent::Show:
        d->cursor.settle();
        // No layout manages the preview, so it is fitted to the view by hand.
        if (d->preview)
            d->preview->setGeometry(rect());
        break;
    default:
        break;
    }
    return handled;
}

void DataView::paintEvent(QPaintEvent *event)
{
    if (!isPreview())
        dataview::paintView(d->settled(), d->mouse, event->rect());
}

QSize DataView::sizeHint() const
{
    return {320, 160};
}

QVariant DataView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Answered from the attribute that the cursor sets for each cell. The other queries go to the
    // editor's box, since the view itself holds the focus and receives the composition.
    if (query == Qt::ImEnabled)
        return isEnabled() && testAttribute(Qt::WA_InputMethodEnabled);
    return d ? d->editor.box().inputMethodQuery(query) : QVariant();
}

void DataView::storeChanged(const Change &change)
{
    if (!d)
        return;
    switch (change.kind) {
    // A new definition can lack the old columns, so the cell, the wanted column and the mouse
    // state go as well as the scroll position.
    case Change::Kind::Definition:
        ++d->generation;
        d->derived.forget();
        d->cursor.forget();
        d->mouse.forget();
        d->viewport.rewind();
        break;
    case Change::Kind::Reset:
        // The typed text belonged to a row of the old contents. Unlike a new definition, a reset
        // keeps the wanted column.
        d->editor.discard();
        d->derived.forget();
        d->viewport.rewind();
        break;
    case Change::Kind::Item:
        d->editor.itemWasSet(change.row, change.column);
        break;
    default:
        break;
    }
    d->settleSoon();
}

bool DataView::acceptPendingInput()
{
    return acceptText();
}

std::unique_ptr<RowStore> DataView::createDropDownList() const
{
    // Made without a parent, so that the unique_ptr is its only owner.
    return std::make_unique<DataView>();
}

void DataView::databaseError(const DbError &error)
{
    if (server_action::toBeTold(error))
        dialogs::message("数据库错误", error.text, dialogs::Icon::Stop);
}

void DataView::setScrollBars(bool horizontal, bool vertical)
{
    d->viewport.allowScrollBars(horizontal, vertical);
    d->settleSoon();
}

void DataView::setBordered(bool bordered)
{
    setFrameStyle(bordered ? int(QFrame::Box) | int(QFrame::Plain) : int(QFrame::NoFrame));
    d->settleSoon();
}

void DataView::setRowIndicator(bool shown)
{
    d->showsRowIndicator = shown;
    update();
}

const Decoration &DataView::decoration() const
{
    return d->decoration;
}

Decoration &DataView::modifyDecoration()
{
    // Posted before the caller has changed anything. This works because the settling waits for the
    // event loop, so the change must be made before control returns there.
    d->settleSoon();
    return d->decoration;
}

void DataView::setKeysChangeRow(bool allowed)
{
    d->viewport.setKeysChangeRow(allowed);
    d->settleSoon();
}

// --- The cursor

bool DataView::setCurrentRow(int row)
{
    return d->cursor.moveTo(row);
}

bool DataView::scrollToRow(int row)
{
    if (!isPreview())
        return setCurrentRow(row);
    PrintPreview &shown = preview();
    shown.showPage(row < 1 ? 1 : row > rowCount() ? shown.pageCount() : shown.pages().pageOfRow(row));
    // In a view of 3 rows, row 9 shows the last page and makes row 3 current. With no rows this
    // gives 0, where std::clamp would have its bounds reversed.
    return setCurrentRow(std::min(std::max(row, 1), rowCount()));
}

QString DataView::currentColumn() const
{
    return d->settled().cursor.column();
}

bool DataView::setCurrentColumn(const ColumnRef &ref)
{
    const Column *data = column(ref);
    for (const QString &name : tabColumns(currentRow())) {
        // The name may be that of the data column shown or that of the object showing it. The
        // first match in tab order wins.
        const bool showsIt = data && shownColumn(*object(name)) == data->name;
        // With no rows moveTo() only remembers the column and returns false, which counts as
        // success here.
        if (showsIt || name.compare(ref.name.toString(), Qt::CaseInsensitive) == 0)
            return d->cursor.moveTo(currentRow(), name) || rowCount() == 0;
    }
    return false;
}

QStringList DataView::tabColumns(int row) const
{
    return d->cursor.tabColumns(row);
}

// --- The editor

void DataView::deriveColumn(const QString &target, std::function<QString()> source,
                            std::function<Value(const QString &)> make)
{
    d->derived.add(target, std::move(source), std::move(make));
}

void DataView::followTyping(const QString &target, const QString &source,
                            std::function<Value(const QString &)> make)
{
    // The last argument marks a rule that holds only during typing; deriveColumn() leaves it out.
    d->derived.add(
        target, [source] { return source; }, std::move(make), true);
}

QString DataView::editText() const
{
    return d->settled().editor.box().text();
}

void DataView::setEditText(const QString &text)
{
    d->settled().editor.setText(text);
    d->settleSoon();
}

QString DataView::selectedEditText() const
{
    return d->settled().editor.box().selectedText();
}

void DataView::selectEditText(int start, int length)
{
    // The box counts from 0: start 2 and length 3 become select(1, 4). A start below 1 counts as
    // 1, and a negative length selects nothing.
    const int anchor = std::max(1, start) - 1;
    d->settled().editor.box().select(anchor, anchor + std::clamp(length, 0, int(editText().size())));
}

bool DataView::hasPendingText() const
{
    return d->settled().editor.isPending();
}

void DataView::discardPendingText()
{
    d->editor.discard();
    d->settleSoon();
}

bool DataView::acceptText()
{
    d->editor.endComposition();
    // Any verdict but Accepted gives false, whereas CellCursor::mayLeave() is stopped only by
    // Refused.
    const bool accepted = d->settled().editor.accept() == dataview::CellEditor::Verdict::Accepted;
    d->settleSoon();
    return accepted;
}

QString DataView::refusal() const
{
    return d->editor.complaint();
}

bool DataView::offerItem(int row, const QString &column, const Value &value)
{
    if (setItem(row, column, value))
        return true;
    const Column *target = this->column(column);
    const Element *heading = object(column + "_t");
    // A message appears only if the column itself gives a reason; an unknown column just returns
    // false. The user sees the text of the object named like the column plus "_t", or else the
    // column's own name.
    if (const auto refusal = target ? column_values::refusal(*target, value) : std::nullopt)
        dialogs::message("提示", QString("“%1”%2").arg(heading ? heading->text : column, *refusal));
    return false;
}

void DataView::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    // Handled before pressKey() returns, by the same path as a real key, so the key handlers run.
    event(&press);
}

bool DataView::isDropDownOpen() const
{
    return d->settled().dropDown.isOpen();
}

void DataView::setDropDownOpen(bool open)
{
    if (open)
        d->settled().dropDown.open();
    else
        d->dropDown.close();
}

// --- Positions

QRect DataView::cellRect(int row, const QString &name) const
{
    const dataview::Viewport &viewport = d->settled().viewport;
    const Element *element = object(name);
    // The row matters only in the detail band; objects in other bands are found with any row.
    if (!element || (element->band == Band::Detail && (row < 1 || row > rowCount())))
        return {};
    // The viewport works in pixels and callers in layout units. At 4 units to a pixel, x = 10
    // would become 40; hitAt() divides to go the other way.
    const QRectF box = viewport.cellBox(row, *element);
    return {qRound(box.x() * units::perPixelX), qRound(box.y() * units::perPixelY),
            qRound(box.width() * units::perPixelX), qRound(box.height() * units::perPixelY)};
}

Hit DataView::hitAt(const QPoint &position) const
{
    const QPointF pixels(position.x() / units::perPixelX, position.y() / units::perPixelY);
    return d->settled().viewport.targetAt(pixels).hit;
}

int DataView::firstVisibleRow() const
{
    if (isPreview())
        return d->preview->pages().firstRowOn(d->preview->page());
    return d->settled().viewport.firstVisibleRow();
}

int DataView::lastVisibleRow() const
{
    if (isPreview())
        return d->preview->pages().lastRowOn(d->preview->page());
    return d->settled().viewport.lastVisibleRow();
}

int DataView::scrollPages(int pages)
{
    if (isPreview())
        d->preview->showPage(d->preview->page() + pages);
    else
        d->settled().viewport.scrollPages(pages);
    return firstVisibleRow();
}

// --- Preview mode

void DataView::setPreview(bool on)
{
    if (on == isPreview())
        return;
    d->dropDown.close();
    preview().setGeometry(rect());
    d->preview->raise();
    d->preview->setVisible(on);
    if (on)
        d->preview->pages().announceTo(*this);
    else
        setPageStarts({});
    d->settleSoon();
}

bool DataView::isPreview() const
{
    // isHidden() rather than !isVisible(), because a preview switched on before its window is
    // shown is not yet visible but already counts.
    return d && d->preview && !d->preview->isHidden();
}

PrintPreview &DataView::preview()
{
    if (!d->preview) {
        d->preview = new PrintPreview(*this, this);
        // Without an explicit hide(), a child made before the view is first shown would appear
        // along with it, and isPreview() would turn true.
        d->preview->hide();
        d->preview->onPageChanged.replace([this] { onScrolled(); });
    }
    return *d->preview;
}

int DataView::previewedPage() const
{
    return isPreview() ? d->preview->page() : 0;
}

#include "moc_data_view.cpp"
