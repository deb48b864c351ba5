#pragma once

#include "platform/ui/window.h"

class DataView;
class Label;

// Lists the account sets of the online account. It closes with "Y" once sqlca is connected to the chosen
// one; until then sqlca stays on the central schema. Nothing is written into the chosen set here: the
// sign-in reads its state first.
class w_database_list : public Window
{
    Q_OBJECT

public:
    w_database_list();

    // Where config.ini [boot] addreport asks for it, the central master print templates that the set of
    // sqlca does not hold yet go into it; the flag is spent only once they are stored. For the sign-in,
    // once it knows the set that is worked in whole.
    static void addPrintTemplatesIfAsked();
    static bool printTemplatesAsked();

    Label *st_acc;
    DataView *dw_db;

protected:
    void opened() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void makeAccountLine();
    void makeList();
    void makeButtons();
    bool readTheList();
    bool readAgainIfUnread();
    bool moveHighlight(const KeyPress &press);
    void enterChosenSet();
    void createSet();
};
