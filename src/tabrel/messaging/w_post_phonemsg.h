#pragma once

#include "platform/ui/window.h"

class Button;
class GroupBox;
class Label;
class Link;
class TextBox;
class dw_keysearch;

// 短信发送: writes a text, or takes one of the stored templates, and sends it to the typed numbers or to
// customers chosen from the address book, one gateway request per number.
class w_post_phonemsg : public Window
{
    Q_OBJECT

public:
    w_post_phonemsg();

    // Tries every number once, blank ones left out, and then tells the user which ones failed, if any, and
    // which were given more than once. Without a number or a text it sends nothing and says so. True where
    // the gateway took the text for every number.
    bool wf_send_msg(const QStringList &as_phones, const QString &as_msg);

    dw_keysearch *dw_user; // the gateway account; its first row is used
    Link *shl_1;
    dw_keysearch *dw_browse; // the templates
    Button *cb_9, *cb_8, *cb_7, *cb_6, *cb_4;
    Label *st_2;
    Button *cb_3, *cb_2;
    Label *st_1;
    TextBox *mle_2; // the text
    TextBox *mle_1; // the numbers
    Button *cb_1;
    GroupBox *gb_1, *gb_2;

protected:
    void opened() override;
    bool closeQuery() override;

private:
    void makeControls();
    void addTemplate();
    void editAccount();
    void send();
    void addFromAddressBook();

    // The numbers and the text as the boxes hold them.
    struct Typed {
        QString numbers, text;
        bool operator==(const Typed &) const = default;
    };
    Typed typed() const;
    Typed m_handedOver; // what the gateway last took for every number
};
