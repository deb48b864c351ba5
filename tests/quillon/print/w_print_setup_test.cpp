/*
 * Checks the text with which the print range dialog closes, and the input it refuses.
 * answerAfter() registers the input, opens the dialog on the list and returns that text: "-1" when
 * given up, otherwise the kind of range, the range and the copies, joined by "&".
 */
#include "quillon/print/w_print_setup.h"

#include "quillon/print/print_fixture.h"

namespace {

class PrintRangeDialog : public PrintFixture
{
protected:
    QString answerAfter(std::function<void(w_print_setup &)> input)
    {
        widgets::inNextModal<w_print_setup>(std::move(input));
        return windows::open("w_print_setup", Parcel::of<DataView *>(list)).result.text();
    }
};

TEST_F(PrintRangeDialog, closingTexts)
{
    EXPECT_EQ(answerAfter([](w_print_setup &dialog) { dialog.QWidget::close(); }), "-1");
    // Zero copies would be refused on OK, but giving up does not check the fields.
    EXPECT_EQ(answerAfter([](w_print_setup &dialog) {
                  retype(dialog.em_copy, "0");
                  widgets::click(dialog.cb_2);
              }),
              "-1");
    EXPECT_FALSE(list->isPreview());

    // Blanks around the range are dropped and those inside it stay. A range of blanks only counts
    // as all pages, so the answer is "1&&1".
    const std::pair<const char *, const char *> ranges[] = {{" 1, 3,5-12 \t2\n", "2&1, 3,5-12&2"},
                                                            {"  \n", "1&&1"}};
    for (const auto &range : ranges) {
        EXPECT_EQ(answerAfter([&](w_print_setup &dialog) {
                      widgets::click(dialog.rb_range);
                      widgets::screenshot(&dialog, "w_print_setup");
                      widgets::type(range.first);
                  }),
                  range.second);
    }
    EXPECT_TRUE(list->isPreview());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(PrintRangeDialog, refusesBadInputOnLeavingAFieldAndOnOk)
{
    const QString answer = answerAfter([this](w_print_setup &dialog) {
        widgets::click(dialog.rb_range);
        // The "&" stands second and is left selected, so the quote typed in the third round
        // replaces it and is refused at the same place. The comma below replaces the quote and
        // makes "1,3".
        for (const char *keys : {"1&3\t", "\n", "'\n"}) {
            widgets::type(keys);
            EXPECT_EQ(dialogs.takeTexts(), QStringList{"页码范围中第2位是非法字符，请修改!!!"}) << keys;
            EXPECT_EQ(dialog.sle_page_range->selectionStart(), 1);
        }
        widgets::type(",\t0");
        // Tab and Enter both check the copies and leave the cursor in that field.
        for (const char *keys : {"\t", "\n"}) {
            widgets::type(keys);
            EXPECT_EQ(dialogs.takeTexts(), QStringList{"打印份数应该是大于或等于1的数值!!!"}) << keys;
            EXPECT_TRUE(dialog.em_copy->hasFocus());
        }
        retype(dialog.em_copy, "4\n");
    });
    EXPECT_EQ(answer, "2&1,3&4");
}

// The list could not print it, so OK keeps the dialog open.
TEST_F(PrintRangeDialog, refusesARangeOfAllowedCharactersThatNamesNoPages)
{
    const QString answer = answerAfter([this](w_print_setup &dialog) {
        widgets::click(dialog.rb_range);
        widgets::type("5--,3");
        widgets::click(dialog.cb_1);
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"页码范围“5--,3”无效"});
        EXPECT_TRUE(dialog.isVisible());
        // The dialog is still open after the refusal, so the corrected range goes through the same
        // OK button.
        retype(dialog.sle_page_range, "5-6");
        widgets::click(dialog.cb_1);
    });
    EXPECT_EQ(answer, "2&5-6&1");
}

} // namespace
