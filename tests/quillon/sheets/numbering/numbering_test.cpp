/*
 * Checks how codes are numbered against a real database: serials are counted in max_tbl for each
 * pair of table and prefix, inside the caller's transaction. The first tests cover drawing,
 * waiting and rollback, the middle ones how codes already in use are passed over. The last two
 * cover the rules in bmgz_tbl, which decide the prefix and the serial's length. Several tests rely
 * on a rollback or an earlier draw in the same test, so their lines can't be reordered freely.
 */
#include "quillon/sheets/numbering/numbering.h"

#include "platform/core/clock.h"
#include "quillon/sheets/numbering/numbering_rule.h"
#include "support/outcomes.h"
#include "support/shop_test.h"

#include <QScopeGuard>

#include <future>

namespace {

class Numbering : public ShopTest
{
protected:
    // A Value left empty is stored as null, which is how the tests set a rule without a length or
    // levels. Replacing lets a test set the rule of one table repeatedly.
    void setRule(const QString &table, const Value &code, const Value &prefix, const Value &length,
                 const Value &levels = {})
    {
        run("replace into bmgz_tbl (pj_lb, bmgz_en, qzui, xh_len, bmgz_cn) values (?, ?, ?, ?, ?)",
            {table, code, prefix, length, levels});
    }
};

TEST_F(Numbering, DrawsEachSeriesOnItsOwnAndLeavesNoGapAfterARollback)
{
    // This only looks at the next serial; the draw after it still gets 0001.
    EXPECT_EQ(f_get_max_no_new("bill_tbl", "SK", 4), "0001");
    EXPECT_EQ(numbering::drawCode("bill_tbl", "SK", 4), "SK0001");
    EXPECT_EQ(numbering::drawCode("bill_tbl", "SK", 4), "SK0002");
    EXPECT_EQ(f_draw_no("bill_tbl", "O'B"), 1);
    EXPECT_EQ(f_draw_no("cp_tbl", "SK"), 1);
    ASSERT_TRUE(isStored(sqlca().commit()));
    // The commit above fixes the series at 2. Serial 3 is drawn and rolled back, so it is offered
    // and drawn again, leaving no gap.
    EXPECT_EQ(f_draw_no("bill_tbl", "SK"), 3);
    sqlca().rollback();
    EXPECT_EQ(f_get_max_no_new("bill_tbl", "SK", 4), "0003");
    EXPECT_EQ(f_draw_no("bill_tbl", "SK"), 3);
}

TEST_F(Numbering, ASecondUserWaitsForTheFirstAndGetsTheNextSerial)
{
    // The row is inserted but not committed, so the other thread's insert for the same series has
    // to wait for it.
    ASSERT_TRUE(db().execute("insert into max_tbl values ('bill_tbl', 'SK', 1)"));
    auto second = std::async(std::launch::async, [] { return f_draw_no("bill_tbl", "SK"); });
    // The commit may come only once the other insert is seen waiting in the server's process list.
    // Committing earlier could let the second draw run without any wait, and the test would prove
    // nothing.
    EXPECT_TRUE(widgets::waitUntil([this] {
        return db().selectRow("select count(*) from information_schema.processlist where db = database() and "
                              "info like 'insert into max_tbl%'")[0] == Value(1);
    }));
    ASSERT_TRUE(isStored(db().commit()));
    EXPECT_EQ(second.get(), 2);
}

TEST_F(Numbering, RaisesASeriesButNeverLowersItOrCutsASerial)
{
    // KH0099 raises the series to 99, and KH0001 must not lower it. The others count for nothing:
    // another prefix, a serial with a letter, no serial, and a number far too long to continue
    // from. Noting them still succeeds.
    for (const char *code : {"KH0099", "KH0001", "XY5000", "KH12A", "KH", "KH6901234567892"})
        ASSERT_TRUE(numbering::noteUsed("contacts_tbl", "KH", code));
    // The serial after 99 needs three digits, although a length of 2 is asked for. The length pads
    // but does not cut.
    EXPECT_EQ(numbering::drawCode("contacts_tbl", "KH", 2), "KH100");
}

TEST_F(Numbering, KnowsTheTakenCodesAndProposesAFreeOne)
{
    run("insert into cp_tbl (cp_bm, cp_mc) values ('01001', 'a'), ('01002', 'b'), ('01004', 'c')");
    // The result is 0 for a taken code, 1 for a free one and -1 when the check can't be made, as
    // with a table name that is not a plain name.
    EXPECT_EQ(f_check_no("cp_tbl", "01002"), 0);
    EXPECT_EQ(f_check_no("cp_tbl", "' or ''='"), 1);
    EXPECT_EQ(f_check_no("cp_tbl; drop table cp_tbl", "01002"), -1);
    // The proposal fills the gap at 01003 instead of following the highest code, 01004, and comes
    // without its prefix.
    EXPECT_EQ(f_get_max_no_new("cp_tbl", "01", 3), "003");
}

// A code is taken by a stored one, or one that a note holds, that differs from it in case or width, stored
// narrow or wide.
TEST_F(Numbering, ACodeIsTakenByItsTwinsInCaseAndWidth)
{
    run("insert into contacts_tbl (kh_bm, kh_mc) values ('KH0003', 'a'), ('ＫＨ０００５', 'b')");
    // No contact has the code kh0007; only this note names it, and that alone makes it taken.
    run("insert into bill_tbl (bill_no, bill_date, kh_bm, kh_mc, je) values ('SK1', '2026-03-05', 'kh0007', "
        "'c', 0)");
    const std::pair<QString, int> cases[] = {
        {"KH0003", 0},       {"ＫＨ０００３", 0}, {"ｋｈ０００３", 0}, {"kh0003", 0},       {"KH0005", 0},
        {"ｋｈ０００５", 0}, {"ＫＨ０００７", 0}, {"KH0004", 1},       {"ＫＨ０００４", 1}, {"ＫH0003", 0},
    };
    // The value called taken is the result of f_check_no, so 0 means taken and 1 means free.
    for (const auto &[code, taken] : cases)
        EXPECT_EQ(f_check_no("contacts_tbl", code), taken) << code.toStdString();
}

// Each serial is drawn and looked for at once: the series passes over a code that the table holds, in its
// unique column or the one named, and one that a note still names for a deleted product.
TEST_F(Numbering, DrawsTheNextFreeCode)
{
    run("insert into cp_tbl (cp_bm, cp_mc) values ('01001', 'a'), ('01002', 'b')");
    run("insert into sh_detail_tbl (main_id, cp_bm, cp_mc) values (1, '01003', 'c')");
    run("insert into vrn_main_tbl (bill_no, bill_date, kh_mc) values ('XS0001', '2026-03-05', '甲')");
    run("insert into max_tbl values ('cp_tbl', '9', 99)");
    // 01001 and 01002 are products and 01003 is named by a note, so the draw stops at serial 4,
    // which is also what the series then holds.
    EXPECT_EQ(numbering::drawFreeCode("cp_tbl", "01", 3), "01004");
    EXPECT_EQ(sqlca().selectRow("select max_no from max_tbl where tbl_name = 'cp_tbl' and prefix = '01'")[0],
              Value(4));
    EXPECT_EQ(numbering::drawFreeCode("vrn_main_tbl", "XS", 4, "bill_no"), "XS0002");
    EXPECT_EQ(numbering::drawFreeCode("cp_tbl", "9", 2), "9100"); // never cut
    // The rollback undoes the draws but not the stored codes, so the same search ends at 01004
    // again.
    sqlca().rollback();
    EXPECT_EQ(numbering::drawFreeCode("cp_tbl", "01", 3), "01004");
    EXPECT_EQ(numbering::drawFreeCode("cp_tbl", "01", 3, "no_such_column"), std::nullopt);
    EXPECT_EQ(numbering::drawFreeCode("cp_tbl; drop table cp_tbl", "01", 3), std::nullopt);
}

// Codes drawn together pass over those held as one drawn alone does, and those left over go back to the
// series while the transaction holds it.
TEST_F(Numbering, DrawsSeveralFreeCodesAtOnceAndGivesBackThoseLeftOver)
{
    run("insert into cp_tbl (cp_bm, cp_mc) values ('01002', 'a'), ('01005', 'b')");
    run("insert into sh_detail_tbl (main_id, cp_bm, cp_mc) values (1, '01003', 'c')");
    const auto series = [] {
        return sqlca().selectRow("select max_no from max_tbl where tbl_name = 'cp_tbl' and prefix = '01'")[0];
    };
    const std::optional<QStringList> drawn = numbering::drawFreeCodes("cp_tbl", "01", 3, 4, "cp_bm");
    // Serials 2, 3 and 5 are held, so four codes reach as far as 7.
    EXPECT_EQ(drawn, (QStringList{"01001", "01004", "01006", "01007"}));
    // 01001 and 01004 are kept while 01006 and 01007 go back, which returns the series to 4. The
    // next draw tries 5, finds it held and gives 01006 again.
    ASSERT_TRUE(drawn && numbering::giveBack("cp_tbl", "01", *drawn, 2));
    EXPECT_EQ(series(), Value(4));
    EXPECT_EQ(numbering::drawFreeCodes("cp_tbl", "01", 3, 1), QStringList{"01006"});
    // Asking for no codes succeeds with an empty list, unlike a failure, which gives no list at
    // all.
    EXPECT_EQ(numbering::drawFreeCodes("cp_tbl", "01", 3, 0), QStringList());
    EXPECT_EQ(numbering::drawFreeCodes("cp_tbl; drop table cp_tbl", "01", 3, 2), std::nullopt);
    // A code of letters is held in whatever case it was stored.
    run("insert into contacts_tbl (kh_bm, kh_mc) values ('kh002', 'd')");
    EXPECT_EQ(numbering::drawFreeCodes("contacts_tbl", "KH", 3, 2), (QStringList{"KH001", "KH003"}));
}

TEST_F(Numbering, AFailedDrawGivesNoNumber)
{
    // Without its table the series can't be read, and callers must be able to tell this from a
    // valid code.
    run("drop table max_tbl");
    EXPECT_EQ(numbering::drawCode("bill_tbl", "SK", 4), std::nullopt);
    EXPECT_FALSE(numbering::noteUsed("bill_tbl", "SK", "SK0001"));
}

TEST_F(Numbering, DocumentRulesDateThePrefix)
{
    wallclock::freeze(QDateTime({2026, 3, 5}, {14, 3, 9}));
    // The guard releases the clock however the test ends, so the frozen time can't leak into later
    // tests.
    const auto thaw = qScopeGuard([] { wallclock::freeze({}); });
    // Codes 2, 3 and 4 add year and month, the full date, or the year alone; 1, 9 and null add
    // nothing. Spaces around the code and prefix are dropped, and the prefix is put in capitals.
    const std::pair<Value, const char *> cases[] = {{"1", "XS"},     {"2", "XS202603"}, {" 3 ", "XS20260305"},
                                                    {"4", "XS2026"}, {"9", "XS"},       {Value(), "XS"}};
    for (const auto &[code, prefix] : cases) {
        setRule("notes", code, " xs ", {});
        EXPECT_EQ(NumberingRule::read("notes")->datedPrefix(), prefix);
    }
    setRule("notes", "5", "xs", {});
    EXPECT_TRUE(NumberingRule::read("notes")->isTimestamp());
    // Such a number is the prefix followed by date and time to the second, with no serial.
    EXPECT_EQ(NumberingRule::read("notes")->timestampNumber(), "XS20260305140309");
    // The rule has no length, so 4 is used.
    EXPECT_EQ(f_get_xh_len("notes"), 4);
    EXPECT_FALSE(NumberingRule::read("unknown"));
}

TEST_F(Numbering, ItemRulesTakeTheirPartOfTheCategoryCode)
{
    // Level 1 takes three characters of the category code: 01203 gives 012, hence CP012. Level 2
    // has length 0, which sets no limit, so the whole code is used: CP01203.
    setRule("kinds", {}, {}, {}, "3-0-x");
    for (const auto &[code, prefix] : {std::pair{"0", "CP"}, {"1", "CP012"}, {"2", "CP01203"}}) {
        setRule("items", code, "cp", 5);
        EXPECT_EQ(f_get_bm_firstchar("kinds", "items", "01203"), prefix);
    }
    EXPECT_EQ(f_get_xh_len("items"), 5);
    // A length of 0, one that is not a number and a missing level all fall back to the length
    // passed in.
    for (const int level : {2, 3, 4})
        EXPECT_EQ(NumberingRule::read("kinds")->segmentLength(level, 7), 7);
}

} // namespace
