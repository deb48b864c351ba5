#pragma once

#include <QRect>
#include <QWidget>

#include <map>
#include <memory>

class TipWindow;

// Tips for whole controls, in a tip window of this object's own. The window is made at the first
// registration, square or a balloon as `tipstyle` says at that moment; the control hands on its mouse
// moves with showtip(). Tips are cut at 80 characters.
class uo_tooltip_button
{
public:
    static constexpr int style_normal = 0;
    static constexpr int style_balloontip = 1;
    static constexpr int maxTipLength = 80;

    uo_tooltip_button();
    ~uo_tooltip_button();
    uo_tooltip_button(const uo_tooltip_button &) = delete;
    uo_tooltip_button &operator=(const uo_tooltip_button &) = delete;

    int tipstyle = style_normal;

    // Registers the control's client area as it is now. Ids count from 1 across all controls, and an id
    // is used up by a failed registration too; -1 when the control cannot take a tool.
    int controlregister(QWidget *controlobject, const QString &tip, int flag);
    // Gives a registered tool a new text and the control's present client area; false for an unknown id.
    bool controlupdate(int id, const QString &tip);
    // Hands the mouse event being processed by the control on to the tip window.
    void showtip(QWidget *controlobject, const QEvent &message) const;

    // For the control's owner: the window, once made, and the number of tools it holds.
    TipWindow *window() const { return m_window.get(); }
    int toolCount() const;

private:
    std::unique_ptr<TipWindow> m_window;
    std::map<int, int> m_tools; // our id to the tip window's
    int toolid = 1;
};
