/*
 * Drives the catalogue windows as an administrator would, by clicks, typed keys and button
 * presses, and then reads the database tables back with SQL to see what was stored. A fixture
 * seeds one module with two alike functions, opens the manager on that module and gives the tests
 * compact text snapshots of the tables. An answer to a question is queued before the press that
 * raises it, and the texts told are collected afterwards and compared whole or in part. Failures
 * are staged with a refusing trigger, with changes written behind the open window, or with a
 * connection that is cut at the commit. Two further checks compare the lists kept in the code with
 * the database schema and with the numbers in the source tree.
 */
#include "platform/core/settings.h"
#include "platform/ui/unanswered_commit.h"
#include "quillon/admin/catalogue_tables.h"
#include "quillon/admin/w_menu_manager.h"
#include "quillon/admin/w_menu_setvis.h"
#include "quillon/frame/fixed_functions.h"
#include "quillon/frame/w_sheet.h"
#include "support/commit_cutter.h"
#include "support/main_window_test.h"
#include "support/printers.h"
#include "support/toolbar.h"
#include "support/views.h"

#include <QAbstractButton>
#include <QDirIterator>
#include <QRegularExpression>

#include <functional>
#include <map>

namespace {

// The tests share these two functions, 901 and 902 in module 900, and use the ids 900 to 999 as
// their own range. The snapshot helpers read just that range, so the functions that the set
// already has do not disturb the expected texts.
class Catalogue : public MainWindowTest
{
protected:
    Catalogue()
    {
        // Module 900 holds the test's functions. Module 101 is a second place to go to: the
        // manager lists it, while the visibility dialog is expected to leave it out.
        run("insert into pub_t_groupfunc (moduleid, modulename, isvisible) values (101, '隐藏', 1), (900, "
            "'试验', 1)");
        addTestFunctions();
    }
    void addTestFunctions()
    {
        // Two functions alike but for their ids, so a step that hits the wrong one shows in the
        // ids alone. Each has 2 methods and 2 roles, which gives 2 rows in pub_t_userfunc and 4 in
        // pub_t_userfuncmeth. Role 4 gets nothing here, so a grant to it can be put down to a
        // save. Tests that call this again clear the range first.
        for (const int id : {901, 902})
            addFunction({.id = id,
                         .name = "功能",
                         .window = "w_sheet",
                         .methods = {{"S", "保存", "ue_save"}, {"D", "删除", "ue_delete"}},
                         .module = 900,
                         .roles = {"0000", "7"}});
    }

    w_menu_manager *openManager()
    {
        // The result replaces the pointer kept before, even when the opening is refused. After a
        // refusal manager is null, and a test that still needs the earlier window must have kept
        // its own pointer.
        manager = widgets::open(std::make_unique<w_menu_manager>());
        if (manager)
            clickModule(*manager);
        return manager.data();
    }
    static void clickModule(CatalogueWindow &window)
    {
        // Rows count from 1, and findValue gives 0 for a value that is not in the list. The row is
        // scrolled to before the click, since the module may stand below the part of the list in
        // view.
        const int row = window.dw_1->findValue("moduleid", 900);
        window.dw_1->scrollToRow(row);
        views::click(*window.dw_1, row, "modulename");
    }
    void press(const QString &button) { widgets::clickButton(manager, button); }
    static void retype(const QString &text)
    {
        // Ctrl+A selects the old text, so what is typed replaces it instead of being added to it.
        // The keys go to whatever has the focus, so a cell must have been clicked first.
        widgets::press(Qt::Key_A, Qt::ControlModifier);
        widgets::type(text);
    }
    static void typeInto(DataView &list, int row, const QString &column, const QString &text)
    {
        // The click does more than set the focus: it makes the row current, and in dw_2 it also
        // brings up that function's methods, which may raise the question about unsaved edits.
        views::click(list, row, column);
        retype(text);
    }
    // "901:2 902:2": how many rows each of the test's functions has in the table.
    QString counts(const QString &table)
    {
        // A function without rows in the table gives no group and so is left out: after 902 is
        // deleted the text is "901:2", not "901:2 902:0".
        return value("select group_concat(funcid, ':', n order by funcid separator ' ') from (select funcid, "
                     "count(*) n from " +
                     table + " where funcid between 900 and 999 group by funcid) c")
            .toText();
    }
    // Every row that hangs on the test's function ids, table by table.
    QString dependents()
    {
        const std::pair<const char *, const char *> tables[] = {
            {"pub_t_func", "concat(funcid, ' ', funcname)"},
            {"pub_t_funcmeth", "concat(funcid, ':', methid, ' ', methname)"},
            {"pub_t_userfunc", "concat(usergh, ':', funcid)"},
            {"pub_t_userfuncmeth", "concat(usergh, ':', funcid, ':', methid)"},
            {"pub_userlast", "concat(userid, ':', funcid, ':', comflag)"},
            {"bill_info", "concat(bill_xh, ':', ifnull(page_size, '-'))"},
            {"xh_tbl", "concat(func_id, ':', pop_edit_flag)"},
        };
        QStringList all;
        for (const auto &[table, row] : tables) {
            // Two of the tables keep the function's id under a column name of their own.
            const QString id = QString(table) == "bill_info" ? "bill_xh"
                               : QString(table) == "xh_tbl"  ? "func_id"
                                                             : "funcid";
            // The same expression is both shown and sorted by, so the text does not depend on the
            // order in which the server returns rows. The table's name is written even when it has
            // no rows, which keeps the number of lines, and with it the line positions, fixed.
            all << QString(table) + ": " +
                       value(QString("select group_concat(%1 order by %1 separator ', ') from %2 where %3 "
                                     "between 900 and 999")
                                 .arg(row, table, id))
                           .toText();
        }
        return all.join('\n');
    }
    void refuse(const QString &what)
    {
        // The trigger fails the statement at the first row it touches, and its message "no" comes
        // back in the window's error box. Its name is fixed, so a test must drop it before it
        // refuses something else. A failed assertion here leaves just this helper, not the test.
        ASSERT_TRUE(db().executeImmediate("create trigger refusal before " + what +
                                          " for each row signal sqlstate '45000' set message_text = 'no'"));
    }

    // Turns null by itself when the window is destroyed, which is how a test sees that the manager
    // has closed.
    QPointer<w_menu_manager> manager;
};

TEST_F(Catalogue, OnlyTheAdministratorOpensItAndOnlyOnce)
{
    // Kept apart from manager, which the next opening overwrites with null.
    const w_menu_manager *first = openManager();
    // The second opening is refused without a word: the one text expected at the end of the test
    // comes from the role's refusal.
    EXPECT_FALSE(openManager());
    EXPECT_EQ(windows::find("w_menu_manager"), first);

    // The first window is still open here, yet the missing right is what is told, so the role is
    // looked at even when the window already stands.
    context().gs_roleid = "4";
    EXPECT_FALSE(openManager());
    EXPECT_EQ(dialogs.texts(), QStringList{"您没有打开该窗口的权限"});
}

TEST_F(Catalogue, TabTakesTheMethodsBeforeTheButtonsUnderThem)
{
    openManager();
    // The lists and the input field have no caption of their own, so they are given their names
    // here; buttons go by their text.
    const std::map<QWidget *, QString> lists = {
        {manager->dw_1, "dw_1"}, {manager->dw_2, "dw_2"}, {manager->dw_3, "dw_3"}, {manager->sle_1, "sle_1"}};
    QStringList order;
    QWidget *control = manager->dw_1;
    // The focus chain is a ring, so the walk ends when it is back at dw_1. The test stands at the
    // bottom of the loop because start and end are the same widget. Widgets that are neither in
    // the map nor a button are passed over.
    do {
        if (lists.contains(control))
            order << lists.at(control);
        else if (auto *button = qobject_cast<QAbstractButton *>(control))
            order << button->text();
        control = control->nextInFocusChain();
    } while (control != manager->dw_1);
    EXPECT_EQ(order.join(' '),
              "dw_1 dw_2 增加二级 删除二级 dw_3 保存 增加工具栏 删除工具栏 保存工具栏 导入模板 sle_1");
}

TEST_F(Catalogue, ANewFunctionOpensWithTheMethodsGivenToIt)
{
    // The next kind number after 1905 would be 1906's id.
    run("insert into bill_info (bill_xh) values (3), (1905)");
    // Put in the other module, so that a number chosen by looking at the functions shown alone
    // would still collide with it.
    addFunction({.id = 1906, .name = "另一个", .window = "w_sheet", .module = 101});
    openManager();
    press("增加二级");
    // The new row is the third, after 901 and 902. The tabs in the typed text carry the entry from
    // the id to the name and on to the window.
    views::click(*manager->dw_2, 3, "funcid");
    widgets::type("903\t新功能\tw_sheet");
    // The template number is left as the window opened with it. The copied methods stay in the
    // list, unsaved, until the function has been stored.
    press("导入模板");
    // Its buttons wait for the function itself.
    press("保存工具栏");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"功能 903 还没有保存：请先按“保存”，再保存它的工具栏按钮。"});
    EXPECT_EQ(counts("pub_t_funcmeth"), "901:2 902:2");
    // The function comes first and its buttons second, the order that the refusal above asks for.
    press("保存");
    // Makes row 4 the current row, the one that the delete button will take. Its name is read now
    // because the question must quote it and the row is gone afterwards.
    views::click(*manager->dw_3, 4, "methname");
    const QString deletedName = manager->dw_3->text(4, "methname");
    press("保存工具栏");
    // Queued before the press, because the question is raised, and must be answered, while the
    // press is still being handled.
    dialogs.answer(dialogs::Answer::Ok);
    press("删除工具栏");
    widgets::screenshot(manager, "menu_manager");
    EXPECT_EQ(dialogs.texts().last(2),
              (QStringList{"成功", "删除工具栏按钮“" + deletedName + "”？\n持有它的角色：0000、4。"}));
    // The module comes from the one selected and runhow is filled in without being typed. In the
    // next check "100" is three digits: the number is above 1905 (1), no function has it (0), no
    // kind has it (0). In the one after, concat_ws skips nulls, so a bare "903" means that the
    // four paper columns are null.
    EXPECT_EQ(
        value("select concat_ws(' ', funcname, upid, runwhat, runhow) from pub_t_func where funcid = 903"),
        "新功能 900 w_sheet N");
    // Its kind number is that of no function and no kind stored before.
    EXPECT_EQ(
        value("select concat(runpara > 1905, (select count(*) from pub_t_func f where f.funcid = "
              "n.runpara), (select count(*) from bill_info where bill_xh = n.runpara)) from pub_t_func n "
              "where funcid = 903"),
        "100");
    // A row of print settings that says nothing of the paper, so that the layout's own holds.
    EXPECT_EQ(value("select concat_ws(' ', bill_xh, page_size, page_in, page_left, page_w) from bill_info "
                    "where bill_xh = 903"),
              "903");
    // The new function went to the roles 0000 and 4, hence 2 rows. Its 14 method grants are the 7
    // buttons left after the deletion times those 2 roles.
    EXPECT_EQ(counts("pub_t_userfunc"), "901:2 902:2 903:2");
    EXPECT_EQ(counts("pub_t_userfuncmeth"), "901:4 902:4 903:14");

    // Role 4 was granted the function by the save alone, so a toolbar that opens with these
    // buttons shows that the stored grants work for it.
    context().gs_roleid = "4";
    EXPECT_EQ(toolbar::captions(*launch<w_sheet>(903).dw_toolbar),
              "新增|删除|保存||导入|导出||预览|打印||关闭");
}

// A save grants the built-in roles only what it adds: whatever a role was refused stays refused, the
// administrator's own tools included.
TEST_F(Catalogue, ASaveGrantsOnlyWhatItAddsAndKeepsWhatARoleWasRefused)
{
    // Role 4 is given 901 with its S but not its D, and not 902. These gaps are what the saves
    // below must leave open.
    run("insert into pub_t_userfunc (usergh, funcid) values ('4', 901)");
    run("insert into pub_t_userfuncmeth (usergh, funcid, methid) values ('4', 901, 'S')");
    // One expression serves as output and as sort key, so the texts can be compared as they are.
    // Roles beyond the three are left out.
    const auto grants = [this](const QString &table, const QString &what) {
        return value("select group_concat(" + what + " order by " + what + " separator ' ') from " + table +
                     " where funcid between 900 and 999 and usergh in ('0000', '4', '7')")
            .toText();
    };
    // Looks at the whole catalogue and not just the test's range. 903 is taken out because the
    // second step rightly grants it to this role.
    const auto clerkFunctions = [this] {
        return value("select group_concat(funcid order by funcid) from pub_t_userfunc where usergh = '4' and "
                     "funcid <> 903");
    };
    const Value clerkBefore = clerkFunctions();
    openManager();

    // The steps run one after the other in one window and on one set of rows, so each expected
    // text includes what the earlier steps did. They cannot be reordered without working out the
    // texts anew.
    const struct {
        const char *what;
        std::function<void()> edit;
        const char *functions, *methods;
    } steps[] = {
        {"a renamed function",
         [&] {
             // A rename adds nothing, so role 4 must not receive 902 just because the module's
             // functions were saved.
             typeInto(*manager->dw_2, 1, "funcname", "改名");
             press("保存");
         },
         "0000:901 0000:902 4:901 7:901 7:902",
         "0000:901:D 0000:901:S 0000:902:D 0000:902:S 4:901:S 7:901:D 7:901:S 7:902:D 7:902:S"},
        {"a new function",
         [&] {
             // 903 goes to 0000 and 4 but not to 7, and there are no method grants since the
             // function has no buttons yet.
             press("增加二级");
             views::click(*manager->dw_2, 3, "funcid");
             widgets::type("903\t新功能\tw_sheet");
             press("保存");
         },
         "0000:901 0000:902 0000:903 4:901 4:903 7:901 7:902",
         "0000:901:D 0000:901:S 0000:902:D 0000:902:S 4:901:S 7:901:D 7:901:S 7:902:D 7:902:S"},
        {"a method saved again",
         [&] {
             // The row of 903 was current after the step before, so 901 is clicked to bring its
             // methods back. Its first method is S.
             views::click(*manager->dw_2, 1, "funcname");
             typeInto(*manager->dw_3, 1, "methname", "存盘");
             press("保存工具栏");
         },
         "0000:901 0000:902 0000:903 4:901 4:903 7:901 7:902",
         "0000:901:D 0000:901:S 0000:902:D 0000:902:S 4:901:S 7:901:D 7:901:S 7:902:D 7:902:S"},
        {"a new method and a new letter",
         [&] {
             // X is new and goes to 0000 and 4. S turned into T is the same button, so its three
             // holders, 0000, 4 and 7, move from S to T, and role 4 still has no D.
             press("增加工具栏");
             typeInto(*manager->dw_3, 3, "methid", "X");
             typeInto(*manager->dw_3, manager->dw_3->findValue("methid", "S"), "methid", "T");
             press("保存工具栏");
         },
         "0000:901 0000:902 0000:903 4:901 4:903 7:901 7:902",
         "0000:901:D 0000:901:T 0000:901:X 0000:902:D 0000:902:S 4:901:T 4:901:X 7:901:D 7:901:T 7:902:D "
         "7:902:S"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        step.edit();
        // Empties the list of texts, so each step is judged by its own messages; boxes that report
        // success are let through.
        EXPECT_EQ(dialogs.takeTexts().filter("失败"), QStringList());
        EXPECT_EQ(grants("pub_t_userfunc", "concat(usergh, ':', funcid)"), step.functions);
        EXPECT_EQ(grants("pub_t_userfuncmeth", "concat(usergh, ':', funcid, ':', methid)"), step.methods);
    }
    // Outside the test's module too, the clerk holds what it held.
    EXPECT_EQ(clerkFunctions(), clerkBefore);
}

// Whatever the order of the buttons, each role holds what it held, plus what the buttons granted, minus
// what they took away; a delete asks first, and writes the list's other edits with their grants.
TEST_F(Catalogue, EveryButtonSequenceChangesTheGrantsByExactlyWhatItDid)
{
    using dialogs::Answer;
    // Both grant tables go into one set: "7:901" is a function and "7:901:D" a method. As sets,
    // the states before and after can be subtracted from each other.
    const auto grants = [this] {
        const auto found =
            rows("select concat(usergh, ':', funcid) from pub_t_userfunc where funcid between 900 "
                 "and 999 union all select concat(usergh, ':', funcid, ':', methid) from "
                 "pub_t_userfuncmeth where funcid between 900 and 999");
        QSet<QString> all;
        for (const ValueList &row : found)
            all << row[0].toText();
        return all;
    };
    // A QSet has no order to rely on, so the list is sorted before it is joined and compared with
    // a fixed text.
    const auto sorted = [](const QSet<QString> &set) {
        QStringList list(set.begin(), set.end());
        list.sort();
        return list.join(' ');
    };
    // The row is looked up when it is needed, since the buttons pressed before may have added rows
    // or changed letters.
    const auto methodRow = [this](const QString &letter) {
        return manager->dw_3->findValue("methid", letter);
    };
    // added and taken are exact, so a grant too many fails as well as one too few. asked is null
    // where the wording of the question is not what the case is about.
    const struct {
        const char *what;
        std::function<void()> buttons;
        const char *added, *taken;
        const char *asked;
    } cases[] = {
        {"a button added, then another deleted",
         [&] {
             // Q is still unsaved when D is deleted. The deletion stores it too, so its grants to
             // 0000 and 4 appear along with the loss of D, and the question's last line announces
             // this.
             views::click(*manager->dw_2, 1, "funcname");
             press("增加工具栏");
             typeInto(*manager->dw_3, 3, "methid", "Q");
             views::click(*manager->dw_3, methodRow("D"), "methname");
             dialogs.answer(Answer::Ok);
             press("删除工具栏");
         },
         "0000:901:Q 4:901:Q", "0000:901:D 7:901:D",
         "删除工具栏按钮“删除”？\n持有它的角色：0000、7。\n其他未保存的修改一并保存。"},
        {"a letter changed, then another button deleted",
         [&] {
             // The roles that held S must hold K afterwards, although the save happens inside the
             // deletion of D. The changed letter shows as S taken and K added.
             views::click(*manager->dw_2, 1, "funcname");
             typeInto(*manager->dw_3, methodRow("S"), "methid", "K");
             views::click(*manager->dw_3, methodRow("D"), "methname");
             dialogs.answer(Answer::Ok);
             press("删除工具栏");
         },
         "0000:901:K 7:901:K", "0000:901:D 0000:901:S 7:901:D 7:901:S", nullptr},
        {"a function added, then another deleted",
         [&] {
             // The unsaved 903 is stored by the deletion of 902. The loss covers 902's method
             // grants as well as its function grants, 3 for each of the two roles.
             press("增加二级");
             views::click(*manager->dw_2, 3, "funcid");
             widgets::type("903\t新功能\tw_sheet");
             views::click(*manager->dw_2, 2, "funcname");
             dialogs.answer(Answer::Ok);
             press("删除二级");
         },
         "0000:903 4:903", "0000:902 0000:902:D 0000:902:S 7:902 7:902:D 7:902:S",
         "删除功能“功能”？\n它的 2 个工具栏按钮一并删除。\n它的按钮授权一并删除：0000（2 个）、7（2 "
         "个）。\n持有它的角色：0000、7。\n其他未保存的修改一并保存。"},
        {"a deletion cancelled",
         [&] {
             // Each press raises a question of its own, so an answer is queued before each of the
             // two.
             views::click(*manager->dw_2, 1, "funcname");
             views::click(*manager->dw_3, methodRow("D"), "methname");
             dialogs.answer(Answer::Cancel);
             press("删除工具栏");
             dialogs.answer(Answer::Cancel);
             press("删除二级");
         },
         "", "", nullptr},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.what);
        openManager();
        const QSet<QString> before = grants();
        test.buttons();
        const QStringList told = dialogs.takeTexts();
        // The question is the first text told. value(0) gives an empty string if nothing was
        // asked, so that shows as a mismatch and not as a crash.
        if (test.asked) {
            EXPECT_EQ(told.value(0), test.asked);
        }
        EXPECT_EQ(told.filter("失败"), QStringList());
        const QSet<QString> after = grants();
        EXPECT_EQ(sorted(after - before), test.added);
        EXPECT_EQ(sorted(before - after), test.taken);
        // Nothing is left that a later save would grant or take.
        if (manager->dw_3->currentRow() > 0) {
            // Asked only with a current row, 0 meaning that there is none. A letter change or an
            // addition still pending after the deletion would be written by this save and alter
            // the grants.
            press("保存工具栏");
            EXPECT_EQ(dialogs.takeTexts(), QStringList{"成功"});
            EXPECT_EQ(grants(), after);
        }
        // The window goes before its rows do, and the two functions are then made afresh, so that
        // each case starts from the same grants.
        widgets::destroyWindows();
        for (const char *table : {"pub_t_funcmeth", "pub_t_userfuncmeth", "pub_t_userfunc", "pub_t_func"})
            run(QString("delete from %1 where funcid between 900 and 999").arg(table));
        addTestFunctions();
    }
}

// 导入模板 copies the methods of the function that 模板号 names, typed as a clerk types numbers; a template
// that is no function's id, or has no methods, is told, and the list stays as it was.
TEST_F(Catalogue, ImportingSaysWhatIsWrongWithTheTemplatesId)
{
    // A function that exists but has no methods, which must be told differently from an id that no
    // function has.
    addFunction({.id = 903, .name = "空", .window = "w_sheet", .module = 900});
    // rows is what the list holds afterwards. The refused ids leave the 2 methods of 901; 902
    // brings its 2 and makes 4, so copies are added even where the letters are already there. Its
    // number is typed in full-width digits between spaces. The case that succeeds comes last
    // because the cases share one list.
    const struct {
        const char *typed, *told;
        int rows;
    } cases[] = {
        {"999999", "没有功能号为 999999 的功能。", 2},
        {"abc", "模板号“abc”不是功能号。", 2},
        {"", "模板号“”不是功能号。", 2},
        {"99999999999", "模板号“99999999999”不是功能号。", 2},
        {"903", "模板 903（空）没有工具栏按钮。", 2},
        {" ９０２ ", nullptr, 4},
    };
    openManager();
    views::click(*manager->dw_2, 1, "funcname");
    for (const auto &test : cases) {
        SCOPED_TRACE(test.typed);
        manager->sle_1->setText(test.typed);
        press("导入模板");
        EXPECT_EQ(dialogs.takeTexts(), test.told ? QStringList{test.told} : QStringList());
        EXPECT_EQ(manager->dw_3->rowCount(), test.rows);
    }
    // The list still belongs to the function shown, not to the template.
    EXPECT_EQ(manager->dw_3->item(1, "funcid"), Value(901));
}

// Another administrator adds to what a deletion takes while its question waits: the deletion is refused,
// naming what goes with it now, and nothing is deleted.
TEST_F(Catalogue, ADeletionTakesNoMoreThanItsQuestionNamed)
{
    // The second case builds on the first, whose inserted Q stays stored. Q has no grants, so the
    // first refusal counts 3 buttons but still 2 grants for each role. In the second, role 4 has
    // joined the holders of S.
    const struct {
        const char *button, *meanwhile, *told;
    } cases[] = {
        {"删除二级", "insert into pub_t_funcmeth (funcid, methid, methname) values (901, 'Q', '新')",
         "要删除的内容已被其他用户改动，没有删除：\n它的 3 个工具栏按钮一并删除。\n它的按钮授权一并删除："
         "0000（2 个）、7（2 个）。\n持有它的角色：0000、7。"},
        {"删除工具栏", "insert into pub_t_userfuncmeth (usergh, funcid, methid) values ('4', 901, 'S')",
         "要删除的内容已被其他用户改动，没有删除：\n持有它的角色：0000、4、7。"},
    };
    openManager();
    views::click(*manager->dw_2, 1, "funcname");
    for (const auto &test : cases) {
        SCOPED_TRACE(test.button);
        views::click(*manager->dw_3, manager->dw_3->findValue("methid", "S"), "methname");
        QString before;
        // Runs while the question is open, after its wording was fixed and before OK is returned.
        // The snapshot is taken after the insert, so an equal text later means that the deletion
        // wrote nothing while the other user's row stayed.
        dialogs.answer(dialogs::Answer::Ok, [&] {
            run(test.meanwhile);
            before = dependents();
        });
        const int shown = manager->dw_2->rowCount() + manager->dw_3->rowCount();
        press(test.button);
        // The first text is the question, the second the refusal.
        EXPECT_EQ(dialogs.takeTexts().value(1), test.told);
        EXPECT_EQ(dependents(), before);
        EXPECT_EQ(manager->dw_2->rowCount() + manager->dw_3->rowCount(), shown); // back where it stood
    }
}

// As 刷新 takes the letter of 删除 while 删除 goes, in one 删除工具栏, and as two buttons change letters:
// each is stored, and the grants follow the letters.
TEST_F(Catalogue, ALetterPassesFromOneButtonToAnother)
{
    // R is held by 0000 and 4, D by 0000 and 7. The holders differ, so it shows whether a grant
    // followed the button or merely stayed with the letter.
    run("insert into pub_t_funcmeth (funcid, methid, methname) values (901, 'R', '刷新')");
    run("insert into pub_t_userfuncmeth (usergh, funcid, methid) values ('0000', 901, 'R'), ('4', 901, 'R')");
    openManager();
    views::click(*manager->dw_2, 1, "funcname");
    // Looks rows up by name, because for a while two buttons carry the same letter.
    const auto rowOf = [this](const QString &name) { return manager->dw_3->findValue("methname", name); };
    // Both buttons now have the letter D, and the deletion must take the old one before the other
    // can be stored under it. Role 7 loses D, while role 4 turns from R to D.
    typeInto(*manager->dw_3, rowOf("刷新"), "methid", "D");
    views::click(*manager->dw_3, rowOf("删除"), "methname");
    dialogs.answer(dialogs::Answer::Ok);
    press("删除工具栏");
    EXPECT_EQ(dialogs.takeTexts().filter("失败"), QStringList());
    EXPECT_EQ(dependents().section('\n', 1, 3),
              "pub_t_funcmeth: 901:D 刷新, 901:S 保存, 902:D 删除, 902:S 保存\n"
              "pub_t_userfunc: 0000:901, 0000:902, 7:901, 7:902\n"
              "pub_t_userfuncmeth: 0000:901:D, 0000:901:S, 0000:902:D, "
              "0000:902:S, 4:901:D, 7:901:S, 7:902:D, 7:902:S");

    // Letters that go round, two buttons changing places or three passing them on, are stored in one save,
    // and each grant follows its button.
    const auto stored = [this] {
        return value(
                   "select group_concat(methid, methname order by methid) from pub_t_funcmeth where funcid = "
                   "901")
            .toText();
    };
    const auto granted = [this] {
        return value("select group_concat(usergh, methid order by usergh, methid) from pub_t_userfuncmeth "
                     "where funcid = 901")
            .toText();
    };
    // Neither new letter is free while the other button still has it. Role 4 held 刷新 under D and
    // now has S; role 7 held 保存 under S and now has D.
    typeInto(*manager->dw_3, rowOf("刷新"), "methid", "S");
    typeInto(*manager->dw_3, rowOf("保存"), "methid", "D");
    press("保存工具栏");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"成功"});
    EXPECT_EQ(stored(), "D保存,S刷新");
    EXPECT_EQ(granted(), "0000D,0000S,4S,7D");

    run("insert into pub_t_funcmeth (funcid, methid, methname) values (901, 'A', '增加')");
    run("insert into pub_t_userfuncmeth (usergh, funcid, methid) values ('7', 901, 'A')");
    // The row for A was inserted behind the window, so going to 902 and back makes it read the
    // methods of 901 again.
    views::click(*manager->dw_2, 2, "funcname");
    views::click(*manager->dw_2, 1, "funcname");
    // The ring is A to S, S to D and D to A. Role 7 holds 增加 and 保存, before as A and D and now as
    // S and A; role 4 holds 刷新, before as S and now as D.
    typeInto(*manager->dw_3, rowOf("增加"), "methid", "S");
    typeInto(*manager->dw_3, rowOf("刷新"), "methid", "D");
    typeInto(*manager->dw_3, rowOf("保存"), "methid", "A");
    press("保存工具栏");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"成功"});
    EXPECT_EQ(stored(), "A保存,D刷新,S增加");
    EXPECT_EQ(granted(), "0000A,0000D,4D,7A,7S");
    // A change still marked as pending would be written again by a later save.
    EXPECT_FALSE(manager->dw_3->hasChanges());
    // No method may be left under a negative function id, where letters changing places could be
    // set aside on the way.
    EXPECT_EQ(value("select count(*) from pub_t_funcmeth where funcid < 0"), 0);
}

// Killed, or stopped so that it answers nothing: a delete that cannot read what goes with it says so once,
// asks nothing and deletes nothing; a save says so in one box.
TEST_F(Catalogue, ADeleteWithoutTheServerAsksNothingAndDeletesNothing)
{
    // Kept small so that the server that hangs is given up soon, and set before the manager opens.
    ASSERT_TRUE((Setting{"database", "timeout"}.set("1")));
    CommitCutter network;
    network.cutNextSave(CommitCutter::Lost::Nothing); // only to reach the server through it
    openManager();
    // The unsaved name on 902 gives the save something to write. The click on 901 then shows the
    // methods that the delete button needs.
    typeInto(*manager->dw_2, 2, "funcname", "改名");
    views::click(*manager->dw_2, 1, "funcname");
    // Both faults are switched on for a single press and off again, in the same window, so each
    // press also shows that the one before left the lists usable.
    for (const auto fault : {&CommitCutter::setServerGone, &CommitCutter::setServerHung}) {
        for (const char *button : {"删除工具栏", "删除二级", "保存", "增加二级"}) {
            SCOPED_TRACE(button);
            (network.*fault)(true);
            press(button);
            const QStringList texts = dialogs.takeTexts();
            EXPECT_EQ(texts.size(), 1) << qPrintable(texts.join('|'));
            // The cause stands on the last line, whatever the button writes above it.
            EXPECT_EQ(texts.value(0).section('\n', -1), DbError::lostServerText);
            (network.*fault)(false);
        }
    }
    EXPECT_EQ(counts("pub_t_funcmeth"), "901:2 902:2");
    EXPECT_EQ(counts("pub_t_userfuncmeth"), "901:4 902:4");
    EXPECT_EQ(manager->dw_3->rowCount(), 2);
    EXPECT_EQ(manager->dw_2->rowCount(), 2);
    // With the server back the same window still works: one button of 901 goes with its 2 grants,
    // which leaves 2 of the 4.
    dialogs.answer(dialogs::Answer::Ok);
    press("删除工具栏");
    EXPECT_EQ(counts("pub_t_userfuncmeth"), "901:2 902:4");
}

TEST_F(Catalogue, AnUnreadableKindNumberIsReportedAndAddsNoRow)
{
    // The number for a new function is sought in this table, so without it the reading fails.
    run("drop table bill_info");
    openManager();
    press("增加二级");
    EXPECT_TRUE(dialogs.lastText().startsWith("无法取得单据类型号"));
    // The number is needed before the row is added, so after the failure the list still shows just
    // 901 and 902.
    EXPECT_EQ(manager->dw_2->rowCount(), 2);
}

TEST_F(Catalogue, DeletingTakesTheCurrentRowsFunctionWholeOrNotAtAll)
{
    openManager();
    // The Down key moves the current row to 902 while the highlight stays on 901. The two disagree
    // on purpose, and the deletion must go by the current row. The names are alike, so the ids
    // left in the tables show which one went.
    views::click(*manager->dw_2, 1, "funcname");
    widgets::press(Qt::Key_Down); // 901 stays highlighted

    // Refuses just one of the tables that a deletion writes. The methods must then still be there
    // too, which they are only if the whole deletion is undone.
    refuse("delete on pub_t_userfunc");
    dialogs.answer(dialogs::Answer::Ok);
    press("删除二级");
    EXPECT_EQ(dialogs.takeTexts(),
              (QStringList{"删除功能“功能”？\n它的 2 个工具栏按钮一并删除。\n它的按钮授权一并删除：0000（2 "
                           "个）、7（2 个）。\n持有它的角色：0000、7。",
                           "删除失败：\nno"}));
    EXPECT_EQ(counts("pub_t_funcmeth"), "901:2 902:2");
    // The row is back in the list, and without a pending change that a later save would write.
    EXPECT_EQ(manager->dw_2->rowCount(), 2);
    EXPECT_FALSE(manager->dw_2->hasChanges());

    run("drop trigger refusal");
    dialogs.answer(dialogs::Answer::Ok);
    press("删除二级");
    EXPECT_EQ(counts("pub_t_func"), "901:1");
    EXPECT_EQ(counts("pub_t_funcmeth"), "901:2");
    EXPECT_EQ(counts("pub_t_userfuncmeth"), "901:4");
    // These are the methods of 901, which was not deleted.
    EXPECT_EQ(manager->dw_3->rowCount(), 2);
}

// A new id takes along all that hangs on the function, favourites and last use too, and finds nothing that
// an earlier function of that id left.
TEST_F(Catalogue, ANewIdTakesAlongOnlyWhatIsTheEditedFunctions)
{
    // 901 and 902 have values of their own, so rows that end up under the wrong id are seen. 950
    // has no function; its rows are the leavings that must disappear.
    run("insert into bill_info (bill_xh, page_size) values (901, 1), (902, 2), (950, 9)");
    run("insert into pub_userlast (userid, funcid, comflag) values ('0000', 901, 1), ('0000', 902, 1), ('4', "
        "902, 0), ('0000', 950, 0)");
    run("insert into pub_t_userfunc (usergh, funcid) values ('7', 950)");
    run("insert into pub_t_userfuncmeth (usergh, funcid, methid) values ('7', 950, 'W')");
    run("insert into xh_tbl (func_id, pop_edit_flag) values (901, 1), (902, 2), (950, 5)");
    openManager();
    // The click is on 901, but the key moves on to 902 in the same column, so it is 902 that gets
    // the id 950.
    views::click(*manager->dw_2, 1, "funcid");
    widgets::press(Qt::Key_Down);
    retype("950");
    press("保存");
    EXPECT_EQ(dialogs.takeTexts(), QStringList());
    // What stood under 902 now stands under 950: page size 2, not the 9 left there, and the last
    // use with flag 1, not 0. The grant of W is gone, and 901 is as before.
    EXPECT_EQ(dependents(), "pub_t_func: 901 功能, 950 功能\n"
                            "pub_t_funcmeth: 901:D 删除, 901:S 保存, 950:D 删除, 950:S 保存\n"
                            "pub_t_userfunc: 0000:901, 0000:950, 7:901, 7:950\n"
                            "pub_t_userfuncmeth: 0000:901:D, 0000:901:S, 0000:950:D, 0000:950:S, 7:901:D, "
                            "7:901:S, 7:950:D, 7:950:S\n"
                            "pub_userlast: 0000:901:1, 0000:950:1, 4:950:0\n"
                            "bill_info: 901:1, 950:2\n"
                            "xh_tbl: 901:1, 950:2");

    // An id passed on in the same save: each function takes its own along.
    typeInto(*manager->dw_2, manager->dw_2->findValue("funcid", 950), "funcid", "951");
    // 950 must be free before 901 can take it. In the wrong order the rows of both functions would
    // meet under 950 and could no longer be told apart.
    typeInto(*manager->dw_2, manager->dw_2->findValue("funcid", 901), "funcid", "950");
    press("保存");
    EXPECT_EQ(dialogs.takeTexts(), QStringList());
    EXPECT_EQ(dependents().section('\n', 4), "pub_userlast: 0000:950:1, 0000:951:1, 4:951:0\n"
                                             "bill_info: 950:1, 951:2\n"
                                             "xh_tbl: 950:1, 951:2");
}

// Another administrator has deleted the function meanwhile: whatever this one saves on it is refused in one
// box, and nothing is written. A function added later on that id starts from nothing but its own defaults,
// whatever an older release left there.
TEST_F(Catalogue, NothingIsSavedOnAFunctionThatAnotherAdministratorDeleted)
{
    // The two buttons speak differently: the toolbar's save names the function that is gone, the
    // function's save reports that the record was changed.
    const QString gone = "功能 901 已被其他用户删除，它的工具栏按钮没有保存。";
    const QString changed = "保存失败：\n这条记录已被其他用户修改或删除，请刷新后重新操作";
    const struct {
        const char *what;
        std::function<void()> edit;
        QString told;
    } cases[] = {
        {"a button added",
         [&] {
             press("增加工具栏");
             typeInto(*manager->dw_3, 3, "methid", "Z");
             press("保存工具栏");
         },
         gone},
        {"a letter changed",
         [&] {
             typeInto(*manager->dw_3, 1, "methid", "K");
             press("保存工具栏");
         },
         gone},
        {"a rename",
         [&] {
             typeInto(*manager->dw_2, 1, "funcname", "改名");
             press("保存");
         },
         changed},
        {"a renumbering",
         [&] {
             typeInto(*manager->dw_2, 1, "funcid", "950");
             press("保存");
         },
         changed},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.what);
        openManager();
        views::click(*manager->dw_2, 1, "funcname");
        // Done after the click has loaded the function and its methods, so the window goes on
        // showing what the tables no longer hold.
        for (const char *table : {"pub_t_func", "pub_t_funcmeth", "pub_t_userfunc", "pub_t_userfuncmeth"})
            run(QString("delete from %1 where funcid = 901").arg(table));
        // Taken after the deletion, so an equal snapshot later means that no row of 901 was
        // brought back, grants and methods included.
        const QString before = dependents();
        test.edit();
        EXPECT_EQ(dialogs.takeTexts(), QStringList{test.told});
        EXPECT_EQ(dependents(), before);
        widgets::destroyWindows();
        for (const char *table : {"pub_t_funcmeth", "pub_t_userfuncmeth", "pub_t_userfunc", "pub_t_func"})
            run(QString("delete from %1 where funcid between 900 and 999").arg(table));
        addTestFunctions();
    }

    // Only the function's own row goes. Its methods and grants stay and, with the rows added next,
    // stand for what may be left under an id.
    run("delete from pub_t_func where funcid = 901");
    run("insert into pub_t_funcmeth (funcid, methid, methname) values (901, 'W', '旧')");
    run("insert into pub_userlast (userid, funcid, comflag) values ('0000', 901, 1)");
    run("insert into bill_info (bill_xh, page_size) values (901, 9)");
    run("insert into xh_tbl (func_id, pop_edit_flag) values (901, 3)");
    openManager();
    press("增加二级");
    // 901 is no longer listed, so the new row is the second one, after 902.
    views::click(*manager->dw_2, 2, "funcid");
    widgets::type("901\t新功能\tw_sheet");
    press("保存");
    EXPECT_EQ(dialogs.takeTexts(), QStringList());
    // Of the leavings nothing remains: no method, no last use, no xh_tbl row, and role 7 no longer
    // has 901. The new function has the usual grants to 0000 and 4 and a print row without a page
    // size.
    EXPECT_EQ(dependents(), "pub_t_func: 901 新功能, 902 功能\n"
                            "pub_t_funcmeth: 902:D 删除, 902:S 保存\n"
                            "pub_t_userfunc: 0000:901, 0000:902, 4:901, 7:902\n"
                            "pub_t_userfuncmeth: 0000:902:D, 0000:902:S, 7:902:D, 7:902:S\n"
                            "pub_userlast: \n"
                            "bill_info: 901:-\n"
                            "xh_tbl: ");
}

// Another administrator has deleted the function and added another on its id meanwhile: the buttons that
// this one saves for the function shown do not go to that other one.
TEST_F(Catalogue, ButtonsAreNotSavedOntoAnotherFunctionOfTheIdShown)
{
    openManager();
    views::click(*manager->dw_2, 1, "funcname");
    // The update stands for a deletion followed by an addition: the id is the same, but the name
    // and the window are another function's. An id that still exists is therefore not enough to
    // accept the save.
    run("update pub_t_func set funcname = '别的', runwhat = 'w_other' where funcid = 901");
    const QString before = dependents();
    press("增加工具栏");
    typeInto(*manager->dw_3, 3, "methid", "Z");
    press("保存工具栏");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"功能 901 已被其他用户改动，它的工具栏按钮没有保存。"});
    EXPECT_EQ(dependents(), before);
}

// The main window and the navigation pages open some functions by id: such an id is neither given up nor
// taken over by a renumbering.
TEST_F(Catalogue, AnIdThatTheMainWindowOpensIsNotRenumbered)
{
    // The first case would give up an id in fixed use, the second would move a free function onto
    // one. The refusal names the fixed id in both, be it the old or the new one.
    const struct {
        int module, from, to;
        const char *told;
    } cases[] = {
        {202, 202118, 202199,
         "功能号 202118 不能改动：主窗口的“收款”按钮、导航页的“收款”、收款的栏目用到这个号。"},
        {900, 901, 202119, "功能号 202119 不能改动：导航页的“票据设计”、单据窗口的票据设计用到这个号。"},
    };
    openManager();
    for (const auto &test : cases) {
        SCOPED_TRACE(test.from);
        const int module = manager->dw_1->findValue("moduleid", test.module);
        manager->dw_1->scrollToRow(module);
        // The refused number of the first case is still in the list as an edit, so the click on
        // the other module asks about it. The first case has nothing to ask.
        if (&test != cases)
            dialogs.answer(dialogs::Answer::No);
        views::click(*manager->dw_1, module, "modulename");
        typeInto(*manager->dw_2, manager->dw_2->findValue("funcid", test.from), "funcid",
                 QString::number(test.to));
        const QString grantsBefore = value("select group_concat(usergh, funcid order by usergh) from "
                                           "pub_t_userfunc where funcid = ?",
                                           {test.from})
                                         .toText();
        press("保存");
        // The filter leaves out the question about unsaved edits, which the second case also
        // raises.
        EXPECT_EQ(dialogs.takeTexts().filter("功能号"), QStringList{test.told});
        EXPECT_EQ(value("select count(*) from pub_t_func where funcid = ?", {test.from}), 1);
        EXPECT_EQ(
            value("select group_concat(usergh, funcid order by usergh) from pub_t_userfunc where funcid = ?",
                  {test.from}),
            grantsBefore);
        EXPECT_EQ(manager->dw_2->item(manager->dw_2->currentRow(), "funcid"), Value(test.to)); // to be mended
    }
}

// Nor is such an id, or one whose picker a query condition grants, deleted or given to a new function: the
// button says where it is used, before it asks anything, and nothing changes.
TEST_F(Catalogue, AnIdThatSomethingOpensAFunctionByIsNeitherDeletedNorAdded)
{
    // Makes 901 the picker of a condition on document 202114, so an otherwise deletable test
    // function is held by a stored row and not by the code.
    run("insert into columnset_tbl (bill_xh, col_en, col_cn, pop_funcid) values (202114, 'zz', '客户', "
        "'901')");
    const auto showModule = [this](int id) {
        const int module = manager->dw_1->findValue("moduleid", id);
        manager->dw_1->scrollToRow(module);
        views::click(*manager->dw_1, module, "modulename");
    };
    // No answer is queued for the press, since the refusal must come before any question.
    const auto deleteFunction = [&](int module, int funcid) {
        showModule(module);
        const int row = manager->dw_2->findValue("funcid", funcid);
        manager->dw_2->scrollToRow(row);
        views::click(*manager->dw_2, row, "funcname");
        press("删除二级");
    };
    const struct {
        const char *what;
        std::function<void()> buttons;
        const char *told;
    } cases[] = {
        {"the note deleted", [&] { deleteFunction(202, 202111); },
         "功能号 202111 不能删除：主窗口的“送货单”按钮、导航页的“送货单”、送货单的表头栏目用到这个号。"},
        {"a picker's function deleted", [&] { deleteFunction(900, 901); },
         "功能号 901 不能删除：单据 202114 的查询条件“客户”用到这个号。"},
        {"a waiting card's id added",
         [&] {
             // The id belongs to no function so far, but a navigation page already opens it by
             // number.
             showModule(900);
             press("增加二级");
             views::click(*manager->dw_2, 3, "funcid");
             widgets::type("206018\t期初\tw_sheet");
             press("保存");
         },
         "功能号 206018 不能新增：导航页的“期初应收”用到这个号。"},
    };
    // The totals over the whole tables, since the first case concerns a function outside the
    // test's range.
    const auto catalogue = [this] {
        return value(
                   "select concat((select count(*) from pub_t_func), ':', (select count(*) from "
                   "pub_t_funcmeth), ':', (select count(*) from pub_t_userfunc), ':', (select count(*) from "
                   "pub_t_userfuncmeth))")
            .toText();
    };
    openManager();
    for (const auto &test : cases) {
        SCOPED_TRACE(test.what);
        const QString before = catalogue();
        test.buttons();
        // Exactly one text: a question asked before the refusal would show up here.
        EXPECT_EQ(dialogs.takeTexts(), QStringList{test.told});
        EXPECT_EQ(catalogue(), before);
    }
}

TEST_F(Catalogue, EditsSurviveAFailedSaveAndAreWrittenByTheNext)
{
    // stored reads the value that must not have changed. In the first case the trigger is on the
    // modules but the function's name is read, because one press writes both lists and must write
    // them together or not at all.
    const struct {
        const char *refused, *button, *stored;
    } cases[] = {
        {"update on pub_t_groupfunc", "保存", "select funcname from pub_t_func where funcid = 901"},
        {"update on pub_t_func", "保存", "select funcname from pub_t_func where funcid = 901"},
        {"update on pub_t_funcmeth", "保存工具栏",
         "select methname from pub_t_funcmeth where funcid = 901 and methid = 'S'"},
    };
    openManager();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refused);
        // The click on a function lets go of the methods that the case before typed.
        if (&c != cases)
            dialogs.answer(dialogs::Answer::No);
        // The last 8 characters give each case a text of its own: "roupfunc", "b_t_func" and
        // "funcmeth". A value stored by an earlier case can therefore not pass for this one.
        const QString name = QString(c.refused).right(8);
        // From the module down to the methods: the click on a function loads its methods, so an
        // edit made in dw_3 before it would be asked about or dropped.
        typeInto(*manager->dw_1, manager->dw_1->nextHighlighted(), "modulename", name);
        typeInto(*manager->dw_2, 1, "funcname", name);
        typeInto(*manager->dw_3, 1, "methname", name);
        refuse(c.refused);
        press(c.button);
        EXPECT_EQ(dialogs.takeTexts().filter("失败"),
                  QStringList{"保存失败：\nno"}); // one box, with the cause
        EXPECT_NE(value(c.stored), name);
        run("drop trigger refusal");
        // Nothing is typed again, so the name can come only from the edits that the failed save
        // left in the list.
        press(c.button);
        EXPECT_EQ(value(c.stored), name);
    }
}

// Edits that a click on another function or module, or the closing, would drop are asked about first: 是
// saves them, 否 lets them go.
TEST_F(Catalogue, ItAsksBeforeAClickElsewhereOrTheClosingDropsEdits)
{
    const QString asked = "数据修改过,保存吗?";
    // The first method in the list is S, so this reads what the edits in row 1 have stored.
    const auto methodName = [this](int funcid) {
        return value("select methname from pub_t_funcmeth where funcid = ? and methid = 'S'", {funcid});
    };
    openManager();
    views::click(*manager->dw_2, 1, "funcname");
    typeInto(*manager->dw_3, 1, "methname", "存盘");
    dialogs.answer(dialogs::Answer::No);
    views::click(*manager->dw_2, 2, "funcname");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{asked});
    // The click is carried out after 否: the list now shows 902, and the name typed for 901 is not
    // stored.
    EXPECT_EQ(manager->dw_3->item(1, "funcid"), Value(902));
    EXPECT_EQ(methodName(901), "保存");

    typeInto(*manager->dw_3, 1, "methname", "存盘");
    dialogs.answer(dialogs::Answer::Yes);
    views::click(*manager->dw_2, 1, "funcname");
    // The save that 是 starts reports its success, as the toolbar's button does. The one for the
    // functions further down is expected to say nothing.
    EXPECT_EQ(dialogs.takeTexts(), (QStringList{asked, "成功"}));
    EXPECT_EQ(methodName(902), "存盘");

    typeInto(*manager->dw_2, 1, "funcname", "改名");
    dialogs.answer(dialogs::Answer::Yes);
    const int otherModule = manager->dw_1->findValue("moduleid", 101);
    manager->dw_1->scrollToRow(otherModule);
    views::click(*manager->dw_1, otherModule, "modulename");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{asked});
    EXPECT_EQ(value("select funcname from pub_t_func where funcid = 901"), "改名");

    clickModule(*manager);
    // The tab leaves the cell, so the text has been taken into the list by the time Escape closes
    // the window.
    typeInto(*manager->dw_2, 1, "funcname", "又改\t");
    dialogs.answer(dialogs::Answer::No);
    widgets::press(Qt::Key_Escape);
    EXPECT_EQ(dialogs.takeTexts(), QStringList{asked});
    // The pointer is null, so the window has really been destroyed, and the name stored is still
    // the one from the save before.
    EXPECT_FALSE(manager);
    EXPECT_EQ(value("select funcname from pub_t_func where funcid = 901"), "改名");
}

TEST_F(Catalogue, AnotherModuleAsksAboutTheMethodsAndShowsNoneOfTheFormerFunctions)
{
    openManager();
    views::click(*manager->dw_2, 1, "funcname");
    ASSERT_EQ(manager->dw_3->rowCount(), 2);
    typeInto(*manager->dw_3, 1, "methname", "存盘");
    // Scrolled to before the answer is queued, so that the answer is there for the click.
    const int otherModule = manager->dw_1->findValue("moduleid", 101);
    manager->dw_1->scrollToRow(otherModule);

    dialogs.answer(dialogs::Answer::No);
    views::click(*manager->dw_1, otherModule, "modulename");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"数据修改过,保存吗?"});
    EXPECT_TRUE(manager->dw_1->isHighlighted(otherModule));
    EXPECT_EQ(manager->dw_3->rowCount(), 0);
    // An empty list is not enough: edits still held from the dropped methods would raise the
    // question again later.
    EXPECT_FALSE(manager->dw_3->holdsEdits());
    EXPECT_EQ(value("select methname from pub_t_funcmeth where funcid = 901 and methid = 'S'"), "保存");

    // Without edits nothing is asked, and the methods go all the same.
    clickModule(*manager);
    views::click(*manager->dw_2, 1, "funcname");
    manager->dw_1->scrollToRow(otherModule);
    views::click(*manager->dw_1, otherModule, "modulename");
    EXPECT_TRUE(dialogs.takeTexts().isEmpty());
    EXPECT_EQ(manager->dw_3->rowCount(), 0);
}

TEST_F(Catalogue, AFailedCommitIsAFailedSave)
{
    openManager();
    typeInto(*manager->dw_2, 1, "funcname", "改名");
    CommitCutter network;
    // The commit never reaches the server, so nothing is stored. The cut is for one save, and the
    // second press goes through with the edits that were kept.
    network.cutNextSave(CommitCutter::Lost::Request);
    press("保存");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"保存失败"});
    press("保存");
    EXPECT_EQ(value("select funcname from pub_t_func where funcid = 901"), "改名");
}

// A function's new id, its commit cut: told at once where the server answers again, else found out by the
// next click. The methods shown follow the function to the id that is stored, so that they can be saved.
TEST_F(Catalogue, ARenumberingWhoseAnswerIsLostIsToldAsItWentAndItsMethodsFollow)
{
    using Lost = CommitCutter::Lost;
    using Then = CommitCutter::Then;
    const QString unanswered = DbError::unansweredText();
    // What was lost decides whether the new id is stored; whether the server answers again decides
    // when that is known. With the server away the first text leaves the outcome open and the
    // second settles it.
    const struct {
        Lost lost;
        Then then;
        QStringList told;
    } cases[] = {
        {Lost::Answer, Then::ServerAnswers, {}},
        {Lost::Request, Then::ServerAnswers, {"保存失败"}},
        {Lost::Answer, Then::ServerAway, {unanswered, unanswered_commit::settledText("保存", true)}},
        {Lost::Request, Then::ServerAway, {unanswered, unanswered_commit::settledText("保存", false, false)}},
    };
    CommitCutter network;
    // The id really stored, as against the one typed. It runs 901 to 951, stays when 952 is lost,
    // goes to 953 and stays when 954 is lost.
    int id = 901;
    for (const auto &test : cases) {
        // The position in the table gives each case a number of its own, 951 to 954.
        const int renumbered = 951 + int(&test - cases);
        SCOPED_TRACE(renumbered);
        // A case whose request was lost leaves the new number in its list as an unsaved edit, so
        // each case starts with a fresh window.
        widgets::destroyWindows();
        openManager();
        typeInto(*manager->dw_2, manager->dw_2->findValue("funcid", id), "funcid",
                 QString::number(renumbered));
        network.cutNextSave(test.lost, test.then);
        press("保存");
        if (test.then == Then::ServerAway)
            views::click(*manager->dw_3, 1, "methname");
        EXPECT_EQ(dialogs.takeTexts(), test.told);
        if (test.lost == Lost::Answer)
            id = renumbered;
        EXPECT_EQ(counts("pub_t_func"), id == 901 ? "901:1 902:1" : QString("902:1 %1:1").arg(id));

        // In the cases that failed, the row shows the new number while the tables still have the
        // old one. The methods must be saved under the stored id, or this save would be refused.
        typeInto(*manager->dw_3, 1, "methname", "改" + QString::number(renumbered));
        press("保存工具栏");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"成功"});
        EXPECT_EQ(value("select methname from pub_t_funcmeth where funcid = ? and methid = 'S'", {id}),
                  "改" + QString::number(renumbered));
    }
}

// The deletion is told as one, and once it is found out to have gone through, the function's methods go too.
TEST_F(Catalogue, ADeletionWhoseAnswerIsLostIsFoundOutAsOne)
{
    openManager();
    views::click(*manager->dw_2, 1, "funcname");
    CommitCutter network;
    network.cutNextSave(CommitCutter::Lost::Answer, CommitCutter::Then::ServerAway);
    dialogs.answer(dialogs::Answer::Ok);
    press("删除二级");
    // The question about the deletion comes first, so the last text is the one looked at.
    EXPECT_EQ(dialogs.takeTexts().last(), DbError::unansweredText("删除"));
    EXPECT_EQ(manager->dw_2->rowCount(), 1); // until the next step has found out
    // The click makes the window find out what became of the deletion. The box says so and also
    // that the click itself went no further.
    views::click(*manager->dw_1, manager->dw_1->nextHighlighted(), "modulename");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{unanswered_commit::settledText("删除", true) + '\n' +
                                               unanswered_commit::pressEndedText()});
    EXPECT_EQ(counts("pub_t_func"), "902:1");
    EXPECT_EQ(manager->dw_2->rowCount(), 1);
    // The methods shown were those of the deleted 901. They must not stay, as a save of them would
    // have no function to go to.
    EXPECT_EQ(manager->dw_3->rowCount(), 0);
}

TEST_F(Catalogue, TheVisibilityDialogClosesOnlyAfterAGoodSave)
{
    // The steps are handed over now and run when the dialog opens, which happens at windows::open
    // below, because a modal dialog holds up the code that opened it.
    widgets::inNextModal<w_menu_setvis>([&](w_menu_setvis &dialog) {
        // 0 means that the module is not in this dialog's list.
        EXPECT_EQ(dialog.dw_1->findValue("moduleid", 101), 0);
        clickModule(dialog);
        // One change in each list, so the save writes two tables. The refusal on the functions
        // must then also hold back the module's change, which is checked by its flag still being
        // 1.
        views::click(*dialog.dw_2, 2, "visible");
        views::click(*dialog.dw_1, dialog.dw_1->nextHighlighted(), "isvisible");
        widgets::screenshot(&dialog, "menu_setvis");
        refuse("update on pub_t_func");
        widgets::clickButton(&dialog, "保存");
        EXPECT_TRUE(dialog.isOpen());
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"保存失败：\nno"});
        EXPECT_EQ(value("select isvisible from pub_t_groupfunc where moduleid = 900"), 1);
        run("drop trigger refusal");
        CommitCutter network;
        // The second way to fail, with no cause to tell. The dialog stays open again, and the
        // third press saves the same two changes.
        network.cutNextSave(CommitCutter::Lost::Request);
        widgets::clickButton(&dialog, "保存");
        EXPECT_TRUE(dialog.isOpen());
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"保存失败"});
        widgets::clickButton(&dialog, "保存");
    });
    windows::open("w_menu_setvis");
    // Told once in three presses, by the one that succeeded.
    EXPECT_EQ(dialogs.texts().count("设置成功,下次启动生效!"), 1);
    // Both flags were switched off, so their sum is 0; had just one been stored, it would be 1.
    EXPECT_EQ(value("select isvisible + visible from pub_t_groupfunc, pub_t_func where moduleid = 900 and "
                    "funcid = 902"),
              0);
}

// Whatever a table of a new set keeps under a function's id goes with the function: a table whose columns
// are named for function ids or kind numbers is among those that a deletion, a renumbering and an addition
// follow, or said here to be something else.
TEST_F(Catalogue, EveryTableThatHoldsFunctionIdsFollowsTheFunction)
{
    // The columns whose names look like a function's id but which no renumbering may touch. The
    // text beside each is for the reader; a new entry needs its reason.
    const std::map<QString, const char *> somethingElse = {
        {"pub_t_func.funcid", "the function itself, which the list writes"},
        {"columnset_tbl.pop_funcid", "a picker that opens the function, which keeps the id from changing"},
        {"bmgz_tbl.xh_len", "the length of a serial"},
    };
    QStringList followed;
    for (const catalogue::Dependent &dependent : catalogue::dependentTables())
        followed << QString(dependent.table) + '.' + dependent.id;
    // Found by name alone: "func" followed somewhere by "id", or "xh" as a whole part between
    // underscores. So bill_xh and xh_len are found, while a name that merely contains the letters
    // xh is not.
    const QList<ValueList> columns = rows(
        "select concat(table_name, '.', column_name) from information_schema.columns where table_schema "
        "= database() and (column_name like '%func%id%' or column_name regexp '(^|_)xh(_|$)') order by 1");
    QStringList found;
    for (const ValueList &column : columns) {
        const QString name = column.value(0).toText();
        found << name;
        EXPECT_TRUE(followed.contains(name) || somethingElse.contains(name)) << qPrintable(name);
    }
    // The other direction: an entry in the code whose column was dropped, or is spelt otherwise
    // than the search expects, fails as well.
    for (const QString &name : followed)
        EXPECT_TRUE(found.contains(name)) << qPrintable(name) << " is in no table of the set";
}

// An id that the code holds is one that 菜单管理 keeps: every number of a function's form in the code of
// the windows, the pickers and the start-up, and every document kind that the code keeps a layout under, is
// in the list of fixed functions. The platform knows no function, and the upgrade works on an older
// release's catalogue before it is replaced.
TEST(FixedFunctions, EveryIdThatTheCodeHoldsIsKept)
{
    // Needs no database and so does without the fixture: it reads the source tree of the build.
    const QString root = QString(TABREL_SOURCE_DIR) + "/src/";
    const QStringList apart = {"platform/", "tabrel/upgrade/"};
    const std::map<qint64, const char *> notFunctions = {{135176, "the options of an ODBC connect string"}};
    // Comments may mention ids without holding them. The option lets a block comment run over
    // several lines, while the first branch stops at the line's end.
    static const QRegularExpression comments(R"(//[^\n]*|/\*.*?\*/)",
                                             QRegularExpression::DotMatchesEverythingOption);
    // A function's id, or a document kind that a window keeps its layout under.
    static const QRegularExpression number(
        R"((?<![\w.])[12][0-9]{5,6}(?![\w.])|(?i:kind|layout|xh)\w*\s*=\s*\K[0-9]{4,7}\b)");
    // Counts the numbers met. The pattern takes six or seven digits starting with 1 or 2, standing
    // alone, or four to seven digits assigned to a name with kind, layout or xh in it. In the
    // second form \K drops the name, so that "kind = 1905" yields just 1905.
    int ids = 0;
    QDirIterator files(root, {"*.cpp", "*.h", "*.json"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = path.mid(root.size());
        if (std::ranges::any_of(apart, [&](const QString &folder) { return relative.startsWith(folder); }))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
        QString code = QString::fromUtf8(file.readAll());
        // JSON has no comments, so a // in it belongs to a string and must stay.
        if (!path.endsWith(".json"))
            code.remove(comments);
        for (const QRegularExpressionMatch &match : number.globalMatch(code)) {
            const qint64 id = match.captured().toLongLong();
            ++ids;
            EXPECT_TRUE(notFunctions.contains(id) || !fixed_functions::placesOf(id).isEmpty())
                << qPrintable(relative) << " holds " << id;
        }
    }
    // Without this a wrong path or a pattern that matches nothing would let the test pass, having
    // checked no number.
    EXPECT_GT(ids, 20);
}

// The ids that a picker, a button or a setting opens by number, and that by which a set is known, are
// neither deleted nor renumbered, each refusal naming the place; the last is not renamed either.
TEST_F(Catalogue, AnIdThatTheCodeOpensIsNeitherDeletedNorRenumbered)
{
    const struct {
        qint64 funcid;
        const char *place;
    } cases[] = {
        {206020, "短信发送的“通讯录”按钮"},
        {206007, "单据的仓库选择"},
        {103001, "菜单管理的“导入模板”（默认模板号）"},
        {2070005, "认出账套版本的登录、升级和备份"},
    };
    // The names are part of the snapshot because this test also renames functions and must end
    // with the names it began with.
    const auto catalogue = [this] {
        return value("select concat((select group_concat(funcid, funcname order by funcid) from pub_t_func), "
                     "':', "
                     "(select count(*) from pub_t_userfunc), ':', (select count(*) from pub_t_userfuncmeth))")
            .toText();
    };
    const QString before = catalogue();
    openManager();
    for (const auto &test : cases) {
        SCOPED_TRACE(test.funcid);
        const QString place = test.place;
        // Read from the catalogue, since it has to be typed back at the end of the case.
        const QString name =
            value("select funcname from pub_t_func where funcid = ?", {test.funcid}).toText();
        const int module = manager->dw_1->findValue(
            "moduleid", value("select upid from pub_t_func where funcid = ?", {test.funcid}));
        manager->dw_1->scrollToRow(module);
        views::click(*manager->dw_1, module, "modulename");
        const int row = manager->dw_2->findValue("funcid", test.funcid);
        // A row of 0 would mean that the function is not listed, and the clicks that follow would
        // have no row to go to.
        ASSERT_GT(row, 0);
        manager->dw_2->scrollToRow(row);
        views::click(*manager->dw_2, row, "funcname");
        press("删除二级");
        EXPECT_EQ(dialogs.takeTexts(),
                  QStringList{QString("功能号 %1 不能删除：%2用到这个号。").arg(test.funcid).arg(place)});
        // The refused number stays in the cell as an edit. It is typed back below before the name
        // is tried, or the next save would be refused for the id again.
        typeInto(*manager->dw_2, row, "funcid", "1999999");
        press("保存");
        EXPECT_EQ(dialogs.takeTexts(),
                  QStringList{QString("功能号 %1 不能改动：%2用到这个号。").arg(test.funcid).arg(place)});
        typeInto(*manager->dw_2, row, "funcid", QString::number(test.funcid));
        typeInto(*manager->dw_2, row, "funcname", "另一个名称");
        press("保存");
        const QStringList renamed = dialogs.takeTexts();
        // For the other ids the number alone is fixed, and a new name is stored without a word.
        if (test.funcid == 2070005)
            EXPECT_EQ(renamed, QStringList{"功能 2070005 不能改名：" + place + "用到它的名称。"});
        else
            EXPECT_EQ(renamed, QStringList());
        // Puts the name back. Where the rename was stored this writes the old name again; where it
        // was refused it leaves nothing to change, so the next case can go to another module
        // without a question.
        typeInto(*manager->dw_2, row, "funcname", name);
        press("保存");
        EXPECT_EQ(dialogs.takeTexts(), QStringList());
    }
    EXPECT_EQ(catalogue(), before);
}

} // namespace
