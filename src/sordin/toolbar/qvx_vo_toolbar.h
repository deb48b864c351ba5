#pragma once

#include "platform/core/colors.h"
#include "platform/core/event.h"
#include "platform/ui/input.h"
#include "sordin/drawing/lnv_nvo_gradient.h"
#include "sordin/drawing/records.h"
#include "sordin/toolbar/qvx_nvo_toolbar_obj.h"
#include "sordin/toolbar/qvx_nvo_tooltip.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

class Menu;
class qvx_nvo_api;

// The hand-painted toolbar of the sheets. A click posts the button's event name to the control, which the
// host passes on with forwardToWindow() or scripts with events::add(); any other name is dropped.
// Positions count from 1 and include separators; one that does not exist is ignored. Coordinates are
// pixels of the client area, which lies inside the frame.
class qvx_vo_toolbar : public QWidget
{
    Q_OBJECT

public:
    enum TextMode { PictureOnly, CaptionBelow, CaptionBeside };

    explicit qvx_vo_toolbar(QWidget *parent = nullptr);
    ~qvx_vo_toolbar() override;

    bool ib_autosize = true; // fit the thickness to the buttons
    bool ib_vertical = false;
    bool ib_newstyle = true; // gradients, or else the plain look with edges
    bool ib_alwaysshowtooltip = false;
    bool ib_draw = true; // false holds painting back
    int il_titlebar = 10;
    // Where drop-down menus open, in layout units of the top-level window; 0 is right under the button.
    int il_menu_y = 0;
    ColorCode il_startcolor_normal = colors::rgb(216, 233, 251);
    ColorCode il_endcolor_normal = colors::rgb(152, 183, 240);
    ColorCode il_startcolor_over = colors::rgb(255, 244, 204);
    ColorCode il_endcolor_over = colors::rgb(255, 208, 145);
    ColorCode il_startcolor_down = colors::rgb(255, 208, 145);
    ColorCode il_endcolor_down = colors::rgb(255, 244, 204);

    Event<void(const QString &tip)> ue_setmicrohelp; // the pointer has entered an item
    Event<void()> titlebarclicked;
    Event<void(int x, int y)> rbuttonup;

    // Each of these events triggers the event of the same name on the window that holds the toolbar.
    void forwardToWindow(const QStringList &eventNames);
    void ue_postevent(const QString &aevent);

    // The item list. A button with `aitem` stands for that menu item, one with `amenu` drops it down.
    int of_add(const QString &abmp, const QString &atext, const QString &aevent, const QString &atip,
               Menu *aitem = nullptr, Menu *amenu = nullptr);
    int of_addline();
    int of_addobj(std::unique_ptr<qvx_nvo_toolbar_obj> aobj);
    bool of_delete(int aindex);
    bool of_move(int oldindex, int newindex);
    int il_objnum() const { return int(invo_obj.size()); }
    qvx_nvo_toolbar_obj *of_getobj(int aindex) const;
    int of_getindex(const qvx_nvo_toolbar_obj *aobj) const;
    void of_setenabled(int index, bool enabled);
    void of_setvisible(int index, bool visible);
    void of_setchecked(int index, bool checked);
    void of_setbmp(int aindex, const QString &abmp);

    // Layout.
    void of_settextmode(int amode); // measures and places every item anew
    int textMode() const { return il_textmode; }
    void of_sort(int aindex);
    void of_calcsize();
    void of_resize(int newwidth, int newheight); // layout units
    us_rect of_getrect() const;                  // in the parent, frame included
    us_rect clientRect() const;
    QSize largestButton() const;
    int of_getborderwidth() const;
    int of_setborderstyle(int newstyle); // an edges::Style; gives the previous one
    us_point of_getnewposition() const;

    // Painting.
    void of_show();
    void of_drawobj(qvx_nvo_toolbar_obj &aobj);
    void of_invalidaterect(const us_rect &r); // repaints what is inside
    void of_validaterect(const us_rect &r);   // repaints what is outside
    void of_drawtitlebar();
    // Items are painted on the toolbar's own image of itself, which does not flicker: there is no cache to
    // choose for windows written for a toolbar that paints on the screen.
    void of_setcache(bool) {}
    void paintGradient(QPainter &dc, const us_rect &r, ColorCode top, ColorCode bottom);
    static void of_drawline(QPainter &dc, int x1, int y1, int x2, int y2, ColorCode color);

    // Drawing attributes.
    bool of_setbkbmp(const QString &abmp);
    void of_freebkbmp();
    bool of_setfont(const QString &afacename, int afontsize, bool isbold, bool isitalic);
    void of_gettextrect(const QString &atext, us_rect &r) const;
    void of_settextcolor(ColorCode acolor);
    ColorCode textColor() const { return il_textcolor; }
    void of_settransparentcolor(ColorCode acolor) { il_transparentcolor = acolor; }
    ColorCode transparentColor() const { return il_transparentcolor; }
    void of_setgraybitmap(bool isgray);
    bool showsGrayBitmaps() const { return ib_graybitmap; }
    qvx_nvo_api &api() const { return *m_api; }
    qvx_nvo_tooltip &tooltip() { return invo_tooltip; }

    // The mouse.
    void of_resetflag(const qvx_nvo_toolbar_obj *aobj); // the item no longer has the mouse
    bool of_mouseindragbar(int lx, int ly) const;
    us_point of_pointerxy() const;

    // Menus. Both readers replace all items and give the new count; the host keeps the menu.
    int of_readmenu(const Menu &amenu);
    int of_readmenubar(const Menu &amenubar);
    static void of_readmenutolist(const Menu &amenu, std::vector<Menu *> &aml);
    // Every button takes the state of the menu item that it stands for.
    Q_INVOKABLE virtual void menuchanged();
    void dropdownmenu(qvx_nvo_toolbar_obj &aobj, Menu *amenu); // returns when the menu has closed

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int place(std::unique_ptr<qvx_nvo_toolbar_obj> item);
    us_point positionAfter(int count) const;
    void measureLines();

    bool fitCanvas();
    void redraw(const QRegion &area); // at the next paint event
    void erasebkgnd(QPainter &dc);
    void paintBackground(QPainter &dc, const us_rect &r);
    void paintItem(QPainter &dc, qvx_nvo_toolbar_obj &item);
    void drawtitlebar(QPainter &dc);
    us_rect titleBarRect() const;

    us_point clientPoint(const QPoint &inWidget) const;
    qvx_nvo_toolbar_obj *itemAt(us_point at) const;
    void mousemove(us_point at);
    void lbuttondown(us_point at);
    void lbuttonup(us_point at);
    bool syskeydown(const KeyPress &key);

    int rebuild(const std::function<void()> &addItems);
    int addMenuButton(Menu &item, const QString &picture, const QString &text, const QString &tip);
    void ue_popmenu(Menu &amenu, int xpos, int ypos);
    void followPointerAlongMenuBar();

    // The items use the service and the tooltip object to their end, so these two come first.
    std::shared_ptr<qvx_nvo_api> m_api;
    qvx_nvo_tooltip invo_tooltip;
    std::vector<std::unique_ptr<qvx_nvo_toolbar_obj>> invo_obj;
    bool ib_readmenu = false;
    bool ib_menubar = false;

    int il_textmode = CaptionBelow;
    int il_borderstyle = 0;
    bool ib_graybitmap = false;
    QFont il_font;
    ColorCode il_textcolor = colors::black;
    ColorCode il_transparentcolor = colors::rgb(192, 192, 192);
    Bitmap il_bmp;
    int il_w = 0;
    int il_h = 0;
    lnv_nvo_gradient inv_gradient;
    QImage m_canvas; // the client area as last painted
    QSize m_canvasSize;
    QRegion m_stale; // of the canvas, to be painted before it is shown

    QPointer<qvx_nvo_toolbar_obj> il_curobj; // under the pointer, or pressed
    bool ib_titlebardown = false;
    int il_oldsyskey = 0;
    QPointer<qvx_nvo_toolbar_obj> invo_popmenu;
    QTimer il_timer;
};
