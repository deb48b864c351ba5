#pragma once

#include "platform/report/paper.h"
#include "platform/ui/window.h"

class DropDownList;
class Label;
class MaskedEdit;
class RadioButton;

// Chooses the printer and the paper of the run. It closes with 1 when confirmed.
class PrinterSetupDialog : public Window
{
    Q_OBJECT

public:
    explicit PrinterSetupDialog(const QString &printer);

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
    void describePrinter();
    void confirm();

    Label *m_description;
};
