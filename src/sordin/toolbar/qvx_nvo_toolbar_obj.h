#pragma once

#include "platform/ui/input.h"
#include "sordin/drawing/records.h"

#include <QObject>

class QPainter;
class qvx_vo_toolbar;

// One item of a toolbar: the base of its buttons, and by itself a separator line. Coordinates are pixels of
// the toolbar's client area.
class qvx_nvo_toolbar_obj : public QObject
{
public:
    static constexpr int qvx_tb_resize = 1;

    explicit qvx_nvo_toolbar_obj(qvx_vo_toolbar &aparent);
    ~qvx_nvo_toolbar_obj() override;

    us_rect ius_r;
    bool ib_enabled = true;
    bool ib_checked = false;
    bool ib_visible = true;
    bool ib_mousedown = false;
    bool ib_mousein = false;

    void of_setenabled(bool abool);
    void of_setvisible(bool abool);
    void of_setchecked(bool abool);
    void of_settooltip(const QString &atip);
    QString of_gettooltip() const;
    void of_move(int nx, int ny);
    int of_width() const { return ius_r.width(); }
    int of_height() const { return ius_r.height(); }
    bool of_mousein(int xpos, int ypos) const;
    void of_show();

    virtual bool of_isline() const { return true; }
    virtual bool of_setbmp(const QString & /*abmp*/) { return true; }
    virtual bool of_settext(const QString & /*atext*/) { return false; }
    virtual bool of_setevent(const QString & /*aevent*/) { return false; }
    virtual void of_setgraybitmap(bool /*isgray*/) {}
    virtual void of_calcsize();
    virtual void paint(QPainter &dc);

    // False when the item lets go of the mouse: the pointer is elsewhere and the item is not pressed.
    bool mousemove(int xpos, int ypos);
    virtual void lbuttondown(int xpos, int ypos);
    virtual void lbuttonup();
    // True when the item has taken the Alt key combination.
    virtual bool syskeydown(const KeyPress &) { return false; }
    // With qvx_tb_resize, the parameters are the new width and height of the client area.
    virtual void toolbarcommand(int acommand, int wparm, int lparm);
    virtual void menuchanged() {}
    virtual void popmenu() {}

protected:
    enum class Change { State, Binding };

    virtual void statuschanged(Change) {}
    void resize(int width, int height);

    qvx_vo_toolbar &idw_parent;

private:
    void releaseMouse();
    void placeTool();

    QString is_tooltip;
    int il_tooltip = 0;
};
