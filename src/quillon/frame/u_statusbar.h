#pragma once

#include "platform/ui/controls/panel.h"

class ProgressBar;
class u_mdibottom;
class u_statusitem;

// The row of status items along the bottom of its window. One of them can give way to a progress bar.
// Items count from 1, and a call for an item that does not exist does nothing.
class u_statusbar : public Panel
{
    Q_OBJECT

public:
    explicit u_statusbar(QWidget *window);

    ProgressBar *hpb_progress;

    // Builds the items from their relative widths, "10/3.5/4". Those that exist already keep their content.
    void of_initstatus(const QString &v_itemstr, int v_height);
    // Takes its place at the bottom of the window; for each of the window's resizes.
    void of_refresh();
    void of_setvisible(bool v_visible);

    void of_settext(int v_no, const QString &v_text);
    // The item shows the date and time to the minute, and keeps up with the clock.
    void of_showclock(int v_no);
    void of_setpicture(int v_no, const QString &v_pic, const QString &v_pic_flash = {});
    // One blink of the sixth item, or with false the end of the blinking.
    void of_reflash(bool ab_flag);

    void of_initprogressidx(int ai_idx);
    // A positive range starts a run, which the caller advances through hpb_progress; any other ends it.
    void of_setprogressrange(int ai_range);

    int ii_itemcount() const { return int(iu_item.size()); }
    u_statusitem *item(int number) const { return iu_item.value(number - 1); }

private:
    void placeItems(int barWidth);

    QList<u_statusitem *> iu_item;
    QList<double> id_itemwidth; // fractions of the bar's width
    u_mdibottom *iu_bottom;
    int ii_height = 0;
    int ii_hpbidx = 0;
};
