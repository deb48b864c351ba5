#pragma once

#include "platform/ui/window.h"

// The base of the small modal dialogs: centred on the screen, and closed by Esc only when asked.
class w_center : public Window
{
    Q_OBJECT

public:
    w_center();

    // Runs at the end of the opening, before the window shows.
    Q_INVOKABLE virtual void ue_postopen() {}
    int wf_center();
    void wf_setescexit(bool val) { ib_escexit = val; }
    // Shows a numbered topic of a help file for a control or window. False when either is missing.
    static bool wf_help(const QObject *obj, const QString &helpfile, quint32 dwdata);

protected:
    void opened() override;
    bool keyPressed(const KeyPress &key) override;

private:
    bool ib_escexit = false;
};
