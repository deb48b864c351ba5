#include "quillon/transfer/f_pbtoexcel.h"
#include "quillon/transfer/u_save_txt.h"
#include "quillon/transfer/uf_save_dw_as_excel.h"

#include "platform/core/clock.h"
#include "support/goods_list.h"
#include "support/printers.h"
#include "support/program_folder.h"
#include "support/scripted.h"
#include "support/spreadsheets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

class TransferExport : public testing::Test
{
protected:
    TransferExport() { list.setDefinition(goodsList()); }

    QStringList saveAs(const QString &name)
    {
        dialogs.pickFile(folder.path(name));
        u_save_txt(list, "产品");
        return dialogs.takeTexts();
    }
    QString contentOf(const QString &name) { return paths::readFile(folder.path(name)).value_or("none"); }

    TempProgramFolder folder;
    ScriptedDialogs dialogs;
    ScriptedDesktop desktop;
    RowStore list;
};

TEST_F(TransferExport, aWorkbookHoldsWhatTheListShows)
{
    list.modify("code").x = 9000;
    for (const QString name : {"a.xls", "a.XLSX"}) {
        ASSERT_EQ(uf_save_dw_as_excel(list, folder.path(name)), 1);
        EXPECT_THAT(spreadsheets::rowsOf(folder.path(name)),
                    ElementsAre("' 名称 '|'单价'|'日期'|'单位'|'两倍'|'口令'|'编号'",
                                "'螺丝'|12.5|2024-01-05 00:00:00|'盒'|\"it's 25\"|'******'|'007'"));
        EXPECT_EQ(contentOf(name).startsWith("PK"), name == "a.XLSX");
    }
    EXPECT_EQ(uf_save_dw_as_excel(list, folder.path("missing/a.xls")), -1);

    // A name that the list's export does not write itself still gets what the name says.
    ASSERT_EQ(uf_save_dw_as_excel(list, folder.path("a.html")), 1);
    EXPECT_TRUE(contentOf("a.html").contains("> 名称 </th>"));
}

TEST_F(TransferExport, theReportIsFormattedAndHandedToTheDesktop)
{
    ASSERT_EQ(f_pbtoexcel(list, "产品表"), 1);
    ASSERT_EQ(desktop.opened.size(), 1);
    const QString path = desktop.opened.first().toLocalFile();
    EXPECT_THAT(
        spreadsheets::python(R"py(
s = openpyxl.load_workbook(path).active
print(s['A1'].value, s['A1'].font.size, s.merged_cells, int(s.column_dimensions['B'].width))
print(s['A2'].value, s['A2'].font.b, s['A3'].font.b, s['A3'].alignment.horizontal, s['A3'].border.left.style)
print(repr(s['A3'].value), s['A3'].number_format, repr(s['C3'].value), s['E3'].value, s['F3'].value))py",
                             path),
        ElementsAre("产品表 24.0 A1:H1 20", "编号 True False center thin", "'007' @ 12.5 盒 it's 25"));
    QFile::remove(path);

    desktop.succeeds = false;
    EXPECT_EQ(f_pbtoexcel(list, "产品表"), 0);
    EXPECT_THAT(dialogs.texts(), ElementsAre("OLE无法连接!错误号：-2"));
}

TEST_F(TransferExport, saveAsChoosesTheFormatByTheEnding)
{
    wallclock::freeze(QDate(2024, 1, 5).startOfDay());
    const auto thaw = qScopeGuard([] { wallclock::freeze({}); });
    for (const auto &[name, part] : {std::pair{"a.txt", "1\t007\t螺丝"}, {"a.html", ">price</th>"}}) {
        EXPECT_THAT(saveAs(name), ElementsAre("文件保存成功"));
        EXPECT_TRUE(contentOf(name).contains(part)) << name;
    }
    EXPECT_FALSE(contentOf("a.txt").contains("price"));
    EXPECT_EQ(dialogs.fileRequests.first().path, "产品20240105");

    // A failure names the file and its cause. The suffix is what follows the last dot, in its own case.
    for (const QString name : {"a.XLS", "q.bxls", "q.bhtml"}) {
        EXPECT_THAT(saveAs(name),
                    ElementsAre("文件未保存成功：" + folder.path(name) + "\n不能保存为这种文件"));
        EXPECT_EQ(contentOf(name), "none");
    }
    EXPECT_THAT(saveAs("missing/a.txt"),
                ElementsAre("文件未保存成功：" + folder.path("missing/a.txt") + "\n文件夹不存在"));
}

TEST_F(TransferExport, saveAsAsksBeforeOverwriting)
{
    ASSERT_TRUE(paths::writeFile(folder.path("a.xls"), "old"));
    dialogs.answer(dialogs::Answer::Cancel);
    EXPECT_THAT(saveAs("a.xls"), ElementsAre("是否覆盖此文件: a.xls", "文件未保存成功"));
    EXPECT_EQ(contentOf("a.xls"), "old");

    dialogs.answer(dialogs::Answer::Ok);
    EXPECT_THAT(saveAs("a.xls"), ElementsAre("是否覆盖此文件: a.xls", "成功覆盖文件 a.xls"));
    EXPECT_EQ(spreadsheets::rowsOf(folder.path("a.xls")).size(), 2);
    // A link that leads nowhere is asked about too, and is not written through.
    ASSERT_TRUE(QFile::link(folder.path("别处/b.txt"), folder.path("b.txt")));
    ASSERT_TRUE(QDir(folder.path()).mkdir("别处"));
    dialogs.answer(dialogs::Answer::Cancel);
    EXPECT_THAT(saveAs("b.txt"), ElementsAre("是否覆盖此文件: b.txt", "文件未保存成功"));
    EXPECT_FALSE(QFileInfo::exists(folder.path("别处/b.txt")));
}

} // namespace
