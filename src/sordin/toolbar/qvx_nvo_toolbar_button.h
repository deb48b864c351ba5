#pragma once

#include "sordin/toolbar/qvx_nvo_toolbar_obj.h"

#include <QPointer>

class Menu;

// A toolbar button with a picture and a caption. A click raises the menu item that it stands for, or else
// its event; it may also drop a menu down.
class qvx_nvo_toolbar_button : public qvx_nvo_toolbar_obj
{
public:
    enum class Mode {
        Plain,
        DropDown, // the whole button opens the menu
        Split,    // a command, with a part at the right that opens the menu
    };

    static constexpr int cl_border = 3;
    static constexpr int cl_arrow = 5;
    static constexpr int cl_menubar = 13;

    using qvx_nvo_toolbar_obj::qvx_nvo_toolbar_obj;
    ~qvx_nvo_toolbar_button() override;

    QString is_text; // the character after the first "&" is the mnemonic
    QChar ic_letter; // a further letter that Alt presses, such as its method's
    QString is_event;
    Mode il_mode = Mode::Plain;

    void of_init(const QString &abmp, const QString &atext, const QString &aevent, const QString &atip,
                 Menu *aitem, Menu *amenu);
    void of_setmenuitem(Menu *amenu);
    void of_setpopmenu(Menu *amenu);
    bool of_isline() const override { return false; }
    bool of_setbmp(const QString &abmp) override; // false keeps the present picture
    bool of_settext(const QString &atext) override;
    bool of_setevent(const QString &aevent) override;
    void of_setgraybitmap(bool isgray) override;
    void of_calcsize() override;
    void paint(QPainter &dc) override;

    void clicked();
    void lbuttondown(int xpos, int ypos) override;
    void lbuttonup() override;
    bool syskeydown(const KeyPress &key) override;
    void toolbarcommand(int, int, int) override {} // a button keeps its own size
    void menuchanged() override;
    void popmenu() override;

protected:
    void statuschanged(Change change) override;

private:
    void of_free();
    void showMenuOpen(bool open);

    bool isPressed() const { return ib_mousedown && ib_mousein; }
    int edgeStyle() const;
    void paintFace(QPainter &dc) const;
    us_point paintContent(QPainter &dc) const;
    void paintDropDownPart(QPainter &dc) const;
    void paintArrow(QPainter &dc, int lx, int ly) const;
    void of_drawbmp(QPainter &dc, int lx, int ly) const;
    void of_drawtext(QPainter &dc, const us_rect &r, int alignment) const;

    Bitmap il_bmp;
    Bitmap il_gray; // only while the toolbar shows grey pictures
    Bitmap il_mask;
    int il_w = 0;
    int il_h = 0;
    QPointer<Menu> im_item;
    QPointer<Menu> im_menu;
    bool ib_popup = false;
};
