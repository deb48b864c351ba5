/*
 * Runs the export window against a real account set and compares the files it writes with the rows
 * in the database. The fixture connects to a fresh set and makes a temporary folder the program's
 * path, where the export puts its files. Tests change rows with run(), work the window through
 * inWindow(), then look at the files, the tables and the dialogs' texts. Rows are also deleted and
 * read back from the files, which shows nulls and empty texts to survive the way there and back.
 */
#include "platform/core/encodings.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/data_view.h"
#include "quillon/trees/ou_tvdw.h"
#include "support/login_test.h"
#include "support/outcomes.h"
#include "tabrel/account_sets/catalogue_files.h"
#include "tabrel/account_sets/w_bill_export.h"
#include "tabrel/startup/f_regedit_odbc.h"

#include <QFile>

using namespace widgets;

namespace {

class CatalogueExport : public LoginTest
{
protected:
    CatalogueExport()
    {
        // The export writes below this path, and the tests read the files from the same folder.
        // The role is the one that the grants inserted below belong to.
        context().gs_path = folder.path();
        context().gs_roleid = "0000";
        EXPECT_TRUE(connectToDatabase(central.addAccountSet()));
    }

    // Commits as well, so that the change is stored before a window or another statement reads it.
    // A failed assertion leaves only this function, and the test goes on.
    static void run(const QString &sql)
    {
        ASSERT_TRUE(sqlca().execute(sql) && isStored(sqlca().commit())) << sqlca().error().text.toStdString();
    }

    // Armed before the window opens, because opening a modal window returns only when it has
    // closed. The action must therefore close it.
    static void inWindow(std::function<void(w_bill_export &)> action)
    {
        inNextModal<w_bill_export>(std::move(action));
        windows::open("w_bill_export");
    }

    // The server promises no order without "order by", so the rows are sorted here. The texts
    // decide only the order; the tests compare the values themselves.
    static QList<ValueList> rowsOf(const QString &table)
    {
        auto rows = sqlca().selectAll("select * from " + table).value();
        std::ranges::sort(rows, {}, [](const ValueList &row) {
            QStringList texts;
            for (const Value &value : row)
                texts << value.toText();
            return texts.join('|');
        });
        return rows;
    }
};

TEST_F(CatalogueExport, theFilesGiveBackEveryRowWithItsNullsAndEmptyTexts)
{
    // Puts a null text and a time among the exported values, so that both have to come back.
    run("update pub_t_func set micohelp = null where funcid = 207000");
    run("update pub_t_userfunc set operdate = '2024-05-06 07:08:09' where funcid = 207000");
    // Read before the export, since the tables are emptied further down.
    QList<QList<ValueList>> exported;
    for (const auto &table : catalogue_files::catalogue())
        exported << rowsOf(table.table);
    inWindow([](w_bill_export &window) {
        screenshot(&window, "bill_export");
        clickButton(&window, "导出菜单");
        window.close();
    });
    QStringList messages;
    for (const auto &table : catalogue_files::catalogue())
        messages << "导出文件" + table.table + "成功";
    EXPECT_EQ(dialogs.texts(), messages << "完成");

    const QByteArray func = paths::readFile(folder.path("pub_t_func.txt")).value();
    EXPECT_TRUE(func.startsWith("\xFF\xFE"));
    // The last line ends in "\r\n" as UTF-16LE. The length is given because the text contains zero
    // bytes.
    EXPECT_TRUE(func.endsWith(QByteArray("\r\0\n\0", 4)));
    for (qsizetype i = 0; i < catalogue_files::catalogue().size(); ++i) {
        const auto &table = catalogue_files::catalogue()[i];
        // Each table is emptied first, so that what is compared can only have come from its file.
        run("delete from " + table.table);
        EXPECT_EQ(catalogue_files::insertRows(sqlca(), table, folder.path(table.file)), exported[i].size());
        EXPECT_EQ(rowsOf(table.table), exported[i]) << table.table.toStdString();
    }
    // An empty text and a null in the same row show that the file keeps the two apart.
    EXPECT_EQ(sqlca().selectRow("select count(*) from pub_t_func where runpara = '' and micohelp is null")[0],
              Value(1));
}

// The program folder's files are written again at every install, but not over an export.
TEST_F(CatalogueExport, anExportOutlivesTheNextInstall)
{
    const QString schema = sqlca().connectOptions()->database;
    // Writes the files as an install does, and gives the names of those it left as they were.
    const auto install = [&] {
        QStringList kept;
        EXPECT_EQ(catalogue_files::writeUpgradeFiles(sqlca(), schema, folder.path(), &kept), QString());
        return kept;
    };
    EXPECT_EQ(install(), QStringList());
    const QByteArray installed = paths::readFile(folder.path("pub_t_func.txt")).value();
    run("update pub_t_func set funcname = '导出后的名字' where funcid = 207000");
    inWindow([](w_bill_export &window) {
        clickButton(&window, "导出菜单");
        window.close();
    });
    dialogs.takeTexts();
    const QByteArray exported = paths::readFile(folder.path("pub_t_func.txt")).value();
    // Were the two files equal, the next check could not tell a kept export from a file written
    // again.
    ASSERT_NE(exported, installed);

    EXPECT_EQ(install(), (QStringList{"pub_t_func.txt"}));
    EXPECT_EQ(paths::readFile(folder.path("pub_t_func.txt")), exported);
    // With the export gone, the install writes the file from the set. The set has the changed name
    // by now, so the bytes equal the export's.
    ASSERT_TRUE(QFile::remove(folder.path("pub_t_func.txt")));
    EXPECT_EQ(install(), QStringList());
    EXPECT_EQ(paths::readFile(folder.path("pub_t_func.txt")), exported) << "from the set, as it now is";
}

// As an earlier release wrote them: an empty field for every null.
TEST_F(CatalogueExport, emptyFieldsOfNumbersAndTimesAreReadAsNull)
{
    const auto &grants = catalogue_files::catalogueTable("pub_t_userfunc");
    // Five fields, the last three empty; operdate is one of these.
    const QString line = "0000\t207000\t\t\t\r\n";
    ASSERT_TRUE(paths::writeFile(folder.path("old.txt"),
                                 "\xFF\xFE" + encodings::encode(line, encodings::Encoding::Utf16Le)));
    run("delete from pub_t_userfunc");
    EXPECT_EQ(catalogue_files::insertRows(sqlca(), grants, folder.path("old.txt")), 1)
        << sqlca().error().text.toStdString();
    EXPECT_EQ(sqlca().selectRow("select count(*) from pub_t_userfunc where operdate is null")[0], Value(1));
}

TEST_F(CatalogueExport, aValueThatTheFormCannotCarryLeavesTheFileAsItWas)
{
    QFile old(folder.path("pub_t_funcmeth.txt"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    // A tab parts the fields in the file, so a value that contains one cannot be written.
    run("update pub_t_funcmeth set hint = '新增\t一行' where funcid = 103001 and methid = 'A'");
    inWindow([](w_bill_export &window) {
        clickButton(&window, "导出菜单");
        window.close();
    });
    // The second message of six: the failure names the table, column and row, and the export goes
    // on with the other tables.
    EXPECT_EQ(dialogs.texts()[1],
              "导出文件pub_t_funcmeth失败\npub_t_funcmeth 的 hint 含有制表符或换行符：103001");
    EXPECT_EQ(dialogs.texts().size(), 6);
    // The failed export has not even emptied the old file.
    EXPECT_EQ(paths::readFile(folder.path("pub_t_funcmeth.txt")), QByteArray("old"));
}

TEST_F(CatalogueExport, theTreeListsTheRolesDocumentFunctionsAndTheHiddenResetUsesTheChosenOne)
{
    run("insert into pub_t_groupfunc (moduleid, modulename, upid) values (201, '票据模板', 0), (150, "
        "'空模块', 0)");
    // Only 201001 meets both conditions: 201002 is granted but has another `system`, and 150001
    // has the right one but no grant. Module 150 is then left without functions and must not
    // appear.
    run("insert into pub_t_func (funcid, funcname, upid, `system`) values (201001, '送货单', 201, '11'),"
        " (201002, '其他系统', 201, '01'), (150001, '未授权', 150, '11')");
    run("insert into pub_t_userfunc (usergh, funcid) values ('0000', 201001), ('0000', 201002)");
    run("insert into columnset_tbl (bill_xh, col_en) values (201001, 'a'), (201001, 'b'), (10, 'c')");
    inWindow([this](w_bill_export &window) {
        ou_tvdw &tree = *window.tv_1;
        const int root = tree.firstChild(0);
        ASSERT_EQ(tree.childItems(root).size(), 1);
        const int module = tree.childItems(root)[0];
        EXPECT_EQ(tree.item(module)->label, "票据模板");
        tree.expandItem(module);
        ASSERT_EQ(tree.childItems(module).size(), 1);
        const int function = tree.childItems(module)[0];
        tree.selectItem(function);
        screenshot(&window, "bill_export_tree");
        // Going back to the module must not change the choice: the row below still names 201001.
        tree.selectItem(module);
        EXPECT_EQ(window.dw_dele->item(1, "bill_xh"), Value(201001));
        EXPECT_FALSE(window.cb_2->isVisible());
        dialogs.answer(dialogs::Answer::No);
        // clickButton() takes only visible buttons, so the handler of the hidden one is called
        // directly. Each answer is given beforehand, as the question blocks.
        window.cb_2->onClicked();
        dialogs.answer(dialogs::Answer::Yes);
        window.cb_2->onClicked();
        window.close();
    });
    // No ends after the question; Yes brings the question and then the report, which makes three
    // texts.
    EXPECT_EQ(dialogs.texts(),
              (QStringList{"该票据原先设置好的格式将被删除，是否继续？",
                           "该票据原先设置好的格式将被删除，是否继续？", "该票据原先的格式已被删除！"}));
    // Both rows of 201001 are gone, while the row of 10, which was not chosen, is still there.
    EXPECT_EQ(
        sqlca().selectRow("select group_concat(bill_xh) from columnset_tbl where bill_xh in (10, 201001)")[0],
        Value("10"));
}

} // namespace
