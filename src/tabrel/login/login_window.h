#pragma once

#include "platform/ui/window.h"

class PictureButton;
class dw_keysearch;

// What the online-account login and the operator login have in common: a form of one row under the banner,
// two buttons, and three tries. Any way of closing but a good sign-in gives "N", which ends the program.
class LoginWindow : public Window
{
    Q_OBJECT

public:
    dw_keysearch *dw_logon;
    PictureButton *pb_1; // signs in
    PictureButton *pb_2; // cancels
    PictureButton *b_config;

protected:
    LoginWindow(const QString &title, const QString &form);

    // Checks what the form holds, and tells the user what is wrong with it.
    virtual bool ue_logon() = 0;
    virtual QString successResult() const = 0;
    void signIn();
    // Counts a wrong password. After the third it warns, closes the window and gives false.
    bool mayTryAgain();
    // The cursor waits in the password field with the refused password selected, so that typing replaces it
    // and a retyped password is not added to the wrong one.
    void offerPasswordAgain();

    void paintEvent(QPaintEvent *event) override;

private:
    int ii_times = 0;
};
