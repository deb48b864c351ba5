/*
 * Drives the system parameters window through opening, saving, refusal, a broken connection and
 * the ways of closing it. Its choices live in three places: the ini files, the table pzh_tbl and
 * the running program's context(). Most tests set these up first, work the window inside
 * inWindow(), and compare them once the window has closed. The rule behind the save tests is that
 * files, table and context change together or not at all.
 */
#include "sordin/parameters/aaaa.h"

#include <QCloseEvent>

#include "platform/core/ini.h"
#include "platform/ui/controls.h"
#include "platform/ui/unanswered_commit.h"
#include "quillon/menus/m_edit_bill.h"
#include "support/commit_cutter.h"
#include "support/printers.h"
#include "support/shop_test.h"

using namespace widgets;
using dialogs::Answer;

namespace {

class SystemParameters : public ShopTest
{
protected:
    // Each test starts without a stored numbering scheme; those that need one insert it
    // themselves.
    SystemParameters() { run("delete from pzh_tbl"); }

    // What the window shows: the chosen order and scheme, then the ticked options.
    QString shown(aaaa &window)
    {
        // The texts are cut, to 8 characters for the radio buttons and 4 for the boxes. The first
        // two orders differ early enough for this: one begins "日期  + 凭证" with two blanks, the
        // other "日期 + 凭证字" with one.
        QStringList ticked;
        for (RadioButton *button : {window.rb_1, window.rb_2, window.rb_3, window.rb_pzh1, window.rb_pzh2,
                                    window.rb_pzh3, window.rb_pzh4})
            if (button->isChecked())
                ticked << button->text().left(8);
        for (CheckBox *box : {window.cbx_1, window.cbx_sk, window.cbx_fk, window.cbx_lendbank,
                              window.cbx_lendrjz, window.cbx_summary, window.cbx_bank_shiyi})
            if (box->isChecked())
                ticked << box->text().left(4);
        return ticked.join('|');
    }
    // The action is set before the window opens, because opening a modal window does not return
    // until it is closed. The action therefore has to close the window itself.
    void inWindow(std::function<void(aaaa &)> action)
    {
        inNextModal<aaaa>(action);
        windows::open("aaaa");
    }
    // A key that was never written comes back as "missing", so it can be told from a stored value.
    QString boot(const QString &key) { return ini::read("config.ini", "boot", key, "missing"); }
};

TEST_F(SystemParameters, WithoutSettingsOpensOnTheDefaults)
{
    inWindow([&](aaaa &window) {
        screenshot(&window, "system_parameters");
        EXPECT_EQ(shown(window), "日期  + 凭证|现金与银行分开编|允许取消|允许个人");
        clickButton(&window, "取消(C)");
    });
    EXPECT_EQ(boot("pzpx"), "missing");
    EXPECT_EQ(rows("select * from pzh_tbl").size(), 0);
}

TEST_F(SystemParameters, ASavedChoiceIsOfferedAgainInTheNextRun)
{
    inWindow([&](aaaa &window) {
        click(window.rb_pzh3);
        click(window.rb_2);
        click(window.cbx_1);
        click(window.cbx_summary);
        // The focus is on a radio button and not on 保存, so this shows that Return saves from
        // anywhere in the form.
        focus(window.rb_2);
        press(Qt::Key_Return);
        EXPECT_TRUE(window.hasClosed());
    });
    EXPECT_EQ(context().gs_pzpx, "2");
    EXPECT_EQ(boot("pzpx"), "2");
    // The box was ticked by default, so the one click cleared it.
    EXPECT_EQ(ini::read("reportphset.ini", "app_env", "allow_qxsh"), "0");
    EXPECT_EQ(boot("save_summary"), "yes");
    // This box was not touched: a save writes all the options, not just the changed ones.
    EXPECT_EQ(boot("bank_shiyi"), "no");

    context().gl_pzh = 0; // as in a new run
    // The second round saves what the first one has just saved, which must neither change the
    // choices nor add a second row to the table.
    for (int time = 0; time < 2; ++time) {
        inWindow([&](aaaa &window) {
            EXPECT_EQ(shown(window), "日期 + 凭证字|现金与银行不分开|允许个人|是否自动");
            clickButton(&window, "保存S");
        });
    }
    // The stored number is one less than the button's: rb_pzh3 stores 2, and further down rb_pzh2
    // stands for 1 and rb_pzh4 for 3.
    EXPECT_EQ(rows("select bh_order from pzh_tbl"), (QList<ValueList>{{2}}));
    EXPECT_EQ(context().gl_pzh, 2);
}

TEST_F(SystemParameters, AnOrderThatIsNoneOfTheThreeOffersTheFirst)
{
    // Only 3 in this list is a known order. A number above or below the range and a text that is
    // no number all fall back to the first one.
    for (const auto &[stored, chosen] : {std::pair{"3", "日期 + 录入顺"},
                                         {"4", "日期  + 凭证"},
                                         {"0", "日期  + 凭证"},
                                         {"abc", "日期  + 凭证"}}) {
        ASSERT_TRUE(ini::write("config.ini", "boot", "pzpx", stored));
        inWindow([&](aaaa &window) {
            EXPECT_TRUE(shown(window).startsWith(chosen)) << stored;
            clickButton(&window, "取消(C)");
        });
    }
}

TEST_F(SystemParameters, ARefusedSaveChangesNothingAndStaysOpen)
{
    run("insert into pzh_tbl (bh_order) values (1)");
    // The trigger makes the database refuse any new row, while the old row with 1 shows whether a
    // failed save leaves the table as it was.
    run("create trigger refuse before insert on pzh_tbl for each row signal sqlstate '45000' "
        "set message_text = 'refused'");
    inWindow([&](aaaa &window) {
        EXPECT_TRUE(window.rb_pzh2->isChecked());
        click(window.rb_pzh4);
        click(window.rb_3);
        clickButton(&window, "保存S");
        EXPECT_TRUE(window.isOpen());
        clickButton(&window, "取消(C)");
    });
    EXPECT_THAT(dialogs.lastText().toStdString(), testing::HasSubstr("refused"));
    EXPECT_EQ(rows("select bh_order from pzh_tbl"), (QList<ValueList>{{1}}));
    EXPECT_EQ(context().gl_pzh, 1);
    // The order chosen with rb_3 has not reached the file either, so a refusal by the table also
    // holds back the ini files.
    EXPECT_EQ(boot("pzpx"), "missing");
}

// The commit cut: told at once where the server answers again, else found out by the next click, 取消 here,
// or by the close, which then closes the window. Either way the files and pzh_tbl end as one save left them,
// or as before.
TEST_F(SystemParameters, ASaveWhoseAnswerIsLostLeavesTheFilesAsTheTableHasIt)
{
    using Lost = CommitCutter::Lost;
    using Then = CommitCutter::Then;
    const QString unanswered = DbError::unansweredText();
    const struct {
        Lost lost;
        Then then;
        QStringList told;
        bool closedByTitleBar = false; // in place of 取消
    } cases[] = {
        {Lost::Answer, Then::ServerAnswers, {}},
        {Lost::Request,
         Then::ServerAnswers,
         {"保存失败：提交时与数据库的连接中断，没有保存，可以再次保存。"}},
        {Lost::Answer, Then::ServerAway, {unanswered, unanswered_commit::settledText("保存", true)}},
        // 取消 and the close take the changes along, so the box does not say that they are still shown; the
        // close asks first, as the edits are still there.
        {Lost::Request, Then::ServerAway, {unanswered, "上次的保存没有完成。"}},
        {Lost::Request,
         Then::ServerAway,
         {unanswered, "上次的保存没有完成。", "数据已修改，是否需要保存"},
         true},
    };
    CommitCutter network;
    for (const auto &test : cases) {
        SCOPED_TRACE(int(&test - cases));
        // Table, file and context all start at 1, so a 3 found afterwards can only come from this
        // case's save.
        run("delete from pzh_tbl");
        run("insert into pzh_tbl (bh_order) values (1)");
        ASSERT_TRUE(ini::write("config.ini", "boot", "pzpx", "1"));
        context().gl_pzh = 1;
        inWindow([&](aaaa &window) {
            click(window.rb_pzh4);
            click(window.rb_3);
            // The cut is set up after the edits, right before the click whose commit it is meant
            // for.
            network.cutNextSave(test.lost, test.then);
            clickButton(&window, "保存S");
            // If the save has already closed the window, both this block and the 取消 below are
            // skipped.
            if (window.isOpen() && test.closedByTitleBar) {
                // The answer is laid ready first, because close() asks its question before it
                // returns.
                dialogs.answer(Answer::No);
                window.close();
            }
            if (window.isOpen())
                clickButton(&window, "取消(C)");
        });
        EXPECT_EQ(dialogs.takeTexts(), test.told);
        // If only the answer was lost, the commit had reached the server and 3 is stored. If the
        // request was lost, the commit never arrived and 1 remains.
        const bool stored = test.lost == Lost::Answer;
        EXPECT_EQ(rows("select bh_order from pzh_tbl"), (QList<ValueList>{{stored ? 3 : 1}}));
        EXPECT_EQ(context().gl_pzh, stored ? 3 : 1);
        EXPECT_EQ(boot("pzpx"), stored ? "3" : "1");
    }
}

// Esc, the title bar's close and Alt+F4 (the window manager's close, as the title bar's) ask where anything
// was changed; 取消 and a window without changes close at once.
TEST_F(SystemParameters, EditsAreDroppedOnlyByAnAnswerOrByCancel)
{
    const std::pair<const char *, std::function<void(aaaa &)>> roads[] = {
        {"Esc", [](aaaa &) { press(Qt::Key_Escape); }},
        {"title bar", [](aaaa &window) { window.close(); }},
        {"Alt+F4",
         [](aaaa &window) {
             // The close event is sent directly, in place of the window manager that would turn
             // Alt+F4 into one.
             QCloseEvent close;
             QCoreApplication::sendEvent(&window, &close);
         }},
    };
    for (const auto &[road, closing] : roads) {
        for (const Answer answer : {Answer::Cancel, Answer::No, Answer::Yes}) {
            SCOPED_TRACE(std::string(road) + " " + std::to_string(int(answer)));
            run("delete from pzh_tbl");
            // The box has to start cleared, so that the single click below ticks it and counts as
            // a change.
            std::ignore = ini::write("config.ini", "boot", "sk_flag", "0");
            inWindow([&](aaaa &window) {
                // One change belongs to the ini file and the other to the table, so the answer Yes
                // has to show in both.
                click(window.cbx_sk);
                click(window.rb_pzh2);
                dialogs.answer(answer);
                closing(window);
                EXPECT_EQ(window.isOpen(), answer == Answer::Cancel);
                if (window.isOpen()) {
                    EXPECT_TRUE(window.cbx_sk->isChecked() && window.rb_pzh2->isChecked());
                    // 取消 closes without a question of its own, which is why a single text is
                    // expected below even after the answer Cancel.
                    clickButton(&window, "取消(C)");
                }
            });
            EXPECT_EQ(dialogs.takeTexts(), QStringList{"数据已修改，是否需要保存"});
            EXPECT_EQ(rows("select bh_order from pzh_tbl").size(), answer == Answer::Yes ? 1 : 0);
            EXPECT_EQ(boot("sk_flag"), answer == Answer::Yes ? "1" : "0");
        }
        // Ticked and cleared again is no change.
        inWindow([&](aaaa &window) {
            click(window.cbx_sk);
            click(window.cbx_sk);
            closing(window);
            EXPECT_TRUE(window.hasClosed());
        });
        // No answer was laid ready for this close; the empty list shows that the question did not
        // come up.
        EXPECT_EQ(dialogs.takeTexts(), QStringList());
    }
}

TEST_F(SystemParameters, TheBillMenuOpensIt)
{
    m_edit_bill menu;
    inNextModal<aaaa>([](aaaa &window) { clickButton(&window, "取消(C)"); });
    menu.find("m_sys")->click();
}

} // namespace
