// Hostile texts as what is looked for, and on their way out into files and onto paper.

#include "business/master_data/master_list.h"
#include "business/statements/w_statement.h"
#include "hostile/hostile_fixture.h"
#include "platform/files/store_import.h"
#include "platform/ui/controls/button.h"
#include "quillon/sheets/conditions/w_query_base.h"
#include "support/delivery_notes.h"
#include "support/scripted_printer.h"
#include "support/spreadsheets.h"

using namespace hostile;

namespace {

// Each text that fits is the name of one product, and the customer of one delivery note and one receipt.
class HostileSearches : public Fixture
{
protected:
    HostileSearches()
    {
        // What is longer than 100 characters has no row in the tables, so names.contains(text)
        // tells the tests below whether there is anything to find.
        names.removeIf([](const QString &text) { return text.size() > 100; });
        for (const QString &name : names) {
            // The codes rise by one with each product, so sorting by cp_bm gives the order of
            // names. The export test relies on this.
            run("insert into cp_tbl (cp_bm, cp_mc) select 100 + count(*), ? from cp_tbl", {name});
            run("insert into vrn_main_tbl (bill_no, bill_date, kh_mc) values (uuid(), curdate(), ?)", {name});
            // last_insert_id() is the number of the note inserted just before, so no other insert
            // may come between the two.
            run("insert into sh_detail_tbl (main_id, cp_mc, je) values (last_insert_id(), ?, 1)", {name});
            run("insert into bill_tbl (bill_no, bill_date, kh_mc, je) values (uuid(), curdate(), ?, 1)",
                {name});
        }
    }

    // Exactly one row may be found. A % in the text that worked as a wildcard, for example, would
    // bring in other names and fail here.
    void expectOnly(const RowStore &list, const QString &column, const QString &text)
    {
        EXPECT_EQ(messages(), QStringList());
        EXPECT_EQ(list.rowCount(), 1);
        EXPECT_EQ(list.text(1, column), text);
    }

    QStringList names = texts();
};

TEST_F(HostileSearches, QuickQuery)
{
    forEachText([&](const QString &text) {
        auto &sheet = launch<MasterList>(206003);
        pasteOver(sheet.dw_cx, text);
        widgets::press(Qt::Key_Return);
        if (!fitsOneLine(text))
            EXPECT_TRUE(messages().value(0).startsWith("不能输入"));
        else if (names.contains(text))
            expectOnly(*sheet.dw_browse, "cp_mc", text);
        else
            EXPECT_EQ(messages(), QStringList{"最多只能输入 200 个字符。"});
    });
}

TEST_F(HostileSearches, QueryDialog)
{
    forEachText([&](const QString &text) {
        auto &sheet = launch<MasterList>(206003);
        widgets::inNextModal<w_query_base>([&](w_query_base &query) {
            // If the text passes for a number, the condition is emptied again, so that only the
            // name narrows the list.
            if (enter(dialogs, *query.dw_num, "value1", text))
                query.dw_num->setItem(1, "value1", {});
            query.dw_more->setCurrentRow(query.dw_more->findValue("col_en", "cp_mc"));
            const bool taken = enter(dialogs, *query.dw_more, "value1", text);
            widgets::clickButton(&query, taken ? "确定(&O)" : "取消(&C)");
        });
        click(sheet, "查询");
        // Both conditions are needed, because names also holds texts that the database took
        // directly but no field does.
        if (names.contains(text) && fitsOneLine(text))
            expectOnly(*sheet.dw_browse, "cp_mc", text);
    });
}

// Its condition travels as text, into the select of the note's heads.
TEST_F(HostileSearches, QueryOfTheDeliveryNote)
{
    forEachText([&](const QString &text) {
        auto &note = launch<w_delivery_note>(delivery_notes::function);
        bool taken = false;
        widgets::inNextModal<w_query_base>([&](w_query_base &query) {
            const int row = query.dw_more->findValue("col_en", "kh_mc");
            ASSERT_GT(row, 0);
            query.dw_more->setCurrentRow(row);
            taken = enter(dialogs, *query.dw_more, "value1", text);
            widgets::clickButton(&query, taken ? "确定(&O)" : "取消(&C)");
        });
        click(note, "查询");
        if (names.contains(text) && fitsOneLine(text))
            expectOnly(*note.dw_main, "kh_mc", text);
        // The name field must take exactly the texts that are stored and fit one line; refusing
        // one of these, or taking another, fails.
        EXPECT_EQ(taken, names.contains(text) && fitsOneLine(text));
    });
}

TEST_F(HostileSearches, ConditionsOfTheStatements)
{
    forEachText([&](const QString &text) {
        for (const int function : {202114, 202115, 202130, 202153}) {
            SCOPED_TRACE(function);
            auto &sheet = launch<w_statement>(function);
            enter(dialogs, *sheet.dw_date, "value1", text);
            const bool taken = enter(dialogs, *sheet.dw_more, "value1", text);
            EXPECT_TRUE(fitsOneLine(text) || !taken); // refused once, as typed
            if (!taken)
                continue;
            widgets::click(sheet.cb_1);
            // The customer's one delivery note and one receipt, as far as the statement shows them.
            const RowStore &list = *sheet.dw_browse;
            EXPECT_EQ(messages(), QStringList());
            EXPECT_GE(list.rowCount(), 1);
            // Every row has to bear this customer, so a condition that lets others through fails
            // even though the right rows are there.
            for (int row = 1; row <= list.rowCount(); ++row)
                EXPECT_EQ(list.text(row, "kh_mc"), text);
        }
    });
}

TEST_F(HostileSearches, WhatIsFoundIsExportedAndPrintedAsItIs)
{
    auto &sheet = launch<MasterList>(206003);
    // Puts the rows in the order of names, on which the comparisons with both files depend.
    sheet.dw_browse->setSort("cp_bm A");
    for (const QString file : {"货品.xls", "货品.txt"}) {
        dialogs.pickFile(folder.path(file));
        click(sheet, "导出");
        EXPECT_EQ(messages().value(0), "导出文件成功\n" + folder.path(file));
    }
    // The script prints one name per line, so a line break inside a name travels as <LF> and is
    // put back afterwards.
    QStringList inWorkbook = spreadsheets::python(R"(
rows = [[cell.value for cell in row] for row in xlrd.open_workbook(path).sheet_by_index(0).get_rows()]
for row in rows[1:]: print(row[rows[0].index('货品名称')].replace('\n', '<LF>')))",
                                                  folder.path("货品.xls"));
    EXPECT_EQ(inWorkbook.replaceInStrings("<LF>", "\n"), names);

    // A name that no one could type is written as the database holds it, and refused as it is read back,
    // with its row; the rows around it come back as they were.
    QStringList written = names;
    // The text file holds a blank where a name has a line break, as each row takes one line.
    written.replaceInStrings("\n", " ");
    // The row, counted from 1, of the first name that still does not fit one line. If there were
    // none, it would be one past the size, and the check below would fail.
    const qsizetype stray = std::ranges::find_if_not(written, fitsOneLine) - written.begin() + 1;
    ASSERT_LE(stray, written.size());
    RowStore refused("d_cp_list");
    QString error;
    EXPECT_EQ(files::importFile(refused, folder.path("货品.txt"), {}, &error), -1);
    EXPECT_TRUE(error.startsWith(QString("第 %1 行").arg(stray)) && error.contains("含有控制字符"))
        << qPrintable(error);
    // Without the refused name, the rest lines up with the rows read back in two parts. Of 10
    // names with the fourth refused, the first import gives rows 1 to 3 and the second rows 5 to
    // 10, which is 9 - 4 + 1 = 6.
    written.removeAt(stray - 1);
    RowStore readBack("d_cp_list");
    ASSERT_EQ(files::importFile(readBack, folder.path("货品.txt"), {.lastRow = int(stray) - 1}), stray - 1);
    ASSERT_EQ(files::importFile(readBack, folder.path("货品.txt"), {.firstRow = int(stray) + 1}),
              written.size() - stray + 1);
    for (int row = 1; row <= written.size(); ++row)
        EXPECT_EQ(readBack.text(row, "cp_mc"), written[row - 1]);

    ScriptedPrinter printer;
    // The sheet's button only opens the preview; the preview's own button sends the job.
    click(sheet, "打印");
    widgets::clickButton(windows::find("w_preview"), "打印");
    ASSERT_EQ(printer.jobs.size(), 1);
    const pdf::Page page = pdf::read(printer.jobs[0].file).value(0);
    for (const QString &name : names)
        expectPrinted(page, name);
}

} // namespace
