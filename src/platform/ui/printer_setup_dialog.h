#pragma once

#include "platform/report/paper.h"
#include "platform/report/printers.h"
#include "platform/ui/window.h"

class Button;
class DropDownList;
class Label;
class MaskedEdit;
class RadioButton;

// Chooses the printer and the paper of the run. It closes with 1 when confirmed. The real print system is
// asked on a thread of its own while the window shows that it waits.
class PrinterSetupDialog : public Window
{
    Q_OBJECT

public:
    // `printer` is the one to show chosen; empty: the print system's default, else the first.
    explicit PrinterSetupDialog(const QString &printer);
    // Whether it still waits for the print system's list.
    bool isAsking() const;

    DropDownList *printerList;
    DropDownList *paperList;
    MaskedEdit *paperWidth;
    MaskedEdit *paperLength;
    RadioButton *portrait;
    RadioButton *landscape;

private:
    void makeControls();
    void showPaper(const Paper &paper);
    Paper chosenPaper() const;
    void askPrintSystem();
    void showPrinters(const printers::Listing &listed);
    void describePrinter();
    void confirm();

    QString m_wanted;
    printers::Listing m_listed;
    bool m_asking = false;
    Label *m_description;
    Button *m_ok;
};
