#pragma once

#include "tabrel/messaging/w_kh_phone_select.h"

class RowStore;

// The address book of the SMS window. It is opened with a store of d_kh_phone
// (Parcel::of<RowStore *>), and fills it with one row per chosen customer; on cancel it adds none.
class w_kh_phone : public w_kh_phone_select
{
    Q_OBJECT

public:
    w_kh_phone();

    Button *cb_ok;
    Button *cb_cancel;

private:
    void choose();
};
