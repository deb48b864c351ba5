/*
 * Gives the print tests a filled list in an open host window, a scripted printer that keeps its
 * jobs, and helpers to retype a field and read the last job.
 */
#pragma once

#include "platform/ui/controls.h"
#include "quillon/lists/dw_keysearch.h"
#include "support/numbered_list.h"
#include "support/pdf.h"
#include "support/printers.h"
#include "support/scripted_printer.h"
#include "support/shop_test.h"

// A list of 200 rows, which take five pages of A4, and a printer.
class PrintFixture : public ShopTest
{
protected:
    PrintFixture() { fillNumberedList(*list, 200); }

    static void retype(QWidget *field, const QString &text)
    {
        // Selecting all and then deleting clears the field even when the new text is empty.
        widgets::focus(field);
        widgets::press(Qt::Key_A, Qt::ControlModifier);
        widgets::type("\b" + text);
    }
    QList<pdf::Page> lastJob() const { return pdf::read(printer.jobs.value(printer.jobs.size() - 1).file); }

    ScriptedPrinter printer;
    // Declared before the list, which takes it as parent when the members are initialised.
    Window *host = widgets::open(std::make_unique<Window>());
    dw_keysearch *list = new dw_keysearch(host);
};
