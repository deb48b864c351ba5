/*
 * Drives a customer dialog derived from w_edit_base1 through its button strips, the question
 * before leaving a record, saving with its code series, stored layouts and the storing of
 * auxiliary values. ContactDialog notes the hooks it overrides in hooks and the results of wf_save
 * in savedAs, and the tests read the course of events from these two. LegacyEdit stores two
 * customers, and its open() sets window and form, so it has to run before a test uses either.
 * LegacyLayout adds helpers that write and read the layout of kind 41 in columnset_tbl.
 */
#include "quillon/sheets/edit/w_edit_base1.h"

#include "platform/ui/geometry.h"
#include "platform/ui/unanswered_commit.h"
#include "quillon/frame/u_cst_toolbarstrip.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/sheets/record/record.h"
#include "support/commit_cutter.h"
#include "support/shop_test.h"
#include "support/views.h"

#include <QAbstractButton>

using dialogs::Answer;
using widgets::type;

namespace {

// A customer dialog as the application would derive one: it saves with the window's functions and
// keeps the series of the KH codes in step.
class ContactDialog : public w_edit_base1
{
public:
    ContactDialog()
    {
        setKind(Kind::Main); // so that a test reads from top to bottom
        is_max_tbl = "contacts_tbl";
        is_key_column = "kh_bm";
        dw_browse->setDefinition("d_test_edit_contacts");
        dw_browse->modifyDefinition().detailHeight = 1456; // one record at a time
        dw_browse->setScrollBars(false, false);
    }

    void ue_up() override { step("ue_up", record::Step::Prior); }
    void ue_next() override { step("ue_next", record::Step::Next); }
    void ue_savecopy() override { hooks << "ue_savecopy"; }
    void ue_ok() override { hooks << "ue_ok"; }
    void ue_close() override { hooks << "ue_close"; }
    // Checks, saves, then brings the series into step. A failure at one step keeps the later ones
    // from running, so the series does not move for a record that was not stored.
    int ue_save() override
    {
        hooks << "ue_save";
        if (ue_beforesave() != 1)
            return -1;
        const int row = dw_browse->currentRow();
        // State and stored code are taken before wf_save, because wf_aftersave has to compare with
        // what the row was and not with what saving makes of it.
        const RowState state = dw_browse->rowState(row);
        const QString before = dw_browse->originalItem(row, is_key_column).toText();
        const int saved = wf_save(*dw_browse);
        // Noted before the failure returns, so that refused and unanswered saves appear in the
        // list too.
        savedAs << saved;
        if (saved < 0)
            return -1;
        return wf_aftersave(state, is_max_tbl, dw_browse->text(row, is_key_column), before, "KH") ? 1 : -1;
    }

    QStringList hooks;
    QList<int> savedAs;

protected:
    void opened() override
    {
        // The copy button is hidden after the base has opened but still during opening, which
        // decides where the strip ends up. The rows are retrieved last.
        w_edit_base1::opened();
        if (withoutCopy)
            wf_setvisible_copy(false);
        dw_browse->retrieve();
    }

public:
    bool withoutCopy = false;

private:
    // Really moves the row besides noting the hook, so a test can check both that the button
    // arrived and that the record changed.
    void step(const char *hook, record::Step to)
    {
        hooks << hook;
        record::move(*dw_browse, to);
    }
};

class LegacyEdit : public ShopTest
{
protected:
    LegacyEdit()
    {
        run("insert into contacts_tbl (kh_bm, kh_mc, tel1) values ('KH0001', '东方商行', '111'), "
            "('KH0002', '西湖百货', '222')");
    }

    void open(bool withoutCopy = false)
    {
        auto made = std::make_unique<ContactDialog>();
        // Set before the window opens, because opened() reads it.
        made->withoutCopy = withoutCopy;
        window = widgets::open(std::move(made));
        // Belongs to the window and is valid only as long as that is; each call to open() sets it
        // anew.
        form = window->dw_browse;
    }
    QString captions(const u_cst_toolbarstrip *strip) const
    {
        QStringList shown;
        for (const QAbstractButton *button : strip->findChildren<QAbstractButton *>()) {
            // Hidden buttons are still children of the strip and have to be left out. A strip that
            // shows none gives an empty text.
            if (button->isVisible())
                shown << button->text();
        }
        return shown.join('|');
    }
    int rightEdge(const QWidget *control) const
    {
        const QRect place = units::geometry(control);
        return place.x() + place.width();
    }
    Value series()
    {
        return value("select max_no from max_tbl where tbl_name = 'contacts_tbl' and prefix = 'KH'");
    }
    // Code and name follow each other directly and records are parted by commas, as in
    // KH0001东方商行,KH0002西湖百货.
    Value stored() { return value("select group_concat(kh_bm, kh_mc order by kh_bm) from contacts_tbl"); }

    // Becomes null by itself when the window is destroyed.
    QPointer<ContactDialog> window;
    dw_keysearch *form = nullptr;
};

TEST_F(LegacyEdit, EachStripRaisesTheHooksOfItsOwnButtons)
{
    open();
    EXPECT_EQ(captions(window->uo_tool1), "上一条|下一条");
    EXPECT_EQ(captions(window->uo_tool), "复制增加|确  定|取  消");
    EXPECT_EQ(captions(window->uo_toolback), "");
    // Our font needs more than the strips' height for a text under a picture: they give way, and keep
    // the places they were given.
    for (const QAbstractButton *button : window->uo_tool->findChildren<QAbstractButton *>())
        EXPECT_GE(button->height(), 24 + button->fontMetrics().height());
    EXPECT_EQ(units::geometry(window->uo_tool).height(), 132);
    widgets::screenshot(window, "w_edit_base1");
    window->uo_tool->of_additem("帮助", "help.png");
    for (const char *button : {"下一条", "上一条", "复制增加", "确  定", "取  消", "帮助"})
        widgets::clickButton(window, button);
    // Six clicks but five hooks: the added 帮助 button raises none of them. Going forward and back
    // again ends on row 1.
    EXPECT_EQ(window->hooks, QStringList({"ue_next", "ue_up", "ue_savecopy", "ue_ok", "ue_close"}));
    EXPECT_EQ(form->currentRow(), 1);
    // The navigation strip passes on no command but its own.
    window->uo_tool1->ue_buttonclicked("确  定");
    EXPECT_EQ(window->hooks.size(), 5);
    // The overridden ue_close only notes its call, so the click on 取  消 has not closed the window.
    EXPECT_TRUE(window->isOpen());
}

TEST_F(LegacyEdit, TheCommandStripEndsAtTheRightEdgeOnceAndForAll)
{
    open();
    const int width = units::geometry(window).width();
    EXPECT_EQ(rightEdge(window->uo_tool), width);
    // The back strip fills the space between the other two without gap or overlap.
    EXPECT_EQ(units::geometry(window->uo_toolback).x(), rightEdge(window->uo_tool1));
    EXPECT_EQ(rightEdge(window->uo_toolback), units::geometry(window->uo_tool).x());
    units::resize(window, width + 400, units::geometry(window).height());
    widgets::settle();
    // The window is 400 wider, yet the strip still ends at the old width: it is placed during
    // opening and does not follow.
    EXPECT_EQ(rightEdge(window->uo_tool), width);

    // Hidden during opening, the copy button leaves a narrower strip at the edge; hidden later, the
    // strip keeps its left edge.
    window->close();
    open(true);
    EXPECT_EQ(captions(window->uo_tool), "确  定|取  消");
    // Without the copy button the strip is 150 narrower, 691 in place of 841, and still touches
    // the right edge.
    EXPECT_EQ(units::geometry(window->uo_tool).width(), 841 - 150);
    EXPECT_EQ(rightEdge(window->uo_tool), width);
    window->wf_setvisible_copy(false);
    window->wf_setvisible_copy(true);
    EXPECT_EQ(rightEdge(window->uo_tool), width - 150);
    widgets::screenshot(window, "w_edit_base1_without_copy");
}

TEST_F(LegacyEdit, TheQuestionFollowsTheStateOfTheCurrentRow)
{
    open();
    type("KH0009\t新名字");
    // No on a stored row returns 1, as the caller may go on, and puts the stored values back. The
    // row itself stays.
    dialogs.answer(Answer::No);
    EXPECT_EQ(window->wf_asksave(*form), 1);
    EXPECT_EQ(form->text(1, "kh_bm") + form->text(1, "kh_mc"), "KH0001东方商行");
    EXPECT_EQ(form->rowState(1), RowState::Unchanged);
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"数据已修改，是否需要保存"});

    // A new row in which nothing was entered is removed without a question, and -2 tells the
    // caller that the row is gone.
    form->scrollToRow(form->insertRow());
    EXPECT_EQ(window->wf_asksave(*form), -2);
    EXPECT_EQ(form->rowCount(), 2);
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // Answer, result and rows left: Cancel keeps the new row, No removes it, Yes stores it.
    const std::tuple<Answer, int, int> cases[] = {
        {Answer::Cancel, -1, 3}, {Answer::No, -2, 2}, {Answer::Yes, 1, 3}};
    for (const auto &[answer, result, rows] : cases) {
        // The row that Cancel kept serves the next case; only after No has removed it is a new one
        // needed.
        if (form->rowCount() == 2)
            form->scrollToRow(form->insertRow());
        form->setItem(form->currentRow(), "kh_bm", "KH0003");
        form->setItem(form->currentRow(), "kh_mc", "新");
        dialogs.answer(answer);
        EXPECT_EQ(window->wf_asksave(*form), result);
        EXPECT_EQ(form->rowCount(), rows);
    }
    EXPECT_EQ(stored(), "KH0001东方商行,KH0002西湖百货,KH0003新");
    // Only Yes reaches ue_save. The 1 stands for a record newly stored, and the 2 further down for
    // a stored one that was changed.
    EXPECT_EQ(window->savedAs, QList<int>{1});
    form->setItem(1, "kh_mc", "改");
    dialogs.answer(Answer::Yes);
    form->scrollToRow(1);
    EXPECT_EQ(window->wf_asksave(*form), 1);
    EXPECT_EQ(window->savedAs, QList<int>({1, 2}));

    // With no row there is no current record to ask about, and the result is 1.
    form->clear();
    EXPECT_EQ(window->wf_asksave(*form), 1);
}

TEST_F(LegacyEdit, ARefusedOrUncommittedSaveKeepsTheRecordForAnotherTry)
{
    open();
    form->scrollToRow(form->insertRow());
    form->setCurrentColumn("kh_bm");
    // KH0002 is already stored, so the server refuses the record. The row stays NewChanged and can
    // be saved under another code.
    type("KH0002\t南山");
    EXPECT_EQ(window->ue_save(), -1);
    EXPECT_EQ(dialogs.takeTexts(), QStringList({"存在重复记录或编码，请检查"}));
    EXPECT_EQ(form->rowState(3), RowState::NewChanged);

    form->setItem(3, "kh_bm", "KH0005");
    CommitCutter network;
    network.cutNextSave(CommitCutter::Lost::Request, CommitCutter::Then::ServerAway);
    EXPECT_EQ(window->ue_save(), -1);
    // Whether the record arrived is not known, so the row must still count as new.
    EXPECT_EQ(form->rowState(3), RowState::NewChanged);
    EXPECT_EQ(dialogs.takeTexts(), QStringList{DbError::unansweredText()});
    EXPECT_EQ(window->ue_save(), 1);
    // The next save first settles what became of the unanswered one, here that it was not stored,
    // and then stores the record.
    EXPECT_EQ(dialogs.takeTexts().value(0), unanswered_commit::settledText("保存", false));
    EXPECT_EQ(window->savedAs, QList<int>({record::notSaved, record::notKnown, record::savedNew}));
    EXPECT_EQ(stored(), "KH0001东方商行,KH0002西湖百货,KH0005南山");
    // The series follows the code that was typed, KH0005, although none was drawn.
    EXPECT_EQ(series(), 5);
}

TEST_F(LegacyEdit, TheSeriesFollowsNewAndRecodedRecordsOnly)
{
    run("insert into max_tbl values ('contacts_tbl', 'KH', 3)");
    // State, code, code before and the series expected afterwards. All cases run on the same
    // series, so the order matters: those that must leave the 3 alone come before the two that
    // raise it, to 12 and then to 40000.
    const std::tuple<RowState, const char *, const char *, int> cases[] = {
        {RowState::Changed, "KH0090", "KH0090", 3}, // unchanged code
        {RowState::Changed, "KH0090", "", 3},       // no code before
        {RowState::NewChanged, "KH0001", "KH0001", 3}, {RowState::NewChanged, "KH", "", 3},
        {RowState::Changed, "KH0012", "KH0002", 12},   {RowState::NewChanged, "KH40000", "", 40000}};
    for (const auto &[state, code, before, after] : cases) {
        EXPECT_TRUE(w_edit_base1::wf_aftersave(state, "contacts_tbl", code, before, "KH"));
        // What the series shows after a rollback has been committed by wf_aftersave itself.
        sqlca().rollback();
        EXPECT_EQ(series(), after) << code;
    }
}

TEST_F(LegacyEdit, EscapeKeepsTheRecordAndClosingRollsBackWhatIsPending)
{
    auto dialog = std::make_unique<ContactDialog>();
    dialog->setKind(Window::Kind::Modal);
    // Opening a modal dialog does not return until it is closed, so its steps have to be handed
    // over beforehand.
    widgets::inNextModal<ContactDialog>([this](ContactDialog &opened) {
        type("KH0009");
        widgets::press(Qt::Key_Escape); // the typing is taken back
        widgets::press(Qt::Key_Escape); // and the record stays
        ASSERT_TRUE(opened.isOpen());
        EXPECT_EQ(opened.dw_browse->editText(), "KH0001");
        // Written on the dialog's connection and not committed; the last check finds no KH0100, so
        // closing undid it.
        ASSERT_TRUE(sqlca().execute("insert into contacts_tbl (kh_bm) values ('KH0100')"));
        opened.close();
    });
    windows::open(std::move(dialog));
    EXPECT_EQ(stored(), "KH0001东方商行,KH0002西湖百货");
}

class LegacyLayout : public LegacyEdit
{
protected:
    // An empty Value is stored as null, which differs from 0 or an empty text: a null print_flag
    // still shows the column, and a null caption keeps the designed one.
    void layout(const QString &column, int x, int y, const Value &shown, const Value &caption)
    {
        run("insert into columnset_tbl (bill_xh, col_en, col_x, col_y, print_flag, col_cn) values (41, ?, ?, "
            "?, ?, ?)",
            {column, x, y, shown, caption});
    }
    QPoint at(const QString &object) const { return {form->object(object)->x, form->object(object)->y}; }
    Value recorded()
    {
        // concat_ws leaves out nulls, so a missing caption is written as '-' to keep the parts of
        // each entry in their places.
        return value("select group_concat(concat_ws(' ', col_en, col_y, ifnull(col_cn, '-'), print_flag, "
                     "dddw_data) order by col_en separator '|') from columnset_tbl where bill_xh = 41");
    }
};

TEST_F(LegacyLayout, ShownColumnsCloseUpAndTheFormEndsBelowTheLowest)
{
    layout("kh_bm", 500, 100, 1, "编号");
    // Hidden, this column gives up its place at 200: tel1 moves up from 300 to 200 and address
    // from 400 to 300.
    layout("kh_mc", 500, 200, 0, {});
    layout("tel1", 500, 300, {}, "O'B 电话号码");
    layout("address", 500, 400, 1, {});
    open();
    EXPECT_EQ(window->wf_loadsetting_main(*form, 41), 1);
    EXPECT_FALSE(form->object("kh_mc")->visible || form->object("kh_mc_t")->visible);
    EXPECT_EQ(at("kh_bm"), QPoint(500, 100));
    EXPECT_EQ(at("tel1"), QPoint(500, 200));
    EXPECT_EQ(at("address"), QPoint(500, 300));
    EXPECT_EQ(at("address_t"), QPoint(147, 300));
    EXPECT_EQ(form->object("tel1_t")->text + form->object("address_t")->text, "O'B 电话号码地址");
    // The lowest column shown begins at 300 and the form ends 104 below that. Further down, 600
    // leads to 704 in the same way.
    EXPECT_EQ(form->definition().detailHeight, 404);
    EXPECT_EQ(units::geometry(form).height(), 404);
    widgets::screenshot(window, "w_edit_base1_layout");

    // A kind without a layout, applied next, keeps what the form has.
    form->modify("address").y = 600;
    EXPECT_EQ(window->wf_loadsetting_main(*form, 42), 1);
    EXPECT_EQ(form->definition().detailHeight, 404);
    EXPECT_EQ(at("address"), QPoint(500, 600));

    // One shown without a stored place stays where it is, and the form ends below it too.
    run("insert into columnset_tbl (bill_xh, col_en, col_x, col_y, print_flag)"
        " values (43, 'kh_bm', 500, 100, 1), (43, 'address', null, null, 1)");
    EXPECT_EQ(window->wf_loadsetting_main(*form, 43), 1);
    EXPECT_EQ(at("address"), QPoint(500, 600));
    EXPECT_EQ(form->definition().detailHeight, 704);
}

TEST_F(LegacyLayout, AKindWithoutALayoutLeavesTheFormAsDesigned)
{
    open();
    const int height = form->definition().detailHeight;
    const QPoint code = at("kh_bm");
    const QRect place = units::geometry(form);
    EXPECT_EQ(window->wf_loadsetting_main(*form, 41), 1);
    // The only row hides its column. As the kind then shows nothing at all, it counts as having no
    // layout.
    layout("kh_bm", 0, 900, 0, "零");
    EXPECT_EQ(window->wf_loadsetting_main(*form, 41), 1);
    EXPECT_EQ(units::geometry(form), place);
    EXPECT_EQ(form->definition().detailHeight, height);
    EXPECT_EQ(at("kh_bm"), code);
    EXPECT_TRUE(form->object("kh_bm")->visible);
    // Only the row inserted here is found, so applying a layout records none of its own in this
    // window.
    EXPECT_EQ(value("select count(*) from columnset_tbl where bill_xh = 41"), 1);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(LegacyLayout, RecordingReplacesTheKindsRowsByTheFormsColumns)
{
    layout("gone", 500, 100, 1, "旧");
    RowStore designed;
    // Covers what recording has to decide: kh_mc has an expression for its visibility and is
    // recorded as 0 although that gives 1, tel1 has no title and gets a null caption, and bz with
    // its tag "n" and the plain text note are left out.
    designed.setDefinition(views::definition(R"json({"style": "freeform", "columns": [
        {"name": "kh_bm", "title": "编码", "x": 400, "y": 20, "width": 500},
        {"name": "kh_mc", "title": "名称", "x": 400, "y": 120, "width": 500, "visible": "if(1 = 1, 1, 0)"},
        {"name": "tel1", "x": 400, "y": 220, "width": 500},
        {"name": "bz", "title": "备注", "x": 400, "y": 320, "width": 500, "tag": "n"}],
        "objects": [{"name": "note", "text": "说明", "x": 10, "y": 10}]})json"));
    open();
    EXPECT_EQ(window->wf_getvisibleobj_main(designed, 41), 1);
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"成功"});
    EXPECT_EQ(recorded(), "kh_bm 20 编码 1 0|kh_mc 120 名称 0 0|tel1 220 - 1 0");

    const Value before = recorded();
    // The insert is refused here, and below a column is missing. Both times the earlier rows must
    // survive, so removing and replacing them has to be one transaction.
    run("create trigger refuse before insert on columnset_tbl for each row signal sqlstate '45000'");
    EXPECT_EQ(window->wf_getvisibleobj_main(designed, 41), -1);
    run("drop trigger refuse");
    run("alter table columnset_tbl rename column tip_flag to gone");
    EXPECT_EQ(window->wf_getvisibleobj_main(designed, 41), -1);
    run("alter table columnset_tbl rename column gone to tip_flag");
    EXPECT_EQ(dialogs.takeTexts(), QStringList({"失败", "失败"}));
    EXPECT_EQ(recorded(), before);

    CommitCutter network;
    network.cutNextSave(CommitCutter::Lost::Request, CommitCutter::Then::ServerAway);
    EXPECT_EQ(window->wf_getvisibleobj_main(designed, 41), -1);
    EXPECT_EQ(dialogs.lastText(), DbError::unansweredText());
}

TEST_F(LegacyEdit, StoringAValueCommitsWhatWasPendingAndAFailureUndoesItAlone)
{
    open();
    // The blanks around the name are stored with it, while a value of blanks alone is not stored.
    form->setItem(1, "kh_mc", "  东方 ");
    form->setItem(1, "tel1", " ");
    ASSERT_TRUE(sqlca().execute("update contacts_tbl set bz = '一' where kh_bm = 'KH0001'"));
    EXPECT_EQ(w_edit_base1::wf_autoadd(*form, 1, {"kh_mc", "tel1"}, {"names", "phones"}), 1);
    // Nothing is left to undo: wf_autoadd has committed its own value and the pending update with
    // it.
    sqlca().rollback();
    EXPECT_EQ(value("select group_concat(fz_column, '=', fz_value) from fz_tbl where fz_column in ('names', "
                    "'phones')"),
              "names=  东方 ");
    EXPECT_EQ(value("select bz from contacts_tbl where kh_bm = 'KH0001'"), "一");

    run("create trigger refuse before insert on fz_tbl for each row "
        "if new.fz_value = '坏' then signal sqlstate '45000'; end if");
    form->setItem(1, "tel1", "坏");
    ASSERT_TRUE(sqlca().execute("update contacts_tbl set bz = '二' where kh_bm = 'KH0001'"));
    // The refused value comes first. Its failure takes the pending update along, so bz stays at 一,
    // but the next value is still stored under 'more'.
    w_edit_base1::wf_autoadd(*form, 1, {"tel1", "kh_mc", "address"}, {"phones", "more", "ignored"});
    EXPECT_EQ(value("select bz from contacts_tbl where kh_bm = 'KH0001'"), "一");
    EXPECT_EQ(value("select count(*) from fz_tbl where fz_column = 'more'"), 1);

    RowStore goods;
    goods.setDefinition(views::definition(R"({"columns": [
        {"name": "a", "width": 300, "dropDown": {"list": "d_test_edit_values", "display": "fz_value"}}]})"));
    // Limits the list of column a to the values stored under names, which the first call above put
    // there.
    EXPECT_EQ(w_edit_base1::wf_setdddw(goods, {"a"}, {"names"}), 1);
    EXPECT_EQ(goods.dropDownList("a")->text(1, "fz_value"), "  东方 ");
}

} // namespace
