/*
 * Works the paper settings window on the numbered list: applying a paper, printing a range, and
 * saving the row of a kind in bill_info. use() builds the window itself, runs the given input in
 * it while it is modal, and expects it to close with "1" whether it printed or was just closed.
 */
#include "quillon/print/w_printsetup_nomal.h"

#include "platform/ui/print_preview.h"
#include "quillon/print/print_fixture.h"

namespace {

class PaperSettingsWindow : public PrintFixture
{
protected:
    void use(std::function<void(w_printsetup_nomal &)> input, qint64 kind = 0)
    {
        auto window = std::make_unique<w_printsetup_nomal>();
        // Set before opening, so that the window already knows its kind when it starts; 0 is used
        // by the tests that need no row.
        window->il_bill_xh = kind;
        widgets::inNextModal<w_printsetup_nomal>(std::move(input));
        EXPECT_EQ(windows::open(std::move(window), Parcel::of<DataView *>(list)).result.text(), "1");
        widgets::settle();
    }
};

TEST_F(PaperSettingsWindow, appliesThePaperAndShowsThePreview)
{
    use([this](w_printsetup_nomal &window) {
        widgets::screenshot(&window, "w_printsetup_nomal");
        EXPECT_EQ(window.st_printer->text(), "前台打印机");
        widgets::click(window.cb_appli);
        EXPECT_TRUE(list->isPreview() && list->preview().hasRulers());
        EXPECT_EQ(list->preview().pages().paperMillimetres(), QSizeF(354, 250));

        // After the click, the tabs lead to the width and then the height, which receive 100 and
        // 150.
        widgets::click(window.rb_self);
        widgets::type("\t100\t150");
        widgets::click(window.rb_portrait);
        widgets::click(window.cb_appli);
        widgets::click(window.cb_4);
    });
    // The applied paper stays on the list after the window has closed, and none of this printed
    // anything.
    EXPECT_EQ(list->preview().pages().paperMillimetres(), QSizeF(100, 150));
    EXPECT_TRUE(printer.jobs.isEmpty());
}

TEST_F(PaperSettingsWindow, printsARangeAndThenAllPagesAgain)
{
    use([this](w_printsetup_nomal &window) {
        widgets::click(window.rb_pages);
        // Text with quotes is no page range. It brings an error and leaves the window open, so the
        // range can be typed again.
        widgets::type("1' copies='9");
        widgets::click(window.cb_2);
        EXPECT_EQ(dialogs.messages.value(0).title, "打印设置错误");
        // Blanks around the dash are accepted: pages 1, 3 and 4 in two copies are six.
        retype(window.sle_page_range, "1,3 - 4\t2");
        widgets::click(window.cb_2);
    });
    EXPECT_EQ(lastJob().size(), 6);

    // A newly opened window starts from all pages and one copy, not from the range printed before.
    use([](w_printsetup_nomal &window) { widgets::click(window.cb_2); });
    EXPECT_EQ(lastJob().size(), 5);
}

TEST_F(PaperSettingsWindow, showsAndSavesTheRowOfItsKind)
{
    // page_up is left out here, and the saved row further down shows it as 0. concat_ws skips
    // nulls, so a null would be missing from that text.
    run("insert into bill_info (bill_xh, page_size, page_in, page_left, page_w, page_h) "
        "values (7, 256, 2, -15, 241, 140)");
    const auto edit = [this](w_printsetup_nomal &window) {
        EXPECT_TRUE(window.rb_self->isChecked() && window.rb_portrait->isChecked());
        retype(window.em_height, "93");
        EXPECT_EQ(window.wf_save(), 1);
        EXPECT_EQ(value("select concat_ws(' ', page_size, page_in, page_left, page_up, page_w, page_h) "
                        "from bill_info")
                      .toText(),
                  "256 2 -15 0 241 93");

        // Without its row the save has nothing to update and must report failure.
        run("delete from bill_info");
        widgets::click(window.rb_landscape);
        EXPECT_EQ(window.wf_save(), -1);
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"保存失败"});
        // The failed save leaves the window open, and use() waits for it to close.
        widgets::click(window.cb_4);
    };
    use(edit, 7);
}

} // namespace
