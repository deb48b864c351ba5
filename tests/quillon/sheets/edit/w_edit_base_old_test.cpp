/*
 * Saves customers through a dialog derived from w_edit_base_old that draws the code of a new
 * record from its table's rule in the act of saving. The window holds the parts of the rule from
 * its opening on, while the last number is looked up at each drawing, so codes drawn elsewhere are
 * respected. One fixture works alone and imitates the other program by statements; the other sets
 * a real clerk's program beside the dialog on the same database.
 */
#include "quillon/sheets/edit/w_edit_base_old.h"

#include "quillon/lists/dw_keysearch.h"
#include "quillon/sheets/numbering/numbering.h"
#include "support/shared_shop.h"
#include "support/shop_test.h"

namespace {

// A customer dialog that gives a new customer the next code of its table's rule as it saves it.
class NumberedContactDialog : public w_edit_base_old
{
public:
    explicit NumberedContactDialog(const QString &table)
    {
        setKind(Kind::Main);
        is_max_tbl = table;
        is_key_column = "kh_bm";
        dw_browse->setDefinition("d_test_edit_contacts");
    }

    int ue_save() override
    {
        const int row = dw_browse->currentRow();
        // Only a new record with something entered draws a code; a stored one keeps its own when
        // it is changed.
        if (dw_browse->rowState(row) == RowState::NewChanged) {
            const std::optional<QString> code = numbering::drawCode(is_max_tbl, is_first_char, il_no_len);
            // Without a code in the key column nothing is saved.
            if (!code || !dw_browse->setItem(row, is_key_column, *code))
                return -1;
        }
        return wf_save(*dw_browse) > 0 ? 1 : -1;
    }

    QString enter(const QString &name)
    {
        const int row = dw_browse->insertRow();
        dw_browse->setItem(row, "kh_mc", name);
        // ue_save works on the current row, so the new one has to become current first. A failed
        // save returns an empty code.
        dw_browse->scrollToRow(row);
        return ue_save() == 1 ? dw_browse->text(row, "kh_bm") : QString();
    }
};

class NumberedEdit : public ShopTest
{
protected:
    NumberedContactDialog *open(const QString &table = "contacts_tbl")
    {
        return widgets::open(std::make_unique<NumberedContactDialog>(table));
    }
};

TEST_F(NumberedEdit, NewCustomersTakeTheNextCodesOfTheRuleWhoeverDrewTheLast)
{
    NumberedContactDialog *window = open();
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // Three parts in one text: kind of rule 0, prefix KH and four digits.
    EXPECT_EQ(window->is_bmgz + window->is_first_char + QString::number(window->il_no_len), "0KH4");
    EXPECT_EQ(window->enter("东方商行"), "KH0001");
    EXPECT_EQ(window->enter("西湖百货"), "KH0002");

    // What another program saves on its own connection (NumberedEditBesideAClerk has a real one).
    run("update max_tbl set max_no = max_no + 1 where tbl_name = 'contacts_tbl' and prefix = 'KH'");
    run("insert into contacts_tbl (kh_bm, kh_mc) values ('KH0003', '他处')");
    // The dialog last drew 2, but the stored series stands at 3, so the next is KH0004 and not a
    // second KH0003.
    EXPECT_EQ(window->enter("南山"), "KH0004");
    EXPECT_EQ(value("select group_concat(kh_bm order by kh_bm) from contacts_tbl"),
              "KH0001,KH0002,KH0003,KH0004");
}

// The dialog in this process and a clerk's program at another machine, which files a new customer of a
// delivery note under the same rule.
class NumberedEditBesideAClerk : public SharedShopTest
{
protected:
    NumberedEditBesideAClerk()
    {
        root.run("delete from contacts_tbl");
        ConnectOptions options = server.options();
        // The dialog must work on the very database that root and the clerk use.
        options.database = root.value("select database()").toText();
        EXPECT_TRUE(sqlca().connect(options));
    }
    ~NumberedEditBesideAClerk() override
    {
        // The windows go before the context in which they work is reset.
        widgets::destroyWindows();
        resetContext();
    }
};

TEST_F(NumberedEditBesideAClerk, TheNextCodeFollowsTheOneThatTheOtherProgramDrew)
{
    auto *window = widgets::open(std::make_unique<NumberedContactDialog>("contacts_tbl"));
    EXPECT_EQ(window->enter("东方商行"), "KH0001");
    const auto clerk = newClerk();
    EXPECT_EQ(clerk->perform({"new 他处-1 1", "save"}), QStringList{"保存成功"});
    EXPECT_EQ(root.value("select kh_bm from contacts_tbl where kh_mc = '他处-1'"), "KH0002");
    // The clerk's program took KH0002 in between, and the window, open all the while, goes on
    // behind it.
    EXPECT_EQ(window->enter("南山"), "KH0003");
}

TEST_F(NumberedEdit, AMissingPartOfTheRuleHasItsDefaultAndAMissingRuleIsReported)
{
    run("insert into bmgz_tbl (pj_lb, bmgz_en, qzui, xh_len) values ('no_length', '1', 'X', null), "
        "('no_prefix', null, null, 6)");
    // The text is kind and prefix together. A missing length becomes 4 and missing texts stay
    // empty; only a missing rule is reported, with length 0.
    const std::tuple<const char *, const char *, qint64, bool> cases[] = {
        {"no_length", "1X", 4, false}, {"no_prefix", "", 6, false}, {"no_rule", "", 0, true}};
    for (const auto &[table, text, length, reported] : cases) {
        NumberedContactDialog *window = open(table);
        EXPECT_EQ(window->is_bmgz + window->is_first_char, text) << table;
        EXPECT_EQ(window->il_no_len, length) << table;
        // Without a message this gives an empty one, so title and text together compare equal to
        // "".
        const dialogs::Message shown = dialogs.messages.value(0);
        EXPECT_EQ(shown.title + shown.text, reported ? "提示编号规则异常" : "") << table;
        // Emptied so that the next table does not find this message first.
        dialogs.takeTexts();
        window->close();
    }
}

} // namespace
