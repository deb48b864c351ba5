/*
 * Shows a view of three rows and checks its decoration by measurement: where a cell's centre lies,
 * what colour a pixel has, whether two pictures are equal. Every test gets a freshly built,
 * undecorated view. Titles, line numbers and skin colours are switched on through a second object,
 * while the drawing helper, sorting and added columns work on the view directly.
 */
#include "platform/core/ini.h"
#include "support/printers.h"
#include "support/shop_test.h"
#include "support/views.h"
#include "tabrel/decoration/n_dwhelp.h"
#include "tabrel/decoration/vo_dataview.h"

namespace {

class DecoratedView : public ShopTest
{
protected:
    DecoratedView()
    {
        view.setDefinition(views::definition(R"json({
            "select": "select 'a', 5 union select 'b', 7 union select 'c', 6", "detail": 240,
            "columns": [{"name": "name", "title": "Name", "width": 500, "multiLine": true},
                        {"name": "price", "type": "long", "title": "O'Price", "width": 500}]})json"));
        view.setTransaction(&sqlca());
        view.retrieve();
        view.resize(400, 320);
        widgets::show(&view);
    }

    QImage shot()
    {
        widgets::settle();
        return view.grab().toImage();
    }
    QPoint cell(int row) { return views::centreOf(view, row, "price"); }
    QColor colorOf(int row) { return shot().pixelColor(cell(row)); }

    vo_dataview view{nullptr};
    // Never handed the view, yet startdwhelper() called on it decorates the view: the switch
    // reaches beyond its own object.
    uo_dataview skins;
};

TEST_F(DecoratedView, lineNumbersAndTitlesTakeRoomOnlyWhileStarted)
{
    const QPoint plain = cell(2);
    EXPECT_EQ(view.of_addtitle("报表", "宋体", 14, 40), 1);
    EXPECT_TRUE(view.of_setspantitle("name, price", "货品", "宋体", 9, 24));
    EXPECT_FALSE(view.of_setspantitle("name,missing", "货品", "宋体", 9, 90));
    EXPECT_EQ(cell(2), plain);

    skins.startdwhelper();
    EXPECT_GT(cell(2).x(), plain.x() + 10);
    // 64 is the title's 40 plus the span title's 24; the refused span title, with its 90, adds
    // nothing.
    EXPECT_EQ(cell(2).y(), plain.y() + 64);
    views::click(view, 2, "price");
    EXPECT_EQ(view.currentRow(), 2);
    widgets::screenshot(&view, "decorated");

    // Only one title was added, so number 2 names none and must leave every pixel as it is.
    const QImage before = shot();
    view.of_modifytitle(2, "没有这个标题", "宋体", 14);
    EXPECT_EQ(shot(), before);
    view.of_modifytitle(1, "月报表", "宋体", 14);
    EXPECT_NE(shot(), before);

    view.of_showlinenumber(false);
    EXPECT_EQ(cell(2).x(), plain.x());
    skins.stopdwhelper();
    EXPECT_EQ(cell(2), plain);
}

TEST_F(DecoratedView, rowsTakeTheColoursOfTheSkin)
{
    skins.startdwhelper();
    ini::write("skin.ini", "colors", "back", "#fffff0");
    ini::write("skin.ini", "colors", "alter", "#e0ffe0");
    view.of_setskinfile("skin.ini");
    view.of_sethovercolor(colors::rgb(255, 200, 0));
    view.of_setcolor(uo_dataview::wm_dw_selectrowcolor, colors::rgb(90, 0, 0));
    EXPECT_EQ(colorOf(2), QColor("#e0ffe0"));
    EXPECT_EQ(colorOf(3), QColor("#fffff0"));
    // Until now row 2 had the alternate colour and row 3 the background one; selection and hover
    // must win over them.
    widgets::hover(&view, cell(3));
    view.highlight(2);
    EXPECT_EQ(colorOf(2), QColor(90, 0, 0));
    EXPECT_EQ(colorOf(3), QColor(255, 200, 0));
}

TEST_F(DecoratedView, theHelperColoursLinesCentresTextsAndHidesWhatIsNotPrinted)
{
    const n_dwhelp helper;
    const QImage plain = shot();
    helper.of_settextvcenter(view, true);
    EXPECT_NE(shot(), plain);
    helper.of_setlinecolor(view, colors::rgb(255, 0, 0));
    EXPECT_EQ(shot().pixelColor(0, 200), Qt::red);
    helper.of_dw_destroy(view);
    EXPECT_EQ(shot(), plain);

    view.highlight(2);
    helper.of_setdwprinting(view);
    EXPECT_EQ(colorOf(2), Qt::white);
}

TEST_F(DecoratedView, sortingMarksTheHeaderOnce)
{
    // The prices are 5, 7 and 6 for a, b and c, so descending puts b first and ascending a. The
    // second order is padded with spaces, and no mark of the first sort may remain in the title.
    view.of_sort("price", "d");
    EXPECT_EQ(view.text(1, "name"), "b");
    view.of_sort("price", " a ");
    EXPECT_EQ(view.text(1, "name"), "a");
    EXPECT_EQ(view.object("price_t")->text, "O'Price sort:A");
}

TEST_F(DecoratedView, anAddedColumnCanBeRetrievedAndTypedIn)
{
    EXPECT_FALSE(view.of_addcolumn("price", "char", 10));
    EXPECT_FALSE(view.of_addcolumn("note", "blob", 10));
    EXPECT_EQ(dialogs.takeTexts().size(), 4);

    ASSERT_TRUE(view.of_addcolumn("Note", "char", 10));
    // The select has to supply a third value for the new column; null leaves the typed text as the
    // note's only source.
    view.setSelect("select 'a', 5, null union select 'b', 7, null");
    ASSERT_EQ(view.retrieve().countOrFailure(), 2);
    views::click(view, 2, "note");
    widgets::type("备注\t");
    EXPECT_EQ(view.text(2, "note"), "备注");

    EXPECT_FALSE(view.of_addcolumn("a b", "long", 0));
    EXPECT_EQ(dialogs.messages.last().title, "增加列失败2");
}

} // namespace
