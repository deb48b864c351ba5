/*
 * Registers controls as tools of a single tip window and hands out ids of its own, which a map
 * ties to the window's ids. Updates go through that map, while mouse events pass straight to the
 * window.
 */
#include "quillon/controls/uo_tooltip_button.h"

#include "platform/ui/tip_window.h"

uo_tooltip_button::uo_tooltip_button() = default;

// Defined here because the unique_ptr needs the complete TipWindow type to destroy it.
uo_tooltip_button::~uo_tooltip_button() = default;

int uo_tooltip_button::controlregister(QWidget *controlobject, const QString &tip, int /*flag*/)
{
    if (!m_window)
        m_window = std::make_unique<TipWindow>(tipstyle == style_balloontip ? TipWindow::Style::Balloon
                                                                            : TipWindow::Style::Rectangle);
    // Taken before the null check: if the first call fails, the next control gets 2.
    const int id = toolid++;
    if (!controlobject)
        return -1;
    m_tools[id] = m_window->add(controlobject, controlobject->rect(), tip.left(maxTipLength));
    return id;
}

bool uo_tooltip_button::controlupdate(int id, const QString &tip)
{
    const auto found = m_tools.find(id);
    // An id in the map means that the window exists, since registration makes it first; contains()
    // catches a tool that the window no longer holds.
    if (found == m_tools.end() || !m_window->contains(found->second))
        return false;
    const int shared = found->second;
    // A shown tip is laid out again on a new text, so only a change is passed on.
    if (const QString text = tip.left(maxTipLength); text != m_window->text(shared))
        m_window->setText(shared, text);
    // rect() starts at 0,0, so a resized control differs here but a moved one does not.
    if (const QRect area = m_window->widget(shared)->rect(); area != m_window->area(shared))
        m_window->setArea(shared, area);
    return true;
}

void uo_tooltip_button::showtip(QWidget *controlobject, const QEvent &message) const
{
    if (m_window)
        m_window->relay(controlobject, message);
}

int uo_tooltip_button::toolCount() const
{
    return m_window ? m_window->count() : 0;
}
