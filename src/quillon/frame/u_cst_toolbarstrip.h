#pragma once

#include "platform/ui/button_strip.h"

// The strip of picture buttons above the selection panel's list and along the main window. A click reports
// the text that the button was given.
class u_cst_toolbarstrip : public ButtonStrip
{
    Q_OBJECT

public:
    enum Style { TextBelow = 1, TextBeside = 2 };

    explicit u_cst_toolbarstrip(QWidget *parent = nullptr) : ButtonStrip(parent) {}

    void of_additem(const QString &text, const QString &picture, const QString &tip = {});
    void of_addseparator() { addSeparator(); }
    void of_setsize(int pixels); // of the pictures
    void of_setstyle(int style); // a Style; any other number leaves the placement to the height
    void of_displaytextunderimage() { of_setstyle(TextBelow); }
    void of_displaytext(bool shown);
    // "blue", "silver" or "olive"; an unknown theme keeps the colours.
    void of_settheme(const QString &theme);
    // The button that the text names, by its text or its tip.
    void of_setvisible(const QString &name, bool visible) { setButtonVisible(name, visible); }

    Event<void(const QString &)> &ue_buttonclicked = onButtonClicked;
};
