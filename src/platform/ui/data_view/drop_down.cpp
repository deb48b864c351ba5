/*
 * Shows the choices for the current cell in a separate window and carries the chosen one to the
 * editor. open() finds the list, places it and installs a filter on the whole application; close()
 * undoes this. Entries are row numbers from 1, and 0 stands for none. A choice made with the
 * mouse, or by search() and step() on a closed list, goes through choose(), which also has the
 * editor accept it, while takeHighlighted() merely offers it.
 */
#include "platform/ui/data_view/drop_down.h"

#include "platform/core/units.h"
#include "platform/report/band_painter.h"
#include "platform/report/fonts.h"
#include "platform/ui/data_view/choices.h"
#include "platform/ui/geometry.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace dataview {
namespace {

// In the units of a Definition, which place() turns into pixels.
constexpr int codeRowHeight = 88;
constexpr int textSlack = 12; // pixels

Definition codeListDefinition(const Element &element)
{
    Element shown{.kind = Element::Kind::Column, .name = "display", .height = codeRowHeight};
    shown.font = element.font;
    // The list takes the cell's typeface, but with a fixed height and normal weight.
    shown.font.height.expression.clear();
    shown.font.weight = 400;
    const QFont font = fonts::font(shown.font.face, shown.font.height);
    Definition definition;
    for (const EditStyle::Code &code : element.edit.codes) {
        // The widest display text sets the column's width.
        const int width = units::fromPixelsX(fonts::textSize(font, code.display).width() + textSlack);
        shown.width = std::max(shown.width, width);
    }
    definition.columns = {Column{.name = shown.name}};
    definition.elements = {shown};
    definition.detailHeight = codeRowHeight;
    definition.gridLineColor = colors::transparent;
    return definition;
}

} // namespace

DropDown::DropDown(DataView &view, CellCursor &cursor, CellEditor &editor)
    : m_view(view), m_cursor(cursor), m_editor(editor)
{}

DropDown::~DropDown()
{
    // Needed when the list is still open; if no filter is installed, Qt ignores the call.
    qApp->removeEventFilter(this);
}

bool DropDown::isAvailable() const
{
    return m_editor.isChangeable() && hasList(m_editor.element()->edit);
}

// Null also for a list that is being destroyed, which still gets events as a bare widget.
DataView *DropDown::shownList() const
{
    return qobject_cast<DataView *>(m_popup);
}

DataView *DropDown::codeList(const Element &element)
{
    if (!m_codeList)
        m_codeList = std::make_unique<DataView>();
    m_codeList->setDefinition(codeListDefinition(element));
    for (const EditStyle::Code &code : element.edit.codes)
        m_codeList->setItem(m_codeList->insertRow(), 1, code.display);
    return m_codeList.get();
}

DataView *DropDown::listOfCell()
{
    // The editor must have an element here; open() makes sure by asking isAvailable() first.
    const Element &element = *m_editor.element();
    if (element.edit.kind == EditStyle::Kind::CodeList)
        return codeList(element);
    // Gives null when the column's list is not a widget, and open() then shows nothing.
    return dynamic_cast<DataView *>(m_view.dropDownList(element.name));
}

int DropDown::entryOfText() const
{
    const Choices choices(m_view, *m_editor.element());
    const QString data = m_editor.dataText();
    // An empty cell starts on no entry, without a look through the list.
    return data.isEmpty() ? 0 : choices.findData(data);
}

void DropDown::open()
{
    if (m_open || !isAvailable())
        return;
    m_popup = listOfCell();
    if (!shownList())
        return;
    // A list already parented to this view was prepared at an earlier opening, so its window flags
    // are left alone.
    if (shownList()->parentWidget() != &m_view) {
        shownList()->setParent(&m_view, Qt::ToolTip | Qt::WindowDoesNotAcceptFocus);
        shownList()->setAttribute(Qt::WA_ShowWithoutActivating);
        shownList()->setFocusPolicy(Qt::NoFocus);
    }
    m_open = true;
    // Sized before highlight() scrolls and before the list is shown, so that it appears in its
    // final place on the right row.
    place();
    if (const int entry = entryOfText())
        highlight(entry);
    shownList()->setVisible(m_view.isVisible());
    // Installed on the application, as presses in other widgets and moves of the enclosing window
    // do not reach the view.
    qApp->installEventFilter(this);
    m_view.update();
    m_view.onDropDownOpened();
}

void DropDown::close()
{
    // The flag falls first, so a call that comes back here from hide() or onDropDownClosed() does
    // nothing.
    if (!std::exchange(m_open, false))
        return;
    qApp->removeEventFilter(this);
    if (shownList())
        shownList()->hide();
    m_view.update();
    m_view.onDropDownClosed();
}

void DropDown::toggle()
{
    if (m_open)
        return close();
    // Drops an earlier highlight, so a cell whose text matches no entry opens a list with none
    // marked.
    clearHighlight();
    open();
}

void DropDown::place()
{
    if (!shownList() || !isAvailable())
        return;
    const EditStyle &style = m_editor.element()->edit;
    const Definition &list = shownList()->definition();
    const int lines = std::max(1, style.listLines);
    const int border = 2 * shownList()->frameWidth();
    const int bar =
        shownList()->rowCount() > lines ? m_view.style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    const QRect cell = m_cursor.cellBox();
    const QRect screen = m_view.screen()->availableGeometry();

    // A single column is stretched to the list's width, so its own says nothing once it has been shown.
    const std::vector<const Element *> columns = gridColumns(list);
    const bool stretches = columns.size() == 1;
    int width = cell.width() * style.listWidthPercent / 100;
    const int content = units::toPixelsX(contentWidth(list)) + border;
    // A cell of 80 pixels at 150 percent asks for 120; several columns of 160 with a bar of 17
    // raise that to 177. A single column leaves the bar out, since its stretched width comes back
    // as content and would grow by a bar at each call.
    width = std::min(std::max(width, stretches ? content : content + bar), screen.width());
    // An empty list still gets the height of one row. With 8 lines, 3 rows show 3 and 20 rows show
    // 8.
    const int rows = std::clamp(shownList()->rowCount(), 1, lines);
    const int height = units::toPixelsY(list.headerHeight + rows * list.detailHeight + list.footerHeight);
    const QSize size(width, height + border);

    if (stretches) {
        const int stretched = units::fromPixelsX(width - border) - columns.front()->x;
        if (stretched > columns.front()->width)
            shownList()->modify(QString(columns.front()->name)).width = stretched;
    }
    const QRect onScreen(m_view.mapToGlobal(cell.topLeft()), cell.size());
    const QRect wanted(units::popupPosition(onScreen, size, screen), size);
    // place() runs at each update request of the list, so setting an unchanged geometry could keep
    // causing new ones.
    if (shownList()->geometry() != wanted) {
        shownList()->setScrollBars(false, true);
        shownList()->setGeometry(wanted);
    }
}

void DropDown::highlight(int row)
{
    shownList()->highlightOnly(row);
    shownList()->scrollToRow(row);
}

void DropDown::clearHighlight()
{
    const Element *element = m_editor.element();
    RowStore *list = m_open ? shownList() : element ? m_view.dropDownList(element->name) : nullptr;
    if (list)
        list->highlightOnly(0);
}

void DropDown::moveHighlight(int rows)
{
    if (!shownList() || shownList()->rowCount() == 0)
        return;
    const int from = shownList()->nextHighlighted();
    // The ends hold: from row 9 of 10, a page of 8 stops at 10. With nothing highlighted, one step
    // down reaches row 1.
    highlight(std::clamp(from + rows, 1, shownList()->rowCount()));
}

int DropDown::pageRows() const
{
    return m_editor.element() ? std::max(1, m_editor.element()->edit.listLines) : 1;
}

void DropDown::offer(int entry)
{
    if (entry == 0 || !m_editor.isChangeable())
        return;
    const Choices choices(m_view, *m_editor.element());
    m_editor.offer(choices.display(entry), choices.data(entry));
}

void DropDown::takeHighlighted()
{
    if (m_open && shownList())
        offer(shownList()->nextHighlighted());
    close();
}

void DropDown::choose(int entry)
{
    if (entry == 0)
        return;
    offer(entry);
    close();
    // What cannot be typed cannot be corrected either, so a refused choice is taken back.
    if (m_editor.accept() != CellEditor::Verdict::Accepted && !m_editor.isTypeable())
        m_editor.discard();
    m_cursor.settle();
}

void DropDown::search(const QString &prefix)
{
    const bool shown = m_open && shownList();
    const int from = shown ? shownList()->nextHighlighted() : entryOfText();
    // On a closed list a match changes the cell at once; on an open one it moves the highlight and
    // waits to be taken.
    const int entry = Choices(m_view, *m_editor.element()).findPrefix(prefix, from);
    if (!shown)
        choose(entry);
    else if (entry > 0)
        highlight(entry);
}

void DropDown::step(int entries)
{
    // Steps stop at the first and last entry. A text that matches no entry counts as 0, so a step
    // either way lands on 1.
    if (const int count = Choices(m_view, *m_editor.element()).count())
        choose(std::clamp(entryOfText() + entries, 1, count));
}

bool DropDown::filterListEvent(QEvent &event)
{
    switch (event.type()) {
    case QEvent::UpdateRequest: // its rows may have been filtered
        place();
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Swallowed, so that the list does not handle the press itself; the choice falls on
        // release.
        return true;
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        const auto &mouse = static_cast<QMouseEvent &>(event);
        const QPoint at = mouse.position().toPoint();
        const int row = shownList()->hitAt({units::fromPixelsX(at.x()), units::fromPixelsY(at.y())}).row;
        // highlightOnly() is used without scrolling, so rows do not slide under the pointer. A
        // move off the rows reaches the branch below, but Qt reports no button for a move, so
        // nothing is chosen.
        if (event.type() == QEvent::MouseMove && row > 0)
            shownList()->highlightOnly(row);
        else if (mouse.button() == Qt::LeftButton)
            choose(row);
        return true;
    }
    default:
        return false;
    }
}

bool DropDown::eventFilter(QObject *watched, QEvent *event)
{
    const auto *widget = qobject_cast<QWidget *>(watched);
    // An application filter also sees objects that are not widgets.
    if (!widget)
        return false;
    if (widget == shownList())
        return filterListEvent(*event);
    const bool holdsView = widget == &m_view || widget->isAncestorOf(&m_view);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        // Presses on the view itself are left to it, and those on the list's own children, such as
        // its scroll bar, keep the list open.
        if (widget != &m_view && widget->window() != shownList())
            close();
        break;
    case QEvent::Hide:
        if (holdsView)
            close();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // The list is a separate window and does not move along with the view by itself.
        if (holdsView)
            place();
        break;
    default:
        break;
    }
    return false;
}

} // namespace dataview
