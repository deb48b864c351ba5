/*
 * Drives the coded lists of persons and departments by keyboard and mouse, first as docked lists
 * that are edited and saved, then as modal pickers that answer with a code. pick() points the
 * fixture's sheet and list at the open picker, so that the same command() calls work on it, and
 * what was saved is read back from the tables.
 */
#include "business/editable_list_fixture.h"

namespace {

class CodedLists : public EditableListFixture
{
protected:
    QString pick(qint64 funcid, const QString &window, std::function<void()> action)
    {
        EXPECT_EQ(mainWindow().of_select_tools(funcid), 1);
        // Queued before the window opens, because open() hands back its result after the picker
        // has closed. The callers' lambdas capture by reference and so read sheet and list as set
        // here.
        widgets::inNextModal<EditableList>([this, action](EditableList &picker) {
            sheet = &picker;
            list = picker.dw_browse;
            action();
        });
        return windows::open(window, "yes").result.text();
    }
};

TEST_F(CodedLists, personsAndDepartmentsAreMaintainedInTheDock)
{
    for (const auto &[funcid, table] : {std::pair<int, QString>{206006, "person"}, {206008, "dept"}}) {
        open(funcid);
        command("新增");
        widgets::type("01\n");
        EXPECT_TRUE(save().contains("不允许为空"));
        // An ideographic space alone still counts as empty, and blanks around a name are cut off
        // before it is stored.
        widgets::type("\u3000");
        EXPECT_TRUE(save().contains("不允许为空"));
        widgets::type("\u3000张三 ");
        EXPECT_EQ(save(), "保存成功!");
        EXPECT_EQ(stored(table + "_bm, " + table + "_mc, memory_code", table + "_tbl"), "01 张三 ZS");
        // A taken code is an ordinary refusal: one box, and no fault to report.
        command("新增");
        widgets::type("01\n李四");
        EXPECT_EQ(save(), "存在重复记录或编码，请检查");
        EXPECT_EQ(stored(table + "_bm, " + table + "_mc, memory_code", table + "_tbl"), "01 张三 ZS");
    }
}

TEST_F(CodedLists, aPickerAnswersWithAStoredCodeOrNothing)
{
    run("insert into dept_tbl (dept_bm, dept_mc) values ('01', '销售部'), ('02', '仓库')");
    EXPECT_EQ(pick(206008, "w_dept",
                   [&] {
                       widgets::screenshot(sheet, "w_dept_picker");
                       views::doubleClick(*list, 2, "dept_mc");
                   }),
              "02");
    EXPECT_EQ(pick(206007, "w_dept",
                   [] {
                       widgets::press(Qt::Key_Down);
                       widgets::type("ck\n");
                   }),
              "02");
    EXPECT_EQ(pick(206008, "w_dept", [] { widgets::press(Qt::Key_Escape); }), "");

    EXPECT_EQ(pick(206006, "w_person",
                   [&] {
                       // With no person stored yet, the first choice neither answers nor closes
                       // the picker. The second one saves the typed row before it answers 07.
                       command("选  择");
                       command("新增");
                       widgets::type("07\n李四");
                       command("选  择");
                   }),
              "07");
    EXPECT_EQ(stored("person_mc", "person_tbl"), "李四");
}

} // namespace
