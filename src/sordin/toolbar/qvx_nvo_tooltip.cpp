#include "sordin/toolbar/qvx_nvo_tooltip.h"

#include "platform/core/units.h"

#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>

namespace {

// Tips come from the database, and the tip window would take one that looks like markup for markup.
QString asPlainTip(const QString &text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text) : text;
}

} // namespace

int qvx_nvo_tooltip::of_add(QWidget *hwnd, const us_rect &r, const QString &tips)
{
    if (!hwnd || tips.trimmed().isEmpty())
        return 0;
    m_tools[++toolid] = {hwnd, r, tips};
    return toolid;
}

int qvx_nvo_tooltip::of_addpb(QWidget *hwnd, const us_rect &r, const QString &atip)
{
    using namespace units;
    return of_add(hwnd, {toPixelsX(r.left), toPixelsY(r.top), toPixelsX(r.right), toPixelsY(r.bottom)}, atip);
}

int qvx_nvo_tooltip::of_add(QWidget *awo, const QString &atip)
{
    const int id = awo ? of_add(awo, {0, 0, awo->width(), awo->height()}, atip) : 0;
    if (id > 0)
        m_tools[id].wholeControl = true;
    return id;
}

void qvx_nvo_tooltip::of_del(const QWidget *hwnd, int uid)
{
    if (has(hwnd, uid))
        m_tools.erase(uid);
}

void qvx_nvo_tooltip::of_del(const QWidget *awo)
{
    const auto found = std::ranges::find_if(m_tools, [awo](const auto &entry) {
        return entry.second.wholeControl && entry.second.widget == awo;
    });
    if (found != m_tools.end())
        m_tools.erase(found);
}

bool qvx_nvo_tooltip::has(const QWidget *hwnd, int uid) const
{
    return m_tools.contains(uid) && m_tools.at(uid).widget == hwnd;
}

QString qvx_nvo_tooltip::of_gettext(const QWidget *hwnd, int uid) const
{
    return has(hwnd, uid) ? m_tools.at(uid).text : QString();
}

void qvx_nvo_tooltip::of_settext(const QWidget *hwnd, int uid, const QString &newtips)
{
    if (has(hwnd, uid))
        m_tools[uid].text = newtips;
}

void qvx_nvo_tooltip::of_setrect(const QWidget *hwnd, int uid, const us_rect &r)
{
    if (has(hwnd, uid))
        m_tools[uid].area = r;
}

void qvx_nvo_tooltip::of_setfont(const QFont &hfont)
{
    QToolTip::setFont(hfont);
}

void qvx_nvo_tooltip::of_relayevent(QWidget *hwnd, const QEvent &event) const
{
    if (event.type() == QEvent::ToolTip) {
        const auto &rest = static_cast<const QHelpEvent &>(event);
        for (const auto &[id, tool] : m_tools) {
            const QRect area = tool.area.toQRect().translated(hwnd->contentsRect().topLeft());
            if (tool.widget == hwnd && area.contains(rest.pos()))
                return QToolTip::showText(rest.globalPos(), asPlainTip(tool.text), hwnd, area);
        }
    }
    QToolTip::hideText();
}

void qvx_nvo_tooltip::of_settrack(const QWidget *hwnd, int uid, bool status)
{
    if (!has(hwnd, uid))
        return;
    m_tracked = status ? uid : 0;
    if (status)
        showTracked();
    else
        QToolTip::hideText();
}

void qvx_nvo_tooltip::of_setposition(int x, int y)
{
    m_trackPosition = {x, y};
    showTracked();
}

void qvx_nvo_tooltip::showTracked() const
{
    if (m_tools.contains(m_tracked))
        QToolTip::showText(m_trackPosition, asPlainTip(m_tools.at(m_tracked).text));
}
