#pragma once

#include "platform/core/colors.h"
#include "platform/core/event.h"
#include "platform/ui/controls/button.h"
#include "quillon/controls/uo_tooltip_button.h"
#include "sordin/drawing/records.h"

#include <QImage>

class QPainter;

// A command button that paints itself: a background colour or bitmap for its state, a border, a picture
// beside the caption, the caption in the colour of its state, a focus rectangle, and a tip. The owner sets
// the public variables before the button is first shown and acts on ue_click. The pointer makes it hot
// while over it; a press and a release over it click it once.
class pub_u_button : public Button
{
    Q_OBJECT

public:
    using tagrect = us_rect;

    // Where the picture stands against the caption; any other value lays both over the whole button.
    enum PictureAlign {
        PictureLeft = 0,
        PictureTop = 1,
        PictureRight = 2,
        PictureBottom = 3,
        PictureOver = 4
    };
    enum TooltipType { NoTooltip = 0, PlainTooltip = 1, BalloonTooltip = 2 };

    explicit pub_u_button(QWidget *parent = nullptr);

    int picsize = 0; // pixels; 0 or less takes it from the button's size
    QString normalpicname = "find.ico";
    QString mmovepicname; // while the pointer is over the button or it is pressed
    QString bkbmpname;
    int pic_align = PictureLeft;
    bool parentcolor = false; // the normal background is the window's
    ColorCode color_bk_out = colors::rgb(230, 228, 225);
    ColorCode color_bk_in = colors::rgb(242, 238, 230);
    ColorCode color_bk_down = colors::rgb(242, 238, 230);
    bool border = true;
    ColorCode bordercolor = colors::white;
    ColorCode fontcolor = colors::black;
    ColorCode disablefontcolor = colors::rgb(128, 128, 128);
    ColorCode moveinfontcolor = colors::black;
    int tooltiptype = BalloonTooltip;
    bool havefocusrect = true;
    QString is_bitmap; // the picture; it replaces normalpicname when the button is set up
    QString is_tooltip;
    QString is_style = "1"; // for the owner
    bool ib_enabled = true;

    uo_tooltip_button tooltip;

    Event<void()> ue_click;
    Event<void()> ue_search;
    Event<void()> ue_searching;

    // Pictures by name: a name containing ".ico" is an icon file, else one containing ".bmp" a bitmap file
    // whose top-left pixel's colour becomes transparent, else one containing "!" a stock picture. Files are
    // scaled to `ai_size` pixels (0: their own size), and `ratio` gives a dense screen its dots. Null when
    // there is none.
    static QImage of_geticonhandle(const QString &as_iconname, int ai_size, qreal ratio = 1);
    // A stock picture's number from 1, and its kind (1, an icon); 0 for an unknown name, -1 for a blank
    // one, which leaves the kind alone.
    static int of_getstockicon(const QString &as_stockbitmap, int &ai_imagetype);
    // The colour of the top-left pixel, or -1.
    static qint64 of_getmaskcolor(const QImage &bitmap);

    int of_getpicsize();
    static void of_getrect(int aa_align, const tagrect &ast_cbrect, tagrect &ast_picrect,
                           tagrect &ast_textrect, int ai_picsize);
    QWidget *of_getparentwin() const;
    void of_paint(QPainter &dc);
    void of_drawbk(QPainter &dc, const tagrect &ast_rect) const;
    void of_drawborder(QPainter &dc, const tagrect &ast_rect);
    void of_drawbmpbk(QPainter &dc, const tagrect &ast_rect) const;
    void of_loadbkbmp(const QString &as_bmp);
    void of_destroyrc();
    void of_init_draw();

    bool of_enabled() const { return ib_enabled; }
    void of_setenabled(bool val);
    void of_setbitmap(const QString &bmp); // the background, until the next size change
    void of_settext(const QString &txt);
    void wf_setvisible(bool ab_boolean);

    // The state that the face shows.
    bool isHot() const { return ib_captured; }
    bool isPushedDown() const { return ib_pushdown; }
    int pictureSize() const { return ii_picsize; }
    bool hasPicture() const { return !h_normalpic.isNull(); }
    bool hasMovePicture() const { return !h_movepic.isNull(); }
    bool hasBackgroundBitmap() const { return !h_bmpbk.isNull(); }
    QSize backgroundSize() const { return {ii_bkw, ii_bkh}; }
    const tagrect &clientRect() const { return winrect; }
    int tooltipId() const { return m_tooltipId; }

    // The button's handling of the mouse, the keys and its size; positions are pixels of the button.
    virtual void ue_mousemove(Qt::MouseButtons buttons, int xpos, int ypos);
    virtual void ue_lbuttondown();
    virtual void ue_lbuttonup();
    virtual void ue_dbclk() {}
    virtual void ue_keydown(Qt::Key key);
    virtual void ue_keyup(Qt::Key key);
    virtual void ue_size();
    virtual void ue_paint(QPainter &dc) { of_paint(dc); }
    virtual void ue_enable(bool enable);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void constructor();
    void drawPicture(QPainter &dc, const QImage &picture, int x, int y, int size, bool disabled) const;

    QImage h_bmpbk;
    QImage h_normalpic;
    QImage h_movepic;
    bool ib_captured = false;
    bool ib_pushdown = false;
    int ii_picsize = 0;
    int ii_bkw = 0;
    int ii_bkh = 0;
    tagrect winrect;
    bool m_constructed = false;
    int m_tooltipId = 0;
    const QEvent *m_message = nullptr; // the mouse event being handled
};
