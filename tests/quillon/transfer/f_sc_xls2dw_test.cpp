/*
 * Each test runs f_sc_xls2dw on a real file: a python script or writeFile puts a table at one
 * fixed path, the scripted dialogs hand that path over as the picked file, and the test compares
 * the list's stored rows and the texts shown to the user. A result of 1 means that the rows were
 * appended, and -1 that the list is as it was, even where good rows stand before the bad one. Row
 * numbers in the messages count the title row as row 1, so the first row of data is row 2. Many
 * tests feed the same rows through an xls, an xlsx and a csv writer, since the outcome must not
 * depend on the kind of file.
 */
#include "quillon/transfer/f_sc_xls2dw.h"

#include "platform/core/encodings.h"
#include "platform/data/definition.h"
#include "platform/files/table_file.h"
#include "platform/ui/data_view.h"
#include "quillon/transfer/pub_w_process.h"
#include "quillon/transfer/uf_save_dw_as_excel.h"
#include "support/child_processes.h"
#include "support/goods_list.h"
#include "support/hostile_texts.h"
#include "support/printers.h"
#include "support/program_folder.h"
#include "support/scripted.h"
#include "support/spreadsheets.h"
#include "support/widgets.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

// The list starts with the goods definition and one row, which is why tests that keep that
// definition expect a count of 1 after a refusal. Tests that call useColumns start from no rows
// and expect 0.
class ExcelImport : public testing::Test
{
protected:
    ExcelImport()
    {
        list.setDefinition(goodsList());
        widgets::show(&list);
    }

    // Takes the column objects alone, separated by commas, and wraps them into a whole definition.
    // The JSON must parse, because the result is dereferenced at once. The new definition also
    // drops the row that the goods list came with.
    void useColumns(const QString &columns)
    {
        list.setDefinition(
            *Definition::fromJson((R"({"columns": [)" + columns + "]}").toUtf8(), "sheet", nullptr));
    }

    // Queues the answer to the file dialog before the call, since the import asks for its file
    // while it runs. Whatever the outcome, the progress window must be gone and the list must
    // repaint again, so both are checked here for refusals as well as for successes.
    int import()
    {
        dialogs.pickFile(path);
        const int result = f_sc_xls2dw(&list);
        EXPECT_EQ(windows::find("pub_w_process"), nullptr);
        EXPECT_TRUE(list.updatesEnabled());
        return result;
    }

    // Stays declared before the path, whose initializer asks it for a file name; members are
    // initialized in the order of their declaration.
    TempProgramFolder folder;
    // The name ends in xls for every kind of content, so an xlsx or a csv written here is only
    // read properly if the import goes by the bytes and not by the suffix.
    const QString path = folder.path("goods.xls");
    ScriptedDialogs dialogs;
    DataView list;
};

TEST_F(ExcelImport, fillsColumnsByTheirTitles)
{
    // The data starts in column B. 备注 is hidden in the list, and neither it nor 产地 or 货号 is taken,
    // which the user is asked about first.
    const QString rows = R"py(
rows = [[None, ' 单价 ', '产地', '编号', '备注', '货号', '名称', '日期'],
        [None, 3.5, '宁波', '007', 'x', 'y', ' 垫片 ', datetime.date(2024, 1, 5)],
        [],
        [None, None, None, 1001, None, None, '螺母', '2024/2/9']]
)py";
    // The first writer gives column 7, the date, a date format, because a date in an xls is a
    // plain number that only its format marks as a day. The csv is in GB18030 and names no
    // encoding, so the import has to find that out itself.
    const char *const writers[] = {
        R"py(
book = xlwt.Workbook()
sheet = book.add_sheet('a')
for r, row in enumerate(rows):
    for c, value in enumerate(row):
        sheet.write(r, c, value, xlwt.easyxf(num_format_str='yyyy-mm-dd' if c == 7 else 'General'))
book.save(path))py",
        "book = openpyxl.Workbook()\nfor row in rows: book.active.append(row)\nbook.save(path)",
        "import csv\nwith open(path, 'w', encoding='gb18030', newline='') as f: "
        "csv.writer(f).writerows(rows)",
    };
    for (const char *writer : writers) {
        SCOPED_TRACE(writer);
        spreadsheets::python(rows + writer, path);
        // The list is not cleared between the writers, so each import appends below the rows of
        // the one before, and the rows are addressed relative to this count.
        const int before = list.rowCount();
        // The answer is queued anew for each writer, as each import asks its question once.
        dialogs.answer(dialogs::Answer::Ok);
        ASSERT_EQ(import(), 1);
        EXPECT_THAT(dialogs.takeTexts(),
                    ElementsAre("以下各列中有数据，但软件中没有导入它们的列：\n“产地”、“备注”、“货号”\n\n"
                                "不导入这些列中的数据，继续导入其余各列吗？"));
        // The blank row between the two rows of data counts as a row too: 1 + 1 + 1 = 3.
        ASSERT_EQ(list.rowCount(), before + 3);
        // The text 007 keeps its zeros, the name loses its outer blanks, and 3.5 is stored with
        // the two decimals of its column.
        EXPECT_EQ(storedRow(list, before + 1), "|007|垫片|3.50|2024-01-05|||");
        // Cells without a value do not blank the price: it stands at 1.00 here and in the last
        // row, whose price cell is empty as well.
        EXPECT_EQ(storedRow(list, before + 2), "|||1.00||||");
        // The number 1001 becomes the text of the code without a decimal point, and 2024/2/9, a
        // text in the sheet, becomes a date.
        EXPECT_EQ(storedRow(list, before + 3), "|1001|螺母|1.00|2024-02-09|||");
    }
    EXPECT_THAT(dialogs.texts(), ElementsAre());
}

// Data under no title, or under one that no column takes, is named before anything is imported; 取消, which
// Esc answers, imports nothing.
TEST_F(ExcelImport, dataThatNoColumnTakesIsNamedFirst)
{
    // The third title, 名称, is taken, so its cells are no matter for the question. 颜色 has data in
    // row 3 only and the untitled fourth column in row 4 only, which shows that one filled cell
    // anywhere below the title is enough to have a column named. The untitled one is named by its
    // position.
    ASSERT_TRUE(paths::writeFile(path, "编号,颜色,名称,\n1,,垫片,\n2,红,,\n3,,, x\n"));
    dialogs.answer(dialogs::Answer::Cancel);
    EXPECT_EQ(import(), -1);
    EXPECT_THAT(dialogs.takeTexts(),
                ElementsAre("以下各列中有数据，但软件中没有导入它们的列：\n“颜色”、第 4 列（没有标题）\n\n"
                            "不导入这些列中的数据，继续导入其余各列吗？"));
    EXPECT_EQ(list.rowCount(), 1);
}

// The sheet has its columns in the reverse order of the list, so the values only land rightly if
// they are matched by title.
TEST_F(ExcelImport, timesAndMomentsTakeTheirColumnsType)
{
    useColumns(R"json(
        {"name": "code", "type": "char(6)", "title": "编号", "width": 300},
        {"name": "at", "type": "time", "title": "时间", "width": 300},
        {"name": "moment", "type": "datetime", "title": "时刻", "width": 500})json");
    spreadsheets::python(R"py(
book = openpyxl.Workbook()
for row in [['时刻', '时间', '编号'], [datetime.datetime(2024, 1, 5, 9, 30), datetime.time(18, 5, 9), 1],
            ['2024/2/9 7:15', '6:40', 2]]:
    book.active.append(row)
book.save(path))py",
                         path);
    ASSERT_EQ(import(), 1);
    // Cells that hold a real time or moment keep their seconds; the texts of the next row have
    // none and get :00.
    EXPECT_EQ(storedRow(list, 1), "1|18:05:09|2024-01-05 09:30:00");
    EXPECT_EQ(storedRow(list, 2), "2|06:40:00|2024-02-09 07:15:00");
}

// A list's own export shows a column of a code table or a drop-down list by its text, and the import takes
// that text back as its value, in every format that the export writes; the value itself is still taken, and a
// text that two entries show is refused.
TEST_F(ExcelImport, aListsOwnExportOfACodedColumnIsImportedBackWhole)
{
    // A second, plain column beside the coded one, so that a row is seen to come back whole and
    // not only its code.
    const QString amount =
        R"json({"name": "je", "type": "decimal(15,2)", "title": "金额", "width": 300})json";
    // The same four entries in two forms: a code table within the definition, and a drop-down list
    // with rows of its own. In both, 网银 is shown by the values 3 and 4, which makes that text
    // ambiguous. With autoRetrieve off, the test has to fill the drop-down list itself.
    const QString styles[] = {
        R"json("codes": [["现金", "1"], ["银行", "2"], ["网银", "3"], ["网银", "4"]])json",
        R"json("dropDown": {"list": "d_test_pay_kinds", "display": "mc", "data": "id", "autoRetrieve": false})json"};
    for (const QString &style : styles) {
        useColumns(R"json({"name": "lb", "type": "long", "title": "类别", "width": 300, )json" + style +
                   "}, " + amount);
        // Only the second style has a list to fill; the code table has its entries in the
        // definition already.
        if (RowStore *kinds = list.dropDownList("lb")) {
            for (const auto &[id, name] : {std::pair{1, "现金"}, {2, "银行"}, {3, "网银"}, {4, "网银"}}) {
                const int row = kinds->insertRow();
                kinds->setItem(row, "id", id);
                kinds->setItem(row, "mc", QString(name));
            }
        }
        for (const QString suffix : {"xls", "xlsx", "csv"}) {
            // Eight characters of the style are enough to tell "codes" from "dropDown" in a
            // failure message.
            SCOPED_TRACE((style.left(8) + " " + suffix).toStdString());
            // Empties the list, so that the rows set next are rows 1 and 2 and nothing from the
            // previous format is exported with them.
            list.discardRows(1, list.rowCount());
            for (const auto &[code, money] : {std::pair{1, "10.50"}, {2, "3.00"}}) {
                const int row = list.insertRow();
                list.setItem(row, "lb", code);
                list.setItem(row, "je", *Decimal::parse(QString(money)));
            }
            const QString own = folder.path("own." + suffix);
            ASSERT_EQ(uf_save_dw_as_excel(list, own), 1);
            // Without this, the rows checked below could be the ones just exported rather than the
            // ones read back.
            list.discardRows(1, list.rowCount());
            // Goes round import(), which would pick the fixed path; here the suffix has to be that
            // of the format being exported.
            dialogs.pickFile(own);
            ASSERT_EQ(f_sc_xls2dw(&list), 1) << qPrintable(dialogs.lastText());
            EXPECT_EQ(storedRow(list, 1), "1|10.50");
            EXPECT_EQ(storedRow(list, 2), "2|3.00");
            // The value came back as 2, and the list shows it by its text again.
            EXPECT_EQ(list.displayText(2, "lb"), "银行");
        }
        list.discardRows(1, list.rowCount());
        // The first row gives the value 2 itself, which is taken. The second gives 网银, which could
        // be 3 or 4, so the import stops at row 3 and the good row before it is not kept either.
        ASSERT_TRUE(paths::writeFile(path, "类别,金额\n2,1\n网银,2\n"));
        EXPECT_EQ(import(), -1);
        EXPECT_THAT(
            dialogs.takeTexts(),
            ElementsAre("第 3 行“类别”的“网银”在下拉列表中有 2 项，无法确定是哪一项，没有导入任何数据"));
        EXPECT_EQ(list.rowCount(), 0);
    }
}

// However the sheet holds it, a number that the column's table cannot hold is refused by its row and title.
TEST_F(ExcelImport, aNumberTooLargeForItsColumnImportsNothing)
{
    // Nine digits with two decimals leave 9 - 2 = 7 for the integer part, the limit that the
    // message names.
    useColumns(R"json(
        {"name": "code", "type": "char(6)", "title": "编号", "width": 300},
        {"name": "price", "type": "decimal(9,2)", "title": "单价", "width": 300})json");
    // The first three are number cells and the quoted one is a text cell. The smallest in size,
    // -10000000, has eight integer digits, one too many, while -9999999.99 in the row above it
    // just fits; the refusal must therefore name row 3 and not row 2.
    for (const QString number : {"1e20", "1e40", "-10000000", "'99999999.999'"}) {
        SCOPED_TRACE(qPrintable(number));
        spreadsheets::python(
            "book = openpyxl.Workbook()\nfor row in [['编号', '单价'], [1, -9999999.99], [2, " + number +
                "]]: book.active.append(row)\nbook.save(path)",
            path);
        EXPECT_EQ(import(), -1);
        EXPECT_THAT(dialogs.takeTexts(),
                    ElementsAre("第 3 行“单价”超出范围（整数部分最多 7 位），没有导入任何数据"));
        EXPECT_EQ(list.rowCount(), 0);
    }
}

// A cell is read as a clerk's typing is: what typing takes is stored, and what it refuses stops the import,
// whichever kind of file holds it.
TEST_F(ExcelImport, aNumberIsReadAsTypingReadsIt)
{
    useColumns(R"json(
        {"name": "code", "type": "char(6)", "title": "编号", "width": 300},
        {"name": "price", "type": "decimal(15,4)", "title": "单价", "width": 300},
        {"name": "count", "type": "long", "title": "数量", "width": 300})json");
    const QString refused = "第 3 行“单价”%1，没有导入任何数据";
    // Each pair is the cell as a Python literal and then either the price as stored or the whole
    // refusal. Full-width digits, sign, comma and point are read as their plain forms. A comma
    // passes before a group of three digits, as in 1,200.5, but not in 1,5. With four decimals
    // 6e-05 rounds up to 0.0001, while 0.00004 would round to zero and is refused rather than
    // stored as 0. The integer part has 15 - 4 = 11 digits.
    const std::pair<QString, QString> cases[] = {
        {"'１２３'", "123.0000"},
        {"' －１，２００．５ '", "-1200.5000"},
        {"6e-05", "0.0001"},
        {"'NaN'", refused.arg("的“NaN”不是有效的数字")},
        {"'abc'", refused.arg("的“abc”不是有效的数字")},
        {"'inf'", refused.arg("的“inf”不是有效的数字")},
        {"'10²'", refused.arg("的“10²”不是有效的数字")},
        {"'①'", refused.arg("的“①”不是有效的数字")},
        {"'1,5'", refused.arg("的“1,5”不是有效的数字")},
        {"'1e-20'", refused.arg("的“1e-20”太小（小数最多 4 位）")},
        {"'0.00004'", refused.arg("的“0.00004”太小（小数最多 4 位）")},
        {"1e20", refused.arg("超出范围（整数部分最多 11 位）")},
    };
    // The csv gets Python's own text of a number, such as 6e-05 or 1e+20, so the exponent form has
    // to be read from text just as a workbook's number is.
    const QString writers[] = {
        "book = xlwt.Workbook()\nsheet = book.add_sheet('a')\nfor r, row in enumerate(rows):\n"
        "    for c, value in enumerate(row): sheet.write(r, c, value)\nbook.save(path)",
        "book = openpyxl.Workbook()\nfor row in rows: book.active.append(row)\nbook.save(path)",
        "import csv\nwith open(path, 'w', encoding='utf-8', newline='') as f: csv.writer(f).writerows(rows)",
    };
    for (const QString &writer : writers) {
        SCOPED_TRACE(qPrintable(writer));
        for (const auto &[cell, outcome] : cases) {
            SCOPED_TRACE(qPrintable(cell));
            // The row before the case is valid, with a full-width count, and must vanish along
            // with a refused one.
            spreadsheets::python(
                "rows = [['编号', '单价', '数量'], [1, 2.5, '３'], [2, " + cell + ", 4]]\n" + writer, path);
            // Refusals begin with the row, and no stored price does, so the start of the text
            // tells the two kinds of outcome apart.
            const bool isRefused = outcome.startsWith("第 ");
            EXPECT_EQ(import(), isRefused ? -1 : 1);
            EXPECT_EQ(dialogs.takeTexts(), isRefused ? QStringList{outcome} : QStringList());
            if (isRefused) {
                EXPECT_EQ(list.rowCount(), 0);
                continue;
            }
            ASSERT_EQ(list.rowCount(), 2);
            EXPECT_EQ(storedRow(list, 1), "1|2.5000|3");
            EXPECT_EQ(storedRow(list, 2), "2|" + outcome + "|4");
            // The next case expects exactly its own two rows, at positions 1 and 2.
            list.clear();
        }
    }
    // A whole-number column refuses a fraction instead of rounding it. The sheet has no 单价 at all,
    // which does not stop the import from reaching the cell: a file may lack some of the list's
    // columns.
    spreadsheets::python("rows = [['编号', '数量'], [1, '1.5']]\n" + writers[2], path);
    EXPECT_EQ(import(), -1);
    EXPECT_THAT(dialogs.takeTexts(), ElementsAre("第 2 行“数量”的“1.5”不是有效的整数，没有导入任何数据"));
}

// A spreadsheet's boolean is the text that a csv of the sheet has, TRUE or FALSE, and so no number; an
// error value, which only a workbook holds, is no data at all.
TEST_F(ExcelImport, aBooleanIsItsTextAndAnErrorValueImportsNothing)
{
    useColumns(R"json(
        {"name": "code", "type": "char(6)", "title": "编号", "width": 300},
        {"name": "name", "type": "char(20)", "title": "名称", "width": 300},
        {"name": "price", "type": "decimal(15,4)", "title": "单价", "width": 300})json");
    // An empty refusal stands for an import that succeeds. The error value is reported as a fault
    // of the file, with its sheet column B, whereas the boolean is refused by the price column as
    // a text that is no number.
    const struct {
        QString lastRow, refusal;
    } cases[] = {
        {"[2, False, 3]", ""},
        {"[2, '垫片', True]", "第 3 行“单价”的“TRUE”不是有效的数字，没有导入任何数据"},
        {"[2, NA, 3]", "无法导入文件 " + path +
                           "\n第 3 行 B 列“名称”的单元格是错误值 #N/A，不是数据。请在表格中改正后再导入"},
    };
    // Python would write True and False; the capitals make the csv look as a spreadsheet program
    // saves it.
    const QString csv =
        "import csv\nwith open(path, 'w', encoding='utf-8', newline='') as f:\n"
        "    csv.writer(f).writerows([[str(v).upper() if isinstance(v, bool) else v for v in row] "
        "for row in rows])";
    // NA is a marker object that each writer turns into an error cell in its own way: xlwt takes
    // the error's code, and openpyxl stores the text #N/A as an error value.
    const QString writers[] = {
        "book = xlwt.Workbook()\nsheet = book.add_sheet('a')\nfor r, row in enumerate(rows):\n"
        "    for c, value in enumerate(row):\n"
        "        if value is NA: sheet.row(r).set_cell_error(c, 0x2A)\n"
        "        else: sheet.write(r, c, value)\nbook.save(path)",
        "book = openpyxl.Workbook()\n"
        "for row in rows: book.active.append(['#N/A' if v is NA else v for v in row])\nbook.save(path)",
        csv,
    };
    for (const QString &writer : writers) {
        SCOPED_TRACE(qPrintable(writer));
        for (const auto &[lastRow, refusal] : cases) {
            // The csv writer has no error cell to write, so this case is for the two workbooks
            // only.
            if (writer == csv && lastRow.contains("NA"))
                continue;
            SCOPED_TRACE(qPrintable(lastRow));
            spreadsheets::python("NA = object()\nrows = [['编号', '名称', '单价'], [1, True, 2.5], " +
                                     lastRow + "]\n" + writer,
                                 path);
            EXPECT_EQ(import(), refusal.isEmpty() ? 1 : -1);
            EXPECT_EQ(dialogs.takeTexts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
            if (!refusal.isEmpty()) {
                EXPECT_EQ(list.rowCount(), 0);
                continue;
            }
            ASSERT_EQ(list.rowCount(), 2);
            // The boolean in the text column of the first row is stored as the word TRUE, not as
            // 1.
            EXPECT_EQ(storedRow(list, 1), "1|TRUE|2.5000");
            EXPECT_EQ(storedRow(list, 2), "2|FALSE|3.0000");
            list.clear();
        }
    }
}

// A program can write a NaN or an infinity into a number cell, and a date cell can hold day 60, the
// 29 February 1900 that spreadsheets count and no calendar has. Such a cell stops the import as its text
// would.
TEST_F(ExcelImport, aCellOfNoNumberOrOfNoDayImportsNothing)
{
    useColumns(R"json(
        {"name": "code", "type": "char(6)", "title": "编号", "width": 300},
        {"name": "price", "type": "decimal(15,4)", "title": "单价", "width": 300},
        {"name": "day", "type": "date", "title": "日期", "width": 300})json");
    // The places are the title, the text of the cell and the kind of value that the column wants.
    const QString refused = "第 3 行“%1”的“%2”不是有效的%3，没有导入任何数据";
    // The days are serial numbers that the writers put into cells with a date format. Day 60 lies
    // between 59, 28 February, and 61, 1 March; the fraction in 60.75 is 0.75 × 24 = 18 hours,
    // hence the 18:00:00 in its message.
    const struct {
        QString price, day, refusal;
    } cases[] = {
        {"float('nan')", "61", refused.arg("单价", "nan", "数字")},
        {"float('inf')", "61", refused.arg("单价", "inf", "数字")},
        {"float('-inf')", "61", refused.arg("单价", "-inf", "数字")},
        {"3", "60", refused.arg("日期", "1900-02-29", "日期或时间")},
        {"3", "60.75", refused.arg("日期", "1900-02-29 18:00:00", "日期或时间")},
        {"3", "61", ""},
    };
    // openpyxl writes no value for a NaN, so the xlsx gets it in place of a stand-in, as the text that
    // other programs write.
    const QString writers[] = {
        "book = xlwt.Workbook()\nsheet = book.add_sheet('a')\nday = "
        "xlwt.easyxf(num_format_str='yyyy-mm-dd')\n"
        "for r, row in enumerate(rows):\n"
        "    for c, value in enumerate(row): sheet.write(r, c, value, day if r and c == 2 else "
        "xlwt.Style.default_style)\n"
        "book.save(path)",
        "import math\nbook = openpyxl.Workbook()\n"
        "odd = lambda v: isinstance(v, float) and not math.isfinite(v)\n"
        "for row in rows: book.active.append([7777.5 if odd(v) else v for v in row])\n"
        "for cell in book.active['C'][1:]: cell.number_format = 'yyyy-mm-dd'\n"
        "book.save(path)\n"
        "with zipfile.ZipFile(path) as plain: parts = {n: plain.read(n) for n in plain.namelist()}\n"
        "stand_in = ''.join('<v>%r</v>' % v for v in rows[2] if odd(v)).encode()\n"
        "with zipfile.ZipFile(path, 'w') as out:\n"
        "    for n, data in parts.items(): out.writestr(n, data.replace(b'<v>7777.5</v>', stand_in))",
    };
    // There is no csv among the writers, because a serial number only turns into a day through the
    // format of its cell, which a csv cannot hold.
    for (const QString &writer : writers) {
        SCOPED_TRACE(qPrintable(writer));
        for (const auto &[price, day, refusal] : cases) {
            SCOPED_TRACE(qPrintable(price + ' ' + day));
            spreadsheets::python("rows = [['编号', '单价', '日期'], [1, 2.5, 59], [2, " + price + ", " + day +
                                     "]]\n" + writer,
                                 path);
            EXPECT_EQ(import(), refusal.isEmpty() ? 1 : -1);
            EXPECT_EQ(dialogs.takeTexts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
            if (!refusal.isEmpty()) {
                EXPECT_EQ(list.rowCount(), 0);
                continue;
            }
            // Days 59 and 61 come out as neighbours in the calendar, so dates on both sides of the
            // day that does not exist are counted rightly.
            ASSERT_EQ(list.rowCount(), 2);
            EXPECT_EQ(storedRow(list, 1), "1|2.5000|1900-02-28");
            EXPECT_EQ(storedRow(list, 2), "2|3.0000|1900-03-01");
            list.clear();
        }
    }
}

// Plain, ideographic and no-break blanks around a text are no part of it; a blank within it is.
TEST_F(ExcelImport, aTextLosesTheBlanksAtItsEnds)
{
    useColumns(R"json(
        {"name": "code", "type": "char(6)", "title": "编号", "width": 300},
        {"name": "name", "type": "char(20)", "title": "名称", "width": 300})json");
    // The title has blanks around it too and must still find its column. The ideographic blank
    // inside the name stays as it is.
    spreadsheets::python("book = openpyxl.Workbook()\nfor row in [['\u3000编号 ', '名称'], [' 1\u3000', "
                         "'\u3000全角　空格客户 \u00a0\u3000']]: book.active.append(row)\nbook.save(path)",
                         path);
    ASSERT_EQ(import(), 1);
    EXPECT_EQ(storedRow(list, 1), "1|全角　空格客户");
}

// A text that a clerk could not type is refused in every kind of file, by its row, its title and the
// character; a tab becomes a blank, as a paste makes it.
TEST_F(ExcelImport, aTextWithAControlOrDirectionCharacterImportsNothing)
{
    useColumns(R"json(
        {"name": "code", "type": "char(6)", "title": "编号", "width": 300},
        {"name": "name", "type": "char(20)", "title": "名称", "width": 300})json");
    // A workbook's XML cannot hold most control characters, so they stand there as "_x0001_".
    const QString writers[] = {
        "book = xlwt.Workbook()\nsheet = book.add_sheet('a')\nfor r, row in enumerate(rows):\n"
        "    for c, value in enumerate(row): sheet.write(r, c, value)\nbook.save(path)",
        "import re\nbook = openpyxl.Workbook()\n"
        "escaped = lambda v: re.sub('[\\x00-\\x08\\x0b\\x0c\\x0e-\\x1f]', lambda m: '_x%04X_' % "
        "ord(m.group()), v) if isinstance(v, str) else v\n"
        "for row in rows: book.active.append([escaped(v) for v in row])\nbook.save(path)",
        "import csv\nwith open(path, 'w', encoding='utf-8', newline='') as f: csv.writer(f).writerows(rows)",
    };
    // Builds a Python literal that brings any text through the script unchanged. Plain ASCII
    // stays, apart from the quote and the backslash, which would end or alter the literal;
    // everything else becomes an escape of eight hex digits, so a tab is \U00000009. Going by code
    // points gives a character beyond 16 bits one escape and not two halves.
    const auto literal = [](const QString &text) {
        QString python = "'";
        for (const char32_t code : text.toUcs4()) {
            python += code >= 0x20 && code < 0x7f && code != '\\' && code != '\''
                          ? QString(QChar(code))
                          : QString("\\U%1").arg(uint(code), 8, 16, QChar(u'0'));
        }
        return python + "'";
    };
    for (const QString &writer : writers) {
        SCOPED_TRACE(qPrintable(writer));
        for (const hostile::StrayCase &stray : hostile::strayCases()) {
            SCOPED_TRACE(hostile::label(stray.text));
            spreadsheets::python(
                "rows = [['编号', '名称'], [1, '甲'], [2, " + literal(stray.text) + "]]\n" + writer, path);
            // Each case has either a refusal, which names the character, or the form in which its
            // text is stored.
            if (!stray.refusal.isEmpty()) {
                EXPECT_EQ(import(), -1);
                EXPECT_THAT(dialogs.takeTexts(),
                            ElementsAre("第 3 行“名称”含有" + stray.refusal + "，没有导入任何数据"));
                EXPECT_EQ(list.rowCount(), 0);
                continue;
            }
            ASSERT_EQ(import(), 1);
            EXPECT_EQ(storedRow(list, 2), "2|" + stray.stored);
            list.clear();
        }
    }
}

// While a workbook is read, which its reader does in a child process, the progress window paints.
TEST_F(ExcelImport, theProgressWindowPaintsWhileTheWorkbookIsRead)
{
    // Filters the events of the whole application, since the progress window is created within the
    // import and the test has no earlier hold on it. It notes whether that window was ever painted
    // at a moment when a child process existed.
    class PaintWatch : public QObject
    {
    public:
        PaintWatch() { qApp->installEventFilter(this); }
        ~PaintWatch() override { qApp->removeEventFilter(this); }
        bool whileTheChildReads = false;

    private:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // Once true the flag stays true, so later paints, after the child has ended, do not
            // undo it.
            if (event->type() == QEvent::Paint && qobject_cast<pub_w_process *>(watched))
                whileTheChildReads = whileTheChildReads || hasChildProcess();
            // Lets every event go on to its receiver; the filter only looks.
            return false;
        }
    };
    files::Table sheet{{{"code", "编号"}}, {}};
    for (int row = 1; row <= 200; ++row)
        sheet.rows << ValueList{QString::number(row)};
    ASSERT_TRUE(files::writeTable(path, sheet, files::Format::Xlsx));
    // A child left over from writing the file would make any paint count as one during the
    // reading.
    ASSERT_FALSE(hasChildProcess());
    const PaintWatch watch;
    const int before = list.rowCount();
    EXPECT_EQ(import(), 1);
    EXPECT_EQ(list.rowCount(), before + 200);
    EXPECT_TRUE(watch.whileTheChildReads);
}

// Titles that are not found may have been read in the wrong encoding or split at the wrong separator: the
// message names both sides' titles, the encoding taken and a separator that the first line shows.
TEST_F(ExcelImport, titlesNotFoundAreToldWithTheEncodingAndTheSeparatorOfTheFile)
{
    const QString mismatch = "Excel中的列标题必须与软件中的列名相同，请修改EXCEL列标题再导入\n\n"
                             "软件中的列（文件中没有找到）：“编号”、“名称”、“单价”、“日期”、“单位”、“口令”\n"
                             "文件中的标题（软件中没有）：%1\n\n";
    const QString otherEncoding = "文件按 GB18030 编码读取。如果它是用其他编码（如 UTF-8 或 Big5）保存的，"
                                  "文字会读错，请另存为 UTF-8 编码后再导入。";
    const QByteArray big5 = encodings::encode(u"編號,名稱\n1,墊片\n", encodings::Encoding::Big5);
    // UTF-8 but for one byte, after which the whole reads as GB18030.
    const QByteArray stray = "编号,名称\n1,垫片\xE9x\n";
    // Works out the garbled titles by decoding the file's bytes as GB18030, the way the import is
    // expected to read them, so the test needs no garbled text of its own. The first line is split
    // at commas and each title put in quotes.
    const auto titlesAsRead = [](const QByteArray &bytes) {
        const QString text = *encodings::decode(bytes, encodings::Encoding::Gb18030);
        return "“" + text.section('\n', 0, 0).split(',').join("”、“") + "”";
    };
    // The first file is good UTF-8, but split at commas its title line is the single title
    // “编号;名称”, so the message points to the separator. The other two split well and fail on the
    // encoding.
    const std::pair<QByteArray, QString> cases[] = {
        {"编号;名称\n1;垫片\n",
         mismatch.arg("“编号;名称”") +
             "文件第一行的各项用“;”分隔，而软件按逗号“,”分隔读取。请用电子表格程序另存为逗号分隔的 csv "
             "文件后再导入。\n\n文件按 UTF-8 编码读取。"},
        {big5, mismatch.arg(titlesAsRead(big5)) + otherEncoding},
        {stray, mismatch.arg(titlesAsRead(stray)) + otherEncoding},
    };
    for (const auto &[content, message] : cases) {
        ASSERT_TRUE(paths::writeFile(path, content));
        EXPECT_EQ(import(), -1);
        EXPECT_THAT(dialogs.takeTexts(), ElementsAre(message));
    }
    EXPECT_EQ(list.rowCount(), 1);
}

TEST_F(ExcelImport, aFileOfNoUseIsReportedAndChangesNothing)
{
    const QString mismatch = "Excel中的列标题必须与软件中的列名相同，请修改EXCEL列标题再导入";
    // A file with titles but no rows gets the short message alone. The blank within “编 号” is not
    // trimmed, so that title finds no column. The third begins with the signature of a zip
    // archive, as an xlsx does, and breaks off. Titles that differ only in outer blanks count as
    // the same and clash. 30 February is refused, not moved into March, and 21 characters are one
    // more than the name holds.
    const std::pair<QByteArray, QString> cases[] = {
        {"编号,名称\n", mismatch},
        {"编 号,备注\n1,2\n",
         mismatch + "\n\n软件中的列（文件中没有找到）：“编号”、“名称”、“单价”、“日期”、“单位”、“口令”\n"
                    "文件中的标题（软件中没有）：“编 号”、“备注”\n\n文件按 UTF-8 编码读取。"},
        {"PK\3\4cut off", "无法导入文件 " + path + "\n文件已损坏或不完整"},
        {"名称, 编号 ,编号\n垫片,1,2\n",
         "Excel中有 2 列的标题都是“编号”，无法确定导入哪一列，请修改EXCEL列标题再导入"},
        {"编号,日期\n1,2024-02-30\n", "第 2 行“日期”的“2024-02-30”不是有效的日期或时间，没有导入任何数据"},
        {"编号,名称\n1,垫片\n2," + QString(21, 'x').toUtf8(),
         "第 3 行“名称”的内容太长（最多 20 个字符），没有导入任何数据"},
    };
    for (const auto &[content, message] : cases) {
        ASSERT_TRUE(paths::writeFile(path, content));
        EXPECT_EQ(import(), -1);
        EXPECT_THAT(dialogs.takeTexts(), ElementsAre(message));
    }
    // A workbook can hold far longer texts than a column: the column refuses, not the file.
    spreadsheets::python("book = xlwt.Workbook()\nsheet = book.add_sheet('a')\n"
                         "for c, value in enumerate(['编号', '名称']): sheet.write(0, c, value)\n"
                         "sheet.write(1, 1, '长' * 20000)\nbook.save(path)",
                         path);
    EXPECT_EQ(import(), -1);
    EXPECT_THAT(dialogs.takeTexts(),
                ElementsAre("第 2 行“名称”的内容太长（最多 20 个字符），没有导入任何数据"));

    // A cancelled file dialog and a missing list both end in -1, like a refusal.
    dialogs.cancelFile();
    EXPECT_EQ(f_sc_xls2dw(&list), -1);
    EXPECT_EQ(f_sc_xls2dw(nullptr), -1);
    EXPECT_EQ(list.rowCount(), 1);
}

} // namespace
