// The program's main job from end to end. The mouse only opens the functions; all else is typed, Chinese
// through the input method.

#include "business/statements/w_statement.h"
#include "platform/core/clock.h"
#include "platform/ui/document_dock.h"
#include "platform/ui/printer_setup_dialog.h"
#include "quillon/frame/u_cst_toolbarstrip.h"
#include "support/delivery_notes.h"
#include "support/main_window_test.h"
#include "support/pdf.h"
#include "support/scripted_printer.h"

namespace {

// Plays one clerk's working day through the real main window: a delivery note is typed, saved and
// printed, a receipt pays part of it, and four statements must then agree on the figures. Each
// step relies on what the one before it stored, so the order of the calls in the test matters. The
// helpers send keys to whatever has the focus and name no field, so a changed tab order or initial
// focus breaks them.
class ClerksDay : public MainWindowTest
{
protected:
    // Another customer's delivery and receipt of the same day must stay out of the figures.
    ClerksDay()
    {
        // Document numbers carry this date, as in XS202603050001, so the expected texts hold only
        // while the clock stands still.
        wallclock::freeze(QDateTime({2026, 3, 5}, {9, 0}));
        context().gs_roleid = "4";
        // With no answer prepared here, the set-up dialog really opens, and printNote() answers
        // it.
        printer.setUpAnswer.reset();
        delivery_notes::addMasterData(*this);
        // Were the customer ignored, the delivery total would read 977.50 instead of 77.50.
        run("insert into vrn_main_tbl (main_id, bill_no, bill_date, kh_mc) "
            "values (1, 'XS1', '2026-03-05', '李四超市')");
        run("insert into sh_detail_tbl (main_id, cp_mc, quantity, price, je) values (1, '螺丝', 1, 900, "
            "900)");
        run("insert into bill_tbl (bill_no, bill_date, kh_mc, je) values ('SK1', '2026-03-05', '李四超市', "
            "70)");
    }
    ~ClerksDay() override { wallclock::freeze({}); }

    template <class W = Window>
    W &open(const QString &button)
    {
        widgets::click(mainWindow().uo_1->button(button));
        // The cast is to a reference, so a button that opens another class of window throws here.
        return dynamic_cast<W &>(*mainWindow().of_getactivewindow());
    }

    void typeNote()
    {
        const DataView &lines = *open<w_delivery_note>("送货单").dw_detail;
        widgets::press(Qt::Key_N, Qt::ControlModifier);
        widgets::type("zssd\n\n");
        widgets::preedit("xiawu");
        widgets::commit("下午送到");
        // No price is typed for this line: 5 pieces coming to 12.50 means that 2.50 was filled in.
        widgets::type("\nls\n5\n\n\n");
        widgets::type("bs\n2\n17.5\n\n");
        widgets::preedit("luo");
        widgets::commit("螺母");
        widgets::type("\n100\n");
        EXPECT_EQ(lines.rowCount(), 10);
        EXPECT_EQ(lines.displayText(1, "je"), "12.50");
        // 12.50 + 2 × 17.50 + 30.00 for the 100 nuts.
        EXPECT_EQ(lines.displayText(1, "je_sum"), "77.50");
        widgets::screenshot(&mainWindow(), "clerks_note");
        widgets::press(Qt::Key_S, Qt::ControlModifier);
    }

    QString printNote()
    {
        // Prepared before the key press, because the modal dialog holds up that call until it is
        // closed.
        widgets::inNextModal<PrinterSetupDialog>([](PrinterSetupDialog &) { widgets::type("\n"); });
        widgets::press(Qt::Key_P, Qt::ControlModifier);
        return pdf::read(printer.jobs.value(0).file).value(0).text();
    }

    void recordReceipt()
    {
        open("收款");
        widgets::press(Qt::Key_A, Qt::AltModifier);
        // No Enter follows the 20, so saving must also take the amount still being edited.
        widgets::type("\nzssd\n20");
        widgets::press(Qt::Key_S, Qt::AltModifier);
    }

    // Each row's number and amount, and then the total.
    QStringList customersFigures(const QString &statement, const QString &amount)
    {
        const DataView &list = *open<w_statement>(statement).dw_browse;
        widgets::type("zssd");
        widgets::press(Qt::Key_F, Qt::AltModifier);
        QStringList figures;
        for (int row = 1; row <= list.rowCount(); ++row)
            figures << list.text(row, "bill_no") + ' ' + list.displayText(row, amount);
        return figures << list.displayText(1, amount + "_sum");
    }

    ScriptedPrinter printer;
};

TEST_F(ClerksDay, ANoteIsTypedSavedPrintedPartlyPaidAndFoundInAllFourStatements)
{
    typeNote();
    ASSERT_EQ(dialogs.takeTexts(), QStringList{"保存成功"});

    const QString form = printNote();
    for (const char *text :
         {"XS202603050001", "张三商店", "下午送到", "螺母", "M4", "12.50", "77.50", "柒拾柒元伍"})
        EXPECT_TRUE(form.contains(text)) << text << " in " << qPrintable(form);

    recordReceipt();
    // The exact match also proves that printing raised no message.
    ASSERT_EQ(dialogs.takeTexts(), QStringList{"保存成功!"});

    EXPECT_EQ(customersFigures("送货单列表", "je"), QStringList({"XS202603050001 77.50", "77.50"}));
    EXPECT_EQ(customersFigures("收款单列表", "je"), QStringList({"SK202603050001 20.00", "20.00"}));
    // Lists the note line by line, without the receipt.
    EXPECT_EQ(customersFigures("销售对账单", "je"),
              QStringList({"XS202603050001 12.50", "XS202603050001 35.00", "XS202603050001 30.00", "77.50"}));
    // A running balance: 77.50 owed, less 20.00 paid, leaves 57.50.
    EXPECT_EQ(customersFigures("应收明细表", "balance"),
              QStringList({"XS202603050001 77.50", "SK202603050001 57.50", "57.50"}));
    EXPECT_EQ(dialogs.texts(), QStringList());
}

} // namespace
