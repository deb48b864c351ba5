/*
 * Enables and disables toolbar buttons by their position in a function's list of methods. m_events
 * translates a position into an event name, by which the button is then looked up on the bar.
 * addMethods() rebuilds that list and addCloseButton() appends to it, so both come, in this order,
 * before showEditing() or showViewing().
 */
#include "quillon/sheets/document/document_toolbar.h"

#include "context/context.h"
#include "quillon/frame/method_rows.h"
#include "sordin/toolbar/qvx_nvo_toolbar_button.h"
#include "sordin/toolbar/qvx_vo_toolbar.h"

namespace {

constexpr int firstSeparatedRow = 3; // the first two methods never have a separator before them
constexpr int priorDocument = 14;
constexpr int nextDocument = 15;
// Positions count from 1. Those in neither list, such as 5 and 8, are left as they are by both
// modes.
constexpr int whileViewing[] = {1, 2, 3, 4, 12, priorDocument, nextDocument, 16, 20};
constexpr int whileEditing[] = {6, 7, 9, 10};

} // namespace

void DocumentToolbar::addMethods(const MethodRows &granted, const QString &funcid,
                                 const std::function<Menu *(const QString &)> &menuFor)
{
    const RedrawLock lock(&m_bar);
    granted.addButtons(m_bar, menuFor, firstSeparatedRow);
    loadPositions(funcid);
}

void DocumentToolbar::loadPositions(const QString &funcid)
{
    // Reads the methods without regard to the role, since leaving out one that is not granted
    // would shift the positions after it.
    const auto methods = sqlca().selectAll(
        "select method, visible = 1 and spacenum > 0 from pub_t_funcmeth where funcid = ? order by ordernum",
        {funcid.toLongLong()});
    m_events.clear();
    int row = 0;
    for (const ValueList &method : methods.value_or(QList<ValueList>())) {
        // A separator takes a position of its own: with one before the third method, the methods
        // stand at 1, 2 and 4.
        if (++row >= firstSeparatedRow && method[1] == Value(1))
            m_events << QString();
        m_events << method[0].toText();
    }
}

void DocumentToolbar::addCloseButton()
{
    m_bar.of_addline();
    m_bar.of_add("close!", "关闭", "ue_close", "关闭");
    // One entry each for the line and the button just added.
    m_events << QString() << "ue_close";
    m_bar.of_settextmode(qvx_vo_toolbar::CaptionBelow);
    m_bar.of_setcache(true);
}

void DocumentToolbar::showEditing()
{
    const RedrawLock lock(&m_bar);
    for (const int position : whileViewing)
        enable(position, false);
    for (const int position : whileEditing)
        enable(position, true);
}

// Each button is set once, so that none is drawn twice.
void DocumentToolbar::showViewing(int currentRow, int rowCount)
{
    const RedrawLock lock(&m_bar);
    for (const int position : whileViewing) {
        // Without a document there is none to go to.
        if (position == priorDocument)
            enable(position, rowCount > 0 && currentRow > 1);
        else if (position == nextDocument)
            enable(position, rowCount > 0 && currentRow < rowCount);
        else
            enable(position, true);
    }
    for (const int position : whileEditing)
        enable(position, false);
}

bool DocumentToolbar::offers(const QString &event) const
{
    const qvx_nvo_toolbar_obj *button = buttonFor(event);
    return button && button->ib_enabled;
}

qvx_nvo_toolbar_obj *DocumentToolbar::buttonFor(const QString &event) const
{
    // An empty event stands for a separator or an unknown position and must not match a button.
    for (int index = 1; index <= m_bar.il_objnum() && !event.isEmpty(); ++index) {
        auto *button = dynamic_cast<qvx_nvo_toolbar_button *>(m_bar.of_getobj(index));
        if (button && button->is_event == event)
            return button;
    }
    return nullptr;
}

void DocumentToolbar::enable(int position, bool enabled)
{
    // A position past the end gives an empty event, so it changes nothing, like a method that has
    // no button.
    if (const qvx_nvo_toolbar_obj *button = buttonFor(m_events.value(position - 1)))
        m_bar.of_setenabled(m_bar.of_getindex(button), enabled);
}
