#pragma once

#include "quillon/controls/tip_ring.h"
#include "quillon/frame/w_center.h"

class Button;
class CheckBox;
class Label;

// Nine tips about what the system can do, one at a time. It shares with the welcome window the tip on
// display and whether a tips window opens at the next start.
class w_tips1 : public w_center
{
    Q_OBJECT

public:
    w_tips1();

    CheckBox *cbx_1;
    Button *cb_last;
    Button *cb_next;
    Button *cb_close;
    Label *st_title;
    Label *st_2;
    Label *st_tips;

    QStringList is_title;
    QStringList is_tips;

    int ii_num() const { return m_ring.number(); }
    // Shows the tip whose number the ring holds.
    void wf_tips();

protected:
    void opened() override;
    bool keyPressed(const KeyPress &key) override;
    bool closeQuery() override;

private:
    void fillTips();

    TipRing m_ring;
};
