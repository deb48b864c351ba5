#pragma once

#include "quillon/controls/tip_ring.h"
#include "quillon/frame/w_center.h"

class Button;
class CheckBox;
class Label;

// Greets the operator with the first steps. It remembers the tip on screen, and whether it is wanted at
// the next start.
class w_tips : public w_center
{
    Q_OBJECT

public:
    w_tips();

    Label *st_2;
    Label *st_title;
    Label *st_tips;
    CheckBox *cbx_1;
    Button *cb_menu; // for the administrator only

protected:
    void opened() override;
    bool keyPressed(const KeyPress &key) override;
    bool closeQuery() override;

private:
    void makeCard();
    void makeButtons();
    void wf_tips(int number);

    TipRing m_ring;
};
