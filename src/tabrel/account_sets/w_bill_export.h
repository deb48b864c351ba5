#pragma once

#include "platform/ui/window.h"

class Button;
class DataView;
class Label;
class ou_tvdw;

// Writes the function catalogue into the program folder as the text files that an upgrade reads. It also
// holds a reset of a document kind's stored column layout, whose controls stay hidden.
class w_bill_export : public Window
{
    Q_OBJECT

public:
    w_bill_export();

    ou_tvdw *tv_1;
    DataView *dw_dele;
    Label *st_1;
    Button *cb_1;
    Button *cb_2;

    void wf_createtv();

protected:
    void opened() override;

private:
    void exportCatalogue();
    void resetLayout();
};
