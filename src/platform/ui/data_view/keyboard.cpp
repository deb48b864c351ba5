/*
 * Decides what a key or composed text does by offering it to one handler after another until one
 * uses it. press() tries the open list, the view's own key handler, Esc and Enter, then choices,
 * navigation and at last the text. overridesShortcut() is a separate question that changes nothing
 * and only tells whether the view claims the key. Cursor, editor, list and viewport are shared
 * through m_parts; its generation is compared around calls to the view's handlers, and a
 * difference ends the work on that key.
 */
#include "platform/ui/data_view/keyboard.h"

#include "platform/ui/data_view/choices.h"

#include <QKeyEvent>

#include <algorithm>

namespace dataview {
namespace {

// Brings keys that mean the same to one form, so that later tests need only one of them. Enter on
// the keypad becomes Return without the keypad modifier, and Backtab becomes Tab with Shift.
KeyPress keyOf(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() == Qt::Key_Backtab)
        return {Qt::Key_Tab, modifiers | Qt::ShiftModifier};
    return {event.key() == Qt::Key_Enter ? Qt::Key_Return : Qt::Key(event.key()), modifiers};
}

// Shift still counts as plain, which lets capital letters, Shift+Tab and selecting with Shift and
// an arrow through.
bool isPlain(const KeyPress &key)
{
    return !(key.modifiers & ~Qt::ShiftModifier);
}

bool isOneOf(Qt::Key key, std::initializer_list<Qt::Key> keys)
{
    return std::ranges::find(keys, key) != keys.end();
}

bool togglesList(const KeyPress &key)
{
    return (key.key == Qt::Key_F4 && !key.modifiers) ||
           (isOneOf(key.key, {Qt::Key_Down, Qt::Key_Up}) && key.modifiers == Qt::AltModifier);
}

// Esc takes back what is being typed in a cell before it can reach the window and close it.
bool undoesTyping(const KeyPress &key, const CellEditor &editor)
{
    return key.key == Qt::Key_Escape && !key.modifiers && editor.isPending();
}

bool isPrintable(const QString &text)
{
    // A character outside the basic plane starts with a surrogate, which isPrint() refuses by
    // itself. Control characters, such as the text of Backspace, do not pass.
    return !text.isEmpty() && (text.front().isPrint() || text.front().isSurrogate());
}

bool editsText(const KeyPress &key, const QString &text)
{
    const bool movesOrDeletes = isOneOf(key.key, {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End,
                                                  Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Insert});
    if (isPlain(key))
        return movesOrDeletes || isPrintable(text);
    // Shift may be added to Control, as in Ctrl+Shift+Left, but Alt may not: Ctrl+Alt+Left is no
    // text key.
    return (key.modifiers & ~Qt::ShiftModifier) == Qt::ControlModifier &&
           (movesOrDeletes ||
            isOneOf(key.key, {Qt::Key_A, Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_Y, Qt::Key_Z}));
}

} // namespace

bool Keyboard::overridesShortcut(const QKeyEvent &event) const
{
    const KeyPress key = keyOf(event);
    if (m_parts.editor.isComposing() || (togglesList(key) && m_parts.dropDown.isAvailable()))
        return true;
    if ((m_parts.dropDown.isOpen() && isOneOf(key.key, {Qt::Key_Escape, Qt::Key_Return})) ||
        undoesTyping(key, m_parts.editor))
        return true;
    // Only plain keys are claimed for the text. Ctrl+C is not, so a window shortcut on it goes
    // first.
    return m_parts.editor.isTypeable() && isPlain(key) && key.key != Qt::Key_Insert &&
           editsText(key, event.text());
}

bool Keyboard::press(QKeyEvent &event)
{
    const KeyPress key = keyOf(event);
    // Keys without printable text are swallowed during composition, or an arrow or Enter would
    // move the cursor away from half-composed text.
    if (m_parts.editor.isComposing() && !isPrintable(event.text()))
        return true;
    if (m_parts.dropDown.isOpen() && operateOpenList(key))
        return true;

    const int generation = m_parts.generation;
    if (m_view.onKey(key) || generation != m_parts.generation)
        return true;
    m_parts.cursor.settle();
    // An open list has had its turn by now, so the first Esc closes the list and only the next one
    // discards the typing.
    if (undoesTyping(key, m_parts.editor)) {
        m_parts.editor.discard();
        m_parts.editor.refresh();
        return true;
    }
    if (key.key == Qt::Key_Return)
        return enter(event);
    // type() comes last and gets what the others leave. Plain Home in a text cell is refused by
    // navigate() and moves the caret, and so does Ctrl+Home where the row cannot change.
    return operateChoice(key, event.text()) || navigate(key) || type(event, key);
}

void Keyboard::compose(QInputMethodEvent &event)
{
    if (m_parts.editor.isTypeable()) {
        m_parts.viewport.reveal(m_parts.editor.row(), m_parts.editor.element());
        // Asked again because reveal() may have changed what the current cell is. Text that is
        // committed on a cell with a list but no typing searches the list instead.
        if (m_parts.editor.isTypeable())
            m_parts.editor.typeComposed(event);
    } else if (m_parts.dropDown.isAvailable() && !event.commitString().isEmpty()) {
        m_parts.dropDown.search(event.commitString());
    }
}

bool Keyboard::operateOpenList(const KeyPress &key)
{
    DropDown &list = m_parts.dropDown;
    if (!isPlain(key))
        return false;
    switch (key.key) {
    case Qt::Key_Escape:
        list.close();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        list.moveHighlight(key.key == Qt::Key_Up ? -1 : 1);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        list.moveHighlight(key.key == Qt::Key_PageUp ? -list.pageRows() : list.pageRows());
        return true;
    // Return and Tab are left to enter() and tab(), which take the highlighted entry themselves.
    default:
        return false;
    }
}

bool Keyboard::operateChoice(const KeyPress &key, const QString &text)
{
    DropDown &list = m_parts.dropDown;
    if (togglesList(key) && list.isAvailable()) {
        list.toggle();
        return true;
    }
    // From here on the cell can be changed but not typed in, so letters and arrows are free to
    // operate the choice.
    if (!isPlain(key) || !m_parts.editor.isChangeable() || m_parts.editor.isTypeable())
        return false;
    if (m_parts.currentStyleIs(EditStyle::Kind::CheckBox)) {
        if (key.key == Qt::Key_Space)
            m_parts.toggleCheckBox();
        return key.key == Qt::Key_Space;
    }

    // Up and Down step through the choices only where they cannot change the row; otherwise they
    // fall through to navigate(). Space is tested before isPrintable(), which would accept it as
    // text to search for.
    const bool isRadio = m_parts.currentStyleIs(EditStyle::Kind::RadioButtons);
    if (isRadio && isOneOf(key.key, {Qt::Key_Left, Qt::Key_Right}))
        list.step(key.key == Qt::Key_Left ? -1 : 1);
    else if (!canChangeRow() && isOneOf(key.key, {Qt::Key_Up, Qt::Key_Down}))
        list.step(key.key == Qt::Key_Up ? -1 : 1);
    else if (key.key == Qt::Key_Space && isRadio)
        list.search({});
    else if (key.key == Qt::Key_Space)
        list.toggle();
    else if (isPrintable(text))
        list.search(text);
    else
        return false;
    return true;
}

bool Keyboard::canChangeRow() const
{
    const bool isSingleForm = m_view.definition().style != Definition::Style::Grid && m_view.rowCount() <= 1;
    return m_parts.viewport.keysChangeRow() && !isSingleForm;
}

bool Keyboard::navigate(const KeyPress &key)
{
    const bool inLines = m_parts.editor.element() && m_parts.editor.box().look().multiLine;
    const bool browsing = !m_parts.editor.element();
    // The whole row count is always far enough, since moveByRows() clamps the target. From row 3
    // of 10, End aims at 13 and lands on 10, and Home aims at -7 and lands on 1.
    if (isOneOf(key.key, {Qt::Key_Home, Qt::Key_End}) && !inLines &&
        (key.modifiers == Qt::ControlModifier || (browsing && isPlain(key))))
        return moveByRows(key.key == Qt::Key_Home ? -m_view.rowCount() : m_view.rowCount());
    if (!isPlain(key))
        return false;
    // Where several rows stand side by side, Up and Down jump a whole line: with 3 rows to a line,
    // Down goes from row 5 to row 8.
    const int line = rowsPerLine(m_view.definition());
    switch (key.key) {
    case Qt::Key_Tab:
        return tab(!key.modifiers);
    case Qt::Key_Up:
    case Qt::Key_Down:
        return !inLines && moveByRows(key.key == Qt::Key_Up ? -line : line);
    case Qt::Key_PageUp:
        return moveByRows(-m_parts.viewport.rowsPerPage(), -1);
    case Qt::Key_PageDown:
        return moveByRows(m_parts.viewport.rowsPerPage(), 1);
    case Qt::Key_Left:
    case Qt::Key_Right:
        return browsing && browseSideways(key.key);
    default:
        return false;
    }
}

bool Keyboard::browseSideways(Qt::Key key)
{
    const int direction = key == Qt::Key_Left ? -1 : 1;
    if (rowsPerLine(m_view.definition()) > 1)
        return moveByRows(direction);
    m_parts.viewport.scrollSideways(direction);
    return true;
}

// At either end of the list the text is accepted all the same.
bool Keyboard::moveByRows(int rows, int pages)
{
    if (!canChangeRow() || m_view.rowCount() == 0)
        return false;
    // mayLeave() can refuse, and then the cursor stays but the key still counts as used. The row
    // count is checked again after it because std::clamp() needs a lower bound that is not above
    // the upper one.
    if (m_parts.cursor.mayLeave() && m_view.rowCount() > 0) {
        const int target = std::clamp(m_view.currentRow() + rows, 1, m_view.rowCount());
        if (pages != 0)
            m_parts.viewport.scrollPages(pages);
        m_parts.cursor.goTo(target);
    }
    return true;
}

bool Keyboard::tab(bool forward)
{
    CellCursor &cursor = m_parts.cursor;
    const Cell cell = m_parts.editor.cell();
    m_parts.dropDown.takeHighlighted();
    // Taken before mayLeave(), to know the place of the column that is being left even if
    // accepting its value removes it from the stops.
    const QStringList before = cursor.tabColumns(m_view.currentRow());
    if (!cursor.mayLeave())
        return true;
    if (!cursor.hasTabColumns() || m_view.currentRow() == 0)
        return false;

    // The accepted value may have protected or freed columns, the one that is being left among them.
    const int step = forward ? 1 : -1;
    int row = m_view.currentRow();
    QStringList columns = cursor.tabColumns(row);
    qsizetype next = columns.indexOf(cell.column) + step;
    // With stops a, b, c and b dropping out, a and c remain. Forward takes index 1, which is now
    // c; backward takes index 0, which is a.
    if (!columns.contains(cell.column))
        next = before.indexOf(cell.column) - (forward ? 0 : 1);
    // A row without stops is passed over, since both 0 and -1 are outside an empty list. Beyond
    // the first or last row the key is not used and goes on to the window.
    while (next < 0 || next >= columns.size()) {
        row += step;
        if (!m_parts.viewport.keysChangeRow() || row < 1 || row > m_view.rowCount())
            return false;
        columns = cursor.tabColumns(row);
        next = forward ? 0 : columns.size() - 1;
    }
    cursor.goTo(row, columns[next]);
    return true;
}

bool Keyboard::enter(QKeyEvent &event)
{
    const int generation = m_parts.generation;
    // Noted before the highlighted entry is taken. Enter on an open list only makes the choice;
    // moving to the next row needs another press.
    const bool wasOpen = m_parts.dropDown.isOpen();
    m_parts.dropDown.takeHighlighted();
    if (m_view.onEnter() || generation != m_parts.generation)
        return true;
    m_parts.cursor.settle();
    // In text of several lines Enter belongs to the text, so this comes before any attempt to
    // leave the cell.
    if (m_parts.editor.isTypeable() && m_parts.editor.box().look().multiLine)
        return m_parts.editor.typeKey(event);
    if (!m_parts.cursor.mayLeave() || wasOpen)
        return true;
    if (!m_parts.editor.element() || !canChangeRow())
        return false;
    // On the last row the key is used up although the cursor stays.
    if (m_view.currentRow() < m_view.rowCount())
        m_parts.cursor.goTo(m_view.currentRow() + 1);
    return true;
}

bool Keyboard::type(QKeyEvent &event, const KeyPress &key)
{
    CellEditor &editor = m_parts.editor;
    if (!editor.element() || !takesText(editor.element()->edit))
        return false;
    // Up and Down are no text keys for editsText(), yet in several lines they move the caret.
    const bool movesInLines = editor.box().look().multiLine && isOneOf(key.key, {Qt::Key_Up, Qt::Key_Down});
    if (!movesInLines && !editsText(key, event.text()))
        return false;
    m_parts.viewport.reveal(editor.row(), editor.element());
    // reveal() may have left no current element, so it is looked up anew.
    return editor.element() && editor.typeKey(event);
}

} // namespace dataview
