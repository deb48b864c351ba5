/*
 * Drives a dw_keysearch list through its output: storing and applying a column layout, reading
 * paper settings, preparing and printing, and exporting to files. The fixture hands the list two
 * row stores, one for layouts and one for papers, and the tests compare the list, the database,
 * scripted dialogs and files in the program folder. Scripted answers and the frozen clock must be
 * set before the call that uses them.
 */
#include "platform/core/clock.h"
#include "platform/core/ini.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/lists/list_fixture.h"
#include "support/pdf.h"
#include "support/scripted_printer.h"
#include "support/spreadsheets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr ColorCode red = colors::rgb(255, 0, 0);

class ListOutput : public ListFixture<dw_keysearch>
{
protected:
    // Members are built before this body runs, so the list receives finished stores.
    ListOutput() { list->of_setdatastore(&layouts, &papers); }
    // Clears the frozen time, so that a moment set by one test does not carry into the next.
    ~ListOutput() override { wallclock::freeze({}); }

    void useForm()
    {
        // Replaces the basket's definition with four loose objects, two of them visible texts. No
        // column with a heading is left, which the last export test relies on.
        list->setDefinition(views::definition(R"({"style": "freeform", "objects": [
            {"name": "a", "text": "甲", "x": 170, "y": 171, "width": 17, "border": "box"},
            {"name": "upper_je", "text": "乙", "color": 255},
            {"name": "r_select", "kind": "rectangle"},
            {"name": "hidden", "text": "丙", "visible": false}]})"));
    }
    QStringList exportTo(const QString &name)
    {
        // The file name must be queued before the export asks for it. Taking the texts empties the
        // box's record, so a later call gets back just its own messages.
        dialogs.pickFile(folder.path(name));
        list->ue_export();
        return dialogs.takeTexts();
    }
    // A file that cannot be read gives "none", which the tests use as the sign that it does not
    // exist.
    QByteArray content(const QString &name) { return paths::readFile(folder.path(name)).value_or("none"); }

    RowStore layouts{"d_column_set", &sqlca()};
    RowStore papers{"d_bill_info", &sqlca()};
};

TEST_F(ListOutput, CapturesTheLayoutFirstAndAppliesItLater)
{
    useForm();
    // Nothing is stored for 7 yet, so this call writes the present layout. The call after the
    // update finds rows and applies them instead.
    list->ue_loadsetting(7);
    EXPECT_EQ(list->of_getvisibleobject(), (QStringList{"a", "upper_je"}));
    // Stored measures are the list's divided by 1.7: 170 gives 100, 171 gives 100.6 and is kept as
    // 101, and 17 gives 10.
    EXPECT_EQ(rows("select col_x, col_y, col_w from columnset_tbl where bill_xh = 7 and col_en = 'a'"),
              (QList<ValueList>{{100, 101, 10}}));
    EXPECT_EQ(value("select col_en from columnset_tbl where bill_xh = 7 and print_flag = 0"), "upper_je");

    // Swapping the flags moves 0 from upper_je to a. The null width must leave the object's own
    // width alone, and the doubled quote puts an apostrophe into the font name.
    run("update columnset_tbl set col_x = 3, col_w = null, col_fontheight = -20, col_font = 'O''Face', "
        "print_flag = 1 - print_flag where bill_xh = 7");
    // Names an object that the list does not have; loading must pass over it.
    run("insert into columnset_tbl (bill_xh, col_en) values (7, 'gone')");
    list->ue_loadsetting(7);
    const Element applied = *list->object("a");
    // 3 times 1.7 is 5.1, applied as 6. The width stays 17 because its stored value is null.
    EXPECT_EQ(QList({applied.x, applied.width, applied.font.height.value}), QList({6, 17, -20}));
    EXPECT_EQ(applied.font.face, "O'Face");
    EXPECT_EQ(applied.color.value, red);
    // The update wrote -20 to both rows, yet upper_je ends at -9 where a takes the -20.
    EXPECT_EQ(list->object("upper_je")->font.height.value, -9);

    // An object whose flag is 0 is hidden for the print and comes back afterwards; on screen it is
    // shown in red.
    list->ue_preprint();
    EXPECT_FALSE(list->object("a")->visible);
    EXPECT_TRUE(list->object("upper_je")->visible);
    list->ue_afterprint();
    EXPECT_EQ(list->ue_getvisibleobj(7), 1);
    EXPECT_EQ(list->of_getvisibleobject().size(), 2);
    // Storing again replaces the rows, so 'gone' has disappeared. The trip is not exact: the
    // stored 3 was applied as 6, and 6 divided by 1.7 is 3.5, kept as 4.
    EXPECT_EQ(rows("select col_x from columnset_tbl where bill_xh = 7"), (QList<ValueList>{{4}, {4}}));
}

TEST_F(ListOutput, AFailedReadWritesNoLayout)
{
    useForm();
    // A condition on an unknown column makes the read fail. A failure must not pass for an empty
    // layout, or loading would store the present one.
    layouts.setSelect(layouts.select().replace("where", "where missing = 1 and"));
    list->ue_loadsetting(7);
    EXPECT_EQ(list->ue_getvisibleobj(7), -1);
    EXPECT_EQ(value("select count(*) from columnset_tbl where bill_xh = 7"), 0);
}

TEST_F(ListOutput, LoadsThePaperOfAKind)
{
    run("insert into bill_info (bill_xh, page_size, page_in, page_left, page_up, page_w, page_h) "
        "values (1, 256, 2, 15, -20, 241, 140), (2, 0, null, 1, 2, 0, 0)");
    // Both variables live outside the lambda, so a kind without a row shows by leaving their
    // earlier values in place.
    int left = 8, up = 9;
    const auto load = [&](int kind) {
        list->ue_loadprinter(left, up, kind);
        const PrintSettings &print = list->definition().print;
        return QList<int>{left, up, int(print.orientation), int(print.customWidth), int(print.customLength)};
    };
    // Kind 3 has no row and must be loaded first, while the definition's print settings are still
    // zero.
    EXPECT_EQ(load(3), QList({8, 9, 0, 0, 0}));
    EXPECT_EQ(load(1), QList({15, -20, 2, 241, 140}));
    // Every value differs from what kind 1 left behind: the null orientation becomes 1, and the
    // zero sizes become 280 by 290.
    EXPECT_EQ(load(2), QList({1, 2, 1, 280, 290}));
    EXPECT_EQ(papers.retrieve({2}).countOrFailure(), 1);
}

TEST_F(ListOutput, PreparingToPrintRemovesColoursAfterThePreview)
{
    QList<ColorCode> previewed;
    // Notes the colour at the moment of the preview, which shows whether colours were removed
    // before or after it.
    events::add(&window, "ue_printpreview", [&] { previewed << list->object("amount")->color; });
    const ColorCode blue = list->object("amount")->color;
    list->modify("id").border = Border::Box;
    ini::write("config.ini", "boot", "print_color", "yes");
    EXPECT_TRUE(list->of_prn_pre());
    // The setting is compared with its case: the second preview still sees blue after "yes", and
    // amount turns black only after "YES".
    ini::write("config.ini", "boot", "print_color", "YES");
    EXPECT_TRUE(list->of_prn_pre());
    EXPECT_EQ(list->object("amount")->color.value, colors::black);
    EXPECT_EQ(list->object("amount")->border, Border::None);
    // Preparing to print leaves this box border in place; ue_setcolorborder is what takes it off.
    EXPECT_EQ(list->object("id")->border, Border::Box);
    EXPECT_EQ(windows::find("pub_w_process"), nullptr);
    list->ue_setcolorborder();
    EXPECT_EQ(list->object("id")->border, Border::None);

    // An empty list is refused before the preview, so the record stays at two colours.
    list->clear();
    EXPECT_FALSE(list->of_prn_pre());
    EXPECT_EQ(previewed, QList({blue, blue}));
}

TEST_F(ListOutput, PrintsOnceTheSetUpIsConfirmed)
{
    ScriptedPrinter printer;
    printer.setUpAnswer = false;
    list->ue_print();
    printer.setUpAnswer = true;
    events::trigger(list, "ue_print");
    list->clear();
    list->ue_print();
    // The set-up was asked for twice, once refused and once confirmed. The third call, on an empty
    // list, does not get as far as asking.
    EXPECT_EQ(printer.setUpCount, 2);
    ASSERT_EQ(printer.jobs.size(), 1);
    const pdf::Page page = pdf::read(printer.jobs[0].file).value(0);
    EXPECT_TRUE(page.has("名称") && page.has("O'Neil")) << page.text().toStdString();
}

TEST_F(ListOutput, ExportsByTheEndingOfTheName)
{
    wallclock::freeze(QDateTime({2024, 1, 5}, {19, 30, 15}));
    ini::write("config.ini", "boot", "direct_export", "/elsewhere");
    EXPECT_EQ(exportTo("a.TXT"), QStringList{"导出文件成功\n" + folder.path("a.TXT")});
    // The proposal carries the frozen time, 2024-01-05 19:30:15, as 20240105193015, and its .xls
    // ending does not depend on the name typed afterwards.
    EXPECT_EQ(dialogs.fileRequests.last().path, folder.path("export/d_test_basket20240105193015.xls"));
    EXPECT_TRUE(QFile::exists(folder.path("export")));
    // The text is UTF-16 with its byte order mark: two bytes for the mark and two each for "1",
    // tab and "A" make 8. The length is given because the literal holds zero bytes, and the
    // literal is split because "\xfe1" would be read as one escape.
    EXPECT_TRUE(content("a.TXT").startsWith(QByteArray("\xff\xfe"
                                                       "1\0\t\0A\0",
                                                       8)));

    EXPECT_EQ(exportTo("a.xls"), QStringList{"导出文件成功\n" + folder.path("a.xls")});
    // One heading row and the three basket rows.
    EXPECT_EQ(spreadsheets::rowsOf(folder.path("a.xls")).size(), 4);
    list->clear();
    list->ue_export();
    // With no rows the export ends before a file is asked for.
    EXPECT_EQ(dialogs.fileRequests.size(), 2);
}

// The setting's folder is proposed only where it lies in the program folder, links followed; elsewhere
// nothing is made, and the program's own export folder is proposed. The proposed name is never hidden and
// ends in its format's suffix.
TEST_F(ListOutput, TheExportFolderLiesInTheProgramFolderAndTheNameIsAFile)
{
    wallclock::freeze(QDateTime({2024, 1, 5}, {19, 30, 15}));
    ASSERT_TRUE(QDir(folder.path()).mkdir("inside"));
    // The path inside/away/beyond looks as if it lay in the program folder, but this link leads
    // out to the temporary folder.
    ASSERT_TRUE(QFile::link(QDir::tempPath(), folder.path("inside/away")));
    const QString program = QDir(folder.path()).absolutePath();
    // The setting that adds "-evil" begins with the program folder's path as text without lying
    // inside it, so comparing beginnings alone would accept it.
    const struct {
        QString setting;
        QString proposed; // the folder, within the program folder
        QString notMade;
    } cases[] = {
        {"out", "out", {}},
        {program + "/inside/deeper", "inside/deeper", {}},
        {program + "/../escaped", "export", QFileInfo(program + "/../escaped").absoluteFilePath()},
        {program + "-evil", "export", program + "-evil"},
        {"inside/away/beyond", "export", QDir::tempPath() + "/beyond"},
        {"/elsewhere", "export", "/elsewhere"},
    };
    for (const auto &[setting, proposed, notMade] : cases) {
        SCOPED_TRACE(setting.toStdString());
        ini::write("config.ini", "boot", "direct_export", setting);
        dialogs.cancelFile();
        list->ue_export();
        EXPECT_EQ(dialogs.fileRequests.last().path,
                  folder.path(proposed + "/d_test_basket20240105193015.xls"));
        if (!notMade.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(notMade));
        }
    }
    // Put into a name unchanged, these tags could climb to a parent folder, hide the file or add a
    // folder level.
    for (const QString tag : {"..", "../..", " .x", "a/b"}) {
        SCOPED_TRACE(tag.toStdString());
        list->tag = tag;
        dialogs.cancelFile();
        list->ue_export();
        const QString name = QFileInfo(dialogs.fileRequests.last().path).fileName();
        EXPECT_FALSE(name.startsWith('.')) << name.toStdString();
        EXPECT_TRUE(name.endsWith("20240105193015.xls")) << name.toStdString();
    }
}

// Both the workbook and the text road name the file and the cause that the write met.
TEST_F(ListOutput, AFailedExportNamesTheFileAndWhy)
{
    // The long name has only 94 characters, but each 长 takes three bytes in UTF-8: 270 and 4 for
    // the suffix make 274, over the usual limit of 255 bytes.
    const std::pair<QString, QString> cases[] = {
        {"missing/a.xml", "文件夹不存在"},
        {QString(90, u'长') + ".xls", "文件名太长"},
    };
    for (const auto &[name, cause] : cases)
        EXPECT_EQ(exportTo(name), QStringList{"导出文件失败：" + folder.path(name) + '\n' + cause});
}

TEST_F(ListOutput, AnHtmlExportIsNeverLost)
{
    ASSERT_TRUE(paths::writeFile(folder.path("a.xls"), "old"));
    // Answering No keeps the existing workbook and leaves the export in a.htm; answering Yes moves
    // the same bytes to a.xls and removes a.htm. The question itself may be among the texts, hence
    // last().
    dialogs.answer(dialogs::Answer::No);
    EXPECT_EQ(exportTo("a.htm").last(), "导出文件成功\n" + folder.path("a.htm"));
    const QByteArray html = content("a.htm");
    EXPECT_NE(html, "none");
    EXPECT_EQ(content("a.xls"), "old");

    dialogs.answer(dialogs::Answer::Yes);
    EXPECT_EQ(exportTo("a.htm").last(), "导出文件成功\n" + folder.path("a.xls"));
    EXPECT_EQ(content("a.xls"), html);
    EXPECT_EQ(content("a.htm"), "none");
}

// The file written is the one typed, whose suffix gives the format; where an HTML table becomes a workbook
// of the same name, the box names that. A link that leads nowhere is asked about as a file would be.
TEST_F(ListOutput, AnExportIsWrittenUnderTheNameTypedAndTheBoxNamesWhatItWrote)
{
    ASSERT_TRUE(QDir(folder.path()).mkpath("x"));
    // The link's target lies in a folder that does not exist. The last case checks that the folder
    // is still not there after the export.
    ASSERT_TRUE(QFile::link(folder.path("没有/悬空.xls"), folder.path("悬空.xls")));
    dialogs.answer(dialogs::Answer::No);
    // Six characters of UTF-16 take 12 bytes; the search stops at 11, without the zero that
    // follows the "e".
    const QByteArray html("<\0t\0a\0b\0l\0e", 11), workbook("\xd0\xcf\x11\xe0");
    const struct {
        QString typed;
        QStringList left;
        QStringList gone;
        QByteArray holds;
        QStringList toldFirst = {};
    } cases[] = {
        {"x\\y.csv", {"x\\y.csv"}, {"x/y.csv"}, "Apple"},
        {"report.htm", {"report.xls"}, {"report.htm"}, html},
        {"a.b.HTM", {"a.b.xls"}, {"a.b.HTM"}, html},
        {"q.bhtm", {"q.bhtm"}, {"q..xls", "q.xls"}, workbook},
        {"悬空.htm",
         {"悬空.htm"},
         {"没有"},
         html,
         {"悬空.xls 已存在,要替换它吗?", "未能生成 悬空.xls,导出的内容在 悬空.htm 中。"}},
    };
    // The cases show that a backslash stays part of the name even though a folder x exists, that
    // a.b.HTM loses just its last suffix whatever its case, and that q.bhtm is not HTML merely
    // because it ends in those letters.
    for (const auto &test : cases) {
        SCOPED_TRACE(qPrintable(test.typed));
        QStringList written;
        for (const QString &name : test.left)
            written << folder.path(name);
        EXPECT_EQ(exportTo(test.typed), test.toldFirst + QStringList{"导出文件成功\n" + written.join('\n')});
        EXPECT_TRUE(content(test.left.first()).contains(test.holds));
        for (const QString &name : test.gone)
            EXPECT_FALSE(QFileInfo::exists(folder.path(name))) << qPrintable(name);
    }
}

TEST_F(ListOutput, ExportsWhatIsShown)
{
    // Hiding id and removing the heading of price both drop a column. Moving amount to x = 0 puts
    // it first, and name is written as its displayed code, so Apple becomes AP.
    list->modify("id").visible = false;
    list->removeObject("price_t");
    list->modify("name").edit.displayColumn = "code";
    list->modify("amount").x = 0;
    list->of_export_wyswyg(folder.path("shown.xls"));
    EXPECT_EQ(spreadsheets::rowsOf(folder.path("shown.xls")).mid(0, 2),
              (QStringList{"'数量'|'名称'|'标签'", "'5'|'AP'|\"Apple's\""}));
    useForm();
    list->of_export_wyswyg(folder.path("empty.xls"));
    // The texts were not taken after the first export, so both messages are here, in order.
    EXPECT_EQ(dialogs.takeTexts(),
              (QStringList{"导出文件成功\n" + folder.path("shown.xls"),
                           "导出文件失败：" + folder.path("empty.xls") + "\n没有带标题的列可以导出"}));
    EXPECT_EQ(content("empty.xls"), "none");
}

} // namespace
