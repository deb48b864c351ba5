/*
 * Opens the preview window on the numbered list, works its buttons and fields, and compares the
 * page indicator with the pages that reach the scripted printer. open() passes a parcel to a
 * window class by name and lets events settle before the window is used; preview() is the usual
 * case of it. Several tests also change, clear or delete the list behind an open preview, to show
 * that it holds its own copy.
 */
#include "quillon/print/w_print_preview.h"

#include "platform/ui/events.h"
#include "platform/ui/print_preview.h"
#include "quillon/print/print_fixture.h"
#include "quillon/print/s_preview.h"
#include "quillon/print/w_print_setup.h"

namespace {

class PrintPreviewWindow : public PrintFixture
{
protected:
    // The QPointer turns null if the window goes away while events settle, and the cast gives null
    // for a window of another class. Callers use the result unchecked.
    w_print_preview *open(const QString &className, Parcel parameter)
    {
        const QPointer<Window> window = windows::open(className, std::move(parameter), host).window;
        widgets::settle();
        return qobject_cast<w_print_preview *>(window);
    }
    // The parcel carries the type named here, so the list goes over as a RowStore and not as its
    // own class.
    w_print_preview *preview() { return open("w_print_preview", Parcel::of<RowStore *>(list)); }
};

TEST_F(PrintPreviewWindow, pagesFollowOrientationAndFontZoomButNotViewZoom)
{
    w_print_preview *window = preview();
    widgets::screenshot(window, "w_print_preview");
    EXPECT_EQ(window->windowTitle(), "货品清单  预览");
    EXPECT_EQ(window->em_page->text(), "1/5");
    // The steps build on one another. 下页 on the last page stays at 5/5; turning the paper makes
    // seven pages of the five, and ">" makes eight of the seven.
    const std::pair<const char *, const char *> steps[] = {
        {"下页", "2/5"}, {"末页", "5/5"},     {"下页", "5/5"}, {"上页", "4/5"},
        {"首页", "1/5"}, {"横向打印", "1/7"}, {">", "1/8"},    {"正向打印", "1/5"},
    };
    for (const auto &[button, indicator] : steps) {
        widgets::clickButton(window, button);
        EXPECT_EQ(window->em_page->text(), indicator) << button;
    }
    // The view zoom changes only how large the pages are shown, so there are still five.
    retype(window->ddlb_pre, "80%\n");
    EXPECT_EQ(window->dw_print->preview().zoom(), 80);
    EXPECT_EQ(window->em_page->text(), "1/5");
    // Thirty is below the least font zoom: the field goes back up to 50, and at that size the 200
    // rows fit on three pages.
    retype(window->em_font, "30\n");
    EXPECT_EQ(window->em_font->text(), "50");
    EXPECT_EQ(window->em_page->text(), "1/3");
    widgets::click(window->cbx_rule);
    EXPECT_FALSE(window->dw_print->preview().hasRulers());
    widgets::screenshot(window, "w_print_preview_small");

    widgets::clickButton(window, "打印");
    // Asserted, because the next line indexes the third page. That page must hold the last row.
    ASSERT_EQ(lastJob().size(), 3);
    EXPECT_TRUE(lastJob()[2].has("货品200"));
}

TEST_F(PrintPreviewWindow, worksOnACopyAndASecondOneShowsTheNewList)
{
    // The sort is set on the list but not carried out, and the last row gets a large amount. The
    // copy has to take the rows as they stand, so row 1 is still 货品1.
    list->setSort("amount D");
    list->setItem(200, "amount", 999);
    const QPointer first = preview();
    EXPECT_EQ(first->dw_print->text(1, "name"), "货品1");
    widgets::clickButton(first, "去除彩色");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"完成"});
    EXPECT_EQ(first->dw_print->object("name")->color.value, colors::black);
    EXPECT_NE(list->object("name")->color.value, colors::black);

    // Emptying the list leaves the 200 rows of the open preview alone; a preview opened afterwards
    // starts from the empty list.
    list->clear();
    EXPECT_EQ(first->dw_print->rowCount(), 200);
    const QPointer second = preview();
    // Deleting the list takes it out of its parent as well, so the host will not delete it again.
    // The second preview goes on working without it.
    delete list;
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(second->em_page->text(), "1/1");
    // With no rows there is one empty page, nothing to print, and the removal of colours ends
    // without its usual message.
    EXPECT_FALSE(second->cb_print->isEnabled() || second->cb_last->isEnabled());
    widgets::clickButton(second, "去除彩色");
    EXPECT_TRUE(dialogs.messages.isEmpty());
    widgets::clickButton(second, "关闭");
    EXPECT_TRUE(second.isNull());
}

TEST_F(PrintPreviewWindow, colourRemovalLeavesBlackOnWhiteAndTakesHiddenObjectsAside)
{
    // Each element stands for one case: a lowered border on a filled ground, a box without a
    // ground, an element that is switched off, one shown by an expression, and a text with a
    // raised border.
    list->setDefinition(Definition::fromJson(R"json({
        "columns": [
            {"name": "name", "type": "char(20)", "width": 1200, "color": "#0000ff", "background": "#ffff00",
             "border": "lowered"},
            {"name": "code", "type": "char(4)", "width": 300, "color": "#ff0000", "border": "box"},
            {"name": "secret", "type": "char(4)", "x": 900, "y": 10, "width": 300, "visible": false},
            {"name": "flag", "type": "char(4)", "width": 300, "color": "#00ff00", "visible": "code = 'x'"}
        ],
        "objects": [{"kind": "line", "name": "rule", "y": 60, "x2": 1000, "color": "#ff0000"},
                    {"kind": "text", "name": "note", "text": "注", "x": 1600, "background": "transparent",
                     "color": "#ff0000", "border": "raised"}],
        "header": {"height": 100, "color": "#c0c0c0"}, "detail": {"height": 80, "color": "#ffffc0"},
        "background": "#e0e0e0"
    })json",
                                             "colourful", nullptr)
                            .value());
    list->insertRow();
    list->setItem(1, "name", "货品");
    // A copy, taken before the preview exists, to compare the list's own definition with at the
    // end.
    const Definition before = list->definition();
    w_print_preview *window = preview();
    widgets::clickButton(window, "去除彩色");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"完成"});

    const Definition &after = window->dw_print->definition();
    for (const ColorCode band : {after.headerColor, after.detailColor.value, after.background})
        EXPECT_EQ(band, colors::white);
    // Colour, background and border as one triple, all widened to qint64 so that a single QList
    // can hold and compare them.
    const auto look = [&](const char *name) {
        const Element &element = *after.element(name);
        return QList<qint64>({element.color.value, element.background.value, qint64(element.border)});
    };
    const qint64 none = qint64(Border::None), white = colors::white, black = colors::black;
    // The lowered border goes and the yellow ground turns white, while the box of "code" below
    // stays and its missing ground remains transparent.
    EXPECT_EQ(look("name"), QList({black, white, none}));
    EXPECT_EQ(look("code"), QList({black, qint64(colors::transparent), qint64(Border::Box)}));
    EXPECT_EQ(look("note"), QList({black, qint64(colors::transparent), none})) << "nothing hidden under it";
    EXPECT_EQ(after.element("rule")->color.value, colors::black);
    EXPECT_EQ(look("flag"), QList({qint64(0x00FF00), qint64(colors::transparent), none}))
        << "shown by a rule";
    // The element that is switched off stays in the definition, but moves from 900, 10 to the
    // corner and shrinks from a width of 300 to none.
    const Element &secret = *after.element("secret");
    EXPECT_EQ(QList({secret.x, secret.y, secret.width}), QList({0, 0, 0}));

    EXPECT_EQ(list->definition().element("name")->color.value, before.element("name")->color.value);
    EXPECT_EQ(list->definition().headerColor, before.headerColor);
}

TEST_F(PrintPreviewWindow, keepsItsLeastSizeAndFitsTheCopy)
{
    w_print_preview *window = preview();
    window->showNormal();
    // Size changes can arrive later than the call that asks for them, so both are waited for and
    // not read at once.
    ASSERT_TRUE(widgets::waitUntil([window] { return window->width() < 1000; }));
    window->resize(100, 100);
    // Asking for 100 by 100 ends at the window's least size.
    ASSERT_TRUE(widgets::waitUntil([window] { return window->size() == QSize(631, 174); }));
    widgets::settle();
    EXPECT_EQ(window->dw_print->geometry().right(), window->rect().right());
    EXPECT_TRUE(window->rect().contains(window->dw_print->geometry()));
}

TEST_F(PrintPreviewWindow, printsThePagesAndCopiesThatWereChosen)
{
    w_print_preview *window = preview();
    // Makes a choice in the setup dialog, closes it with the given button, prints, and returns the
    // page count of that job. The dialog's input is registered before ue_setting opens it.
    const auto pagesAfter = [&](const QString &choice, const QString &typed, const QString &closing) {
        widgets::inNextModal<w_print_setup>([&](w_print_setup &dialog) {
            widgets::clickButton(&dialog, choice);
            widgets::type(typed);
            widgets::clickButton(&dialog, closing);
        });
        events::trigger(window->dw_print, "ue_setting");
        widgets::clickButton(window, "打印");
        return lastJob().size();
    };
    // Pages 2 to 4 in two copies are 3 * 2 = 6. Leaving the next dialog with 放弃 keeps that choice,
    // so the same six come again.
    EXPECT_EQ(pagesAfter("页码范围(G)", "2-4\t2", "确定"), 6);
    EXPECT_EQ(pagesAfter("全部(A)", "", "放弃"), 6);
    widgets::clickButton(window, "末页");
    // One page and not two: the two copies chosen earlier no longer apply.
    EXPECT_EQ(pagesAfter("当前页(e)", "", "确定"), 1);
    EXPECT_TRUE(lastJob()[0].has("5/5"));
    EXPECT_EQ(pagesAfter("全部(A)", "", "确定"), 5);

    // When the printer's own setup is declined no job is added, which leaves the four from the
    // calls above.
    printer.setUpAnswer = false;
    widgets::clickButton(window, "打印");
    EXPECT_EQ(printer.jobs.size(), 4);
}

TEST_F(PrintPreviewWindow, theSheetsPrintWindowUsesThePaperOfTheKind)
{
    // Only kind 7 has a row, and its paper gives four pages. Kind 8 has none and keeps the five of
    // the list.
    run("insert into bill_info (bill_xh, page_size, page_in) values (7, 8, 2)");
    EXPECT_EQ(open("w_preview", Parcel::of(s_preview{list, 7}))->em_page->text(), "1/4");
    EXPECT_EQ(open("w_preview", Parcel::of(s_preview{list, 8}))->em_page->text(), "1/5");
}

} // namespace
