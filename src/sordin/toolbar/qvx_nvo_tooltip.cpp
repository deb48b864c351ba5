/*
 * Keeps one owner's set of tips inside the tip window that the whole application shares. Each tool
 * has an id of its own here, mapped to its id in the shared window, and of_add() hands out the
 * former. Calls that name a tool pass through has(), which wants both id and widget to match.
 * Tracking adds a chosen tool and a screen point, and showTracked() brings the two together.
 */
#include "sordin/toolbar/qvx_nvo_tooltip.h"

#include "platform/core/units.h"
#include "platform/ui/tip_window.h"

#include <algorithm>

namespace {

TipWindow &tips()
{
    return TipWindow::shared();
}

} // namespace

// The shared window outlives this object, so its tools must be taken out one by one.
qvx_nvo_tooltip::~qvx_nvo_tooltip()
{
    for (const auto &[id, tool] : m_tools)
        tips().remove(tool.shared);
}

int qvx_nvo_tooltip::of_add(QWidget *hwnd, const us_rect &r, const QString &tips_)
{
    if (!hwnd || tips_.trimmed().isEmpty())
        return 0;
    // The counter is raised first, so the first id is 1, and 0 stays free for "no tool".
    m_tools[++toolid] = {tips().add(hwnd, r.toQRect(), tips_)};
    return toolid;
}

int qvx_nvo_tooltip::of_addpb(QWidget *hwnd, const us_rect &r, const QString &atip)
{
    using namespace units;
    return of_add(hwnd, {toPixelsX(r.left), toPixelsY(r.top), toPixelsX(r.right), toPixelsY(r.bottom)}, atip);
}

int qvx_nvo_tooltip::of_add(QWidget *awo, const QString &atip)
{
    // The area is the control's size at this moment; a later resize does not change it.
    const int id = awo ? of_add(awo, {0, 0, awo->width(), awo->height()}, atip) : 0;
    // The test matters because operator[] would create an entry for id 0.
    if (id > 0)
        m_tools[id].wholeControl = true;
    return id;
}

void qvx_nvo_tooltip::of_del(const QWidget *hwnd, int uid)
{
    if (!has(hwnd, uid))
        return;
    tips().remove(m_tools.at(uid).shared);
    m_tools.erase(uid);
}

void qvx_nvo_tooltip::of_del(const QWidget *awo)
{
    // Finds only tools added for a whole control, so tips for single areas of the same widget
    // stay. One call removes one tool.
    const auto found = std::ranges::find_if(m_tools, [awo](const auto &entry) {
        return entry.second.wholeControl && tips().widget(entry.second.shared) == awo;
    });
    if (found != m_tools.end()) {
        tips().remove(found->second.shared);
        m_tools.erase(found);
    }
}

bool qvx_nvo_tooltip::has(const QWidget *hwnd, int uid) const
{
    // The id is looked up first because at() throws for an unknown one.
    return m_tools.contains(uid) && tips().widget(m_tools.at(uid).shared) == hwnd;
}

QString qvx_nvo_tooltip::of_gettext(const QWidget *hwnd, int uid) const
{
    return has(hwnd, uid) ? tips().text(m_tools.at(uid).shared) : QString();
}

void qvx_nvo_tooltip::of_settext(const QWidget *hwnd, int uid, const QString &newtips)
{
    if (has(hwnd, uid))
        tips().setText(m_tools.at(uid).shared, newtips);
}

void qvx_nvo_tooltip::of_setrect(const QWidget *hwnd, int uid, const us_rect &r)
{
    if (has(hwnd, uid))
        tips().setArea(m_tools.at(uid).shared, r.toQRect());
}

void qvx_nvo_tooltip::of_setfont(const QFont &hfont)
{
    TipWindow::setFont(hfont);
}

void qvx_nvo_tooltip::of_relayevent(QWidget *hwnd, const QEvent &event) const
{
    tips().relay(hwnd, event);
}

void qvx_nvo_tooltip::of_settrack(const QWidget *hwnd, int uid, bool status)
{
    if (!has(hwnd, uid))
        return;
    // Turning tracking off with any valid tool ends it for whichever tool was being tracked.
    m_tracked = status ? uid : 0;
    if (status)
        showTracked();
    else
        tips().hide();
}

void qvx_nvo_tooltip::of_setposition(int x, int y)
{
    // The point is kept even when nothing is tracked, so it can be set before or after
    // of_settrack().
    m_trackPosition = {x, y};
    showTracked();
}

void qvx_nvo_tooltip::showTracked() const
{
    // Covers both id 0 and a tracked tool that has since been deleted; neither is in the map.
    if (m_tools.contains(m_tracked))
        tips().showAt(m_tools.at(m_tracked).shared, m_trackPosition);
}
