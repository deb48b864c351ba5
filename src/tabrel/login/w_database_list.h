#pragma once

#include "platform/ui/window.h"

class DataView;
class Label;

// Lists the account sets of the online account. It closes with "Y" once sqlca is connected to the chosen
// one; until then sqlca stays on the central schema.
class w_database_list : public Window
{
    Q_OBJECT

public:
    w_database_list();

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
