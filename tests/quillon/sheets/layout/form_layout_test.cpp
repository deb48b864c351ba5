/*
 * Checks how the layout of a form is captured into columnset_tbl and applied again from there. The
 * first load for a kind without rows stores the form's design; later loads read the rows, which
 * tests change in between, and move, hide, rename or tag the form's columns.
 */
#include "quillon/sheets/layout/form_layout.h"

#include "support/shop_test.h"
#include "support/views.h"

namespace {

using Outcome = FormLayout::Outcome;

class FormLayouts : public ShopTest
{
protected:
    FormLayouts()
    {
        // The tags steer what is stored: "0" sets sys_flag, "2" sets sys_flag and database_flag,
        // no tag sets neither, and a column tagged "n" is left out.
        form.setDefinition(views::definition(R"({"style": "freeform", "columns": [
            {"name": "code", "title": "编码", "x": 400, "y": 20, "width": 150, "tag": "0"},
            {"name": "memo", "title": "备注", "x": 400, "y": 120, "width": 160},
            {"name": "unit", "title": "单位", "x": 400, "y": 220, "width": 170, "tag": "2"},
            {"name": "tel", "title": "电话", "x": 400, "y": 320, "width": 180},
            {"name": "own", "x": 900, "y": 420, "width": 100, "tag": "n"}]})"));
    }

    void storeDesign()
    {
        ASSERT_EQ(layout.load(form, 7, 300, 20), Outcome::Stored);
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"成功"});
    }
    void change(const QString &column, const QString &settings)
    {
        run("update columnset_tbl set " + settings + " where bill_xh = 7 and col_en = ?", {column});
    }
    Value stored()
    {
        // concat_ws leaves out a null, so a layout stored without widths gives "code 20 编码 1 0"
        // and one with widths "code 20 150 编码 1 0".
        return value(
            "select group_concat(concat_ws(' ', col_en, col_y, col_w, col_cn, sys_flag, database_flag) "
            "order by col_y separator '|') from columnset_tbl where bill_xh = 7");
    }

    RowStore form;
    FormLayout layout{FormLayout::Widths::AsDesigned};
};

TEST_F(FormLayouts, AKindWithoutRowsGetsTheDesignAndStoringAgainReplacesThem)
{
    storeDesign();
    EXPECT_EQ(stored(), "code 20 编码 1 0|memo 120 备注 0 0|unit 220 单位 1 1|tel 320 电话 0 0");
    form.modify("memo").tag = "n";
    EXPECT_TRUE(FormLayout(FormLayout::Widths::Stored).store(form, 7));
    EXPECT_EQ(stored(), "code 20 150 编码 1 0|unit 220 170 单位 1 1|tel 320 180 电话 0 0");
}

TEST_F(FormLayouts, ShownColumnsCloseUpOverHiddenOnes)
{
    storeDesign();
    change("memo", "print_flag = 0, database_flag = 1");
    change("tel", "col_cn = 'O''B~\"', database_flag = 1");
    ASSERT_EQ(layout.load(form, 7, 300, 20), Outcome::Applied);
    EXPECT_FALSE(form.object("memo")->visible || form.object("memo_t")->visible);
    // With memo hidden, unit moves up from 220 to 120 and tel from 320 to 220. Each keeps its own
    // width here.
    EXPECT_EQ(form.object("unit")->y, 120);
    EXPECT_EQ(form.object("unit")->width, 170);
    // 80 is the column's x of 400 less the 300 and the 20 passed to load.
    EXPECT_EQ(QPoint(form.object("tel_t")->x, form.object("tel_t")->y), QPoint(80, 220));
    EXPECT_EQ(form.object("tel_t")->text, "O'B~\"");
    // tel gets "1" for database_flag alone, unit "2" for both flags, and the hidden memo no tag
    // although its flag is set.
    EXPECT_EQ(form.object("tel")->tag + form.object("unit")->tag + form.object("memo")->tag, "12");
    EXPECT_EQ(layout.is_tab_col, QStringList({"code", "unit", "tel"}));
    EXPECT_EQ(layout.is_fz_column, QStringList({"unit", "tel"}));
    EXPECT_EQ(layout.lastY, 220);
}

TEST_F(FormLayouts, AHeadTakesTheWidthOfItsNewPlace)
{
    FormLayout head(FormLayout::Widths::Stored);
    ASSERT_TRUE(head.store(form, 7));
    change("memo", "print_flag = 0");
    ASSERT_EQ(head.load(form, 7, 0, 0), Outcome::Applied);
    // unit moves to the place of memo and takes its width of 160; tel takes the 170 of unit.
    EXPECT_EQ(form.object("unit")->width, 160);
    EXPECT_EQ(form.object("tel")->width, 170);
}

TEST_F(FormLayouts, AMissingSettingIsSkippedAlone)
{
    storeDesign();
    change("code", "col_cn = '代码'");
    // An x of 0 counts as missing and keeps memo visible in spite of its print_flag. The null x of
    // unit, by contrast, costs it only the position: its new title still arrives.
    change("memo", "col_x = 0, print_flag = 0");
    change("unit", "col_x = null, col_cn = '计量'");
    change("tel", "col_cn = null, col_x = 500, print_flag = null");
    ASSERT_EQ(layout.load(form, 7, 0, 0), Outcome::Applied);
    EXPECT_EQ(form.object("code_t")->text + form.object("unit_t")->text + form.object("tel_t")->text,
              "代码计量电话");
    EXPECT_TRUE(form.object("memo")->visible);
    EXPECT_EQ(form.object("unit")->x, 400);
    EXPECT_EQ(form.object("tel")->x, 500);
}

TEST_F(FormLayouts, FailuresLeaveTheStoredLayoutAlone)
{
    storeDesign();
    change("code", "col_cn = '代码'");
    const Value before = stored();
    // Without this column the stored rows cannot be read, and load reports that by its result
    // alone.
    run("alter table columnset_tbl rename column tip_flag to gone");
    EXPECT_EQ(layout.load(form, 7, 0, 0), Outcome::Failed);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    run("alter table columnset_tbl rename column gone to tip_flag");
    run("create trigger refuse before insert on columnset_tbl for each row signal sqlstate '45000'");
    EXPECT_FALSE(layout.store(form, 7));
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"失败"});
    // The inserts fail, yet the old rows are all there, so storing replaces a layout as a whole or
    // not at all.
    EXPECT_EQ(stored(), before);
}

} // namespace
