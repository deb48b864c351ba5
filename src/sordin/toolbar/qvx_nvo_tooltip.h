#pragma once

#include "sordin/drawing/records.h"

#include <QWidget>

#include <map>

// Tips for areas of widgets, shown in the application's one tip window (TipWindow::shared()). A tool is a
// rectangle in pixels of its widget's contents, known by the widget and an id; calls for an unknown tool do
// nothing.
class qvx_nvo_tooltip
{
public:
    qvx_nvo_tooltip() = default;
    ~qvx_nvo_tooltip();
    qvx_nvo_tooltip(const qvx_nvo_tooltip &) = delete;
    qvx_nvo_tooltip &operator=(const qvx_nvo_tooltip &) = delete;

    // Ids count from 1 and are never reused. A blank tip adds no tool and gives 0.
    int of_add(QWidget *hwnd, const us_rect &r, const QString &tips);
    int of_addpb(QWidget *hwnd, const us_rect &r, const QString &atip); // r in layout units
    int of_add(QWidget *awo, const QString &atip);                      // the whole control
    void of_del(const QWidget *hwnd, int uid);
    void of_del(const QWidget *awo);

    QString of_gettext(const QWidget *hwnd, int uid) const;
    void of_settext(const QWidget *hwnd, int uid, const QString &newtips);
    void of_setrect(const QWidget *hwnd, int uid, const us_rect &r);
    static void of_setfont(const QFont &hfont);

    // The widget hands on its events: a resting pointer shows the tip under it, and a press hides it.
    void of_relayevent(QWidget *hwnd, const QEvent &event) const;
    // A tracked tip shows at the screen point given by of_setposition(), wherever the pointer is.
    void of_settrack(const QWidget *hwnd, int uid, bool status);
    void of_setposition(int x, int y);

private:
    struct Tool {
        int shared = 0; // the tool's id in the shared tip window
        bool wholeControl = false;
    };

    bool has(const QWidget *hwnd, int uid) const;
    void showTracked() const;

    std::map<int, Tool> m_tools;
    int toolid = 0;
    int m_tracked = 0;
    QPoint m_trackPosition;
};
