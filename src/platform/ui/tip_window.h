#pragma once

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <map>

class TipPopup;

// Tips for areas of widgets. A tool is a rectangle in pixels of a widget's contents with a text; the widget
// hands its mouse events on to relay(), and a pointer that rests over a tool shows that tool's text in the
// one popup of this tip window, until the pointer leaves the tool or a button is pressed. The popup is ours,
// square or a balloon with a stem, and shows its text as plain text.
class TipWindow
{
public:
    enum class Style { Rectangle, Balloon };

    explicit TipWindow(Style style = Style::Rectangle);
    ~TipWindow();
    TipWindow(const TipWindow &) = delete;
    TipWindow &operator=(const TipWindow &) = delete;

    // The tip window that the toolbars share.
    static TipWindow &shared();

    Style style() const { return m_style; }

    // Ids count from 1 and are never reused. A null widget adds nothing and gives 0.
    int add(QWidget *widget, const QRect &area, const QString &text);
    void remove(int id);
    void removeAll(const QWidget *widget);
    // Tools whose widget still exists.
    int count() const;
    bool contains(int id) const;
    QWidget *widget(int id) const;
    QString text(int id) const;
    QRect area(int id) const;
    void setText(int id, const QString &text);
    void setArea(int id, const QRect &area);

    // Mouse moves start the wait or move the tip to another tool; leave, press, wheel and key hide it; a
    // QEvent::ToolTip shows the tip under the pointer at once.
    void relay(QWidget *widget, const QEvent &event);
    // Shows a tool's tip at a screen point, wherever the pointer is; -1 when there is no such tool.
    int showAt(int id, const QPoint &globalPosition);
    void hide();

    // The tool whose tip is on screen, or 0.
    int shownTool() const;
    QString shownText() const;
    QWidget *popup() const;

    // How long the pointer rests before a tip shows; tests set 0.
    static void setDelay(int milliseconds);
    static void setFont(const QFont &font);

private:
    struct Tool {
        QPointer<QWidget> widget;
        QRect area;
        QString text;
    };

    int toolAt(const QWidget *widget, const QPoint &position) const;
    QPoint stemPoint(const QPoint &pointer) const;
    void show(int id, const QPoint &globalPosition);

    Style m_style;
    std::map<int, Tool> m_tools;
    int m_lastId = 0;
    int m_pending = 0;
    QPoint m_pendingPosition;
    int m_shown = 0;
    QTimer m_wait;
    QPointer<TipPopup> m_popup;
};
