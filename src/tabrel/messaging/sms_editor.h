#pragma once

#include "platform/ui/window.h"

class Button;
class dw_keysearch;

// Edits the current row of a list that the opener holds, and that it passes as the parameter
// (Parcel::of<dw_keysearch *>). The editor shows the same rows, saves through the opener's list, and on
// any way of closing undoes what was not saved, new rows included.
class SmsEditor : public Window
{
    Q_OBJECT

public:
    dw_keysearch *dw_browse;
    Button *cb_1; // 保存
    Button *cb_2; // 取消

    void save();
    void cancel();

protected:
    struct Layout {
        QString definition;
        QSize window;
        QRect list, save, cancel;
        bool staysOnNewRow; // after saving a new row that was typed into, for the next one
    };
    explicit SmsEditor(const Layout &layout);

    // A last word before the write, which has told the user why when it is false.
    virtual bool mayWrite(int /*row*/) { return true; }

    void opened() override;
    bool closeQuery() override;

private:
    bool holdsTypedEdits() const;

    dw_keysearch *idw_parm = nullptr;
    bool ib_close = false;
    bool m_staysOnNewRow;
    bool m_leaving = false; // saving on the way out
};

// 短信模板: one row of msg_tbl.
class w_msg_temp_edit : public SmsEditor
{
    Q_OBJECT

public:
    w_msg_temp_edit();
};

// The gateway account: one row of msg_user_tbl.
class w_msg_user_edit : public SmsEditor
{
    Q_OBJECT

public:
    w_msg_user_edit();

protected:
    bool mayWrite(int row) override;
};
