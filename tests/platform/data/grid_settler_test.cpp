/*
 * Checks where a grid puts its columns after one of them is moved, resized, hidden or shown. The
 * tests write through modify() and read the settled places back as text, with no call in between
 * that asks for a new layout. Shown columns stand side by side from 0: with c hidden, d starts at
 * 100 + 200 = 300.
 */
#include "platform/data/store_helpers.h"
#include "support/printers.h"

namespace {

class GridSettling : public testing::Test
{
protected:
    GridSettling()
    {
        grid.setDefinition(definitionFrom(R"json({
            "columns": [
                {"name": "a", "title": "甲", "width": 100},
                {"name": "b", "type": "long", "title": "乙", "width": 200, "total": {"name": "total"}},
                {"name": "c", "title": "丙", "width": 300, "visible": false},
                {"name": "d", "title": "丁", "width": 400}
            ],
            "objects": [{"name": "note", "band": "footer", "text": "说明", "x": 20, "width": 600}]
        })json"));
    }

    // The shown ones, as "name@x+width".
    QString places(const QStringList &names = {"a", "b", "c", "d"}) const
    {
        QStringList shown;
        for (const QString &name : names) {
            if (const Element *element = grid.object(name); element->visible)
                shown << QString("%1@%2+%3").arg(name).arg(element->x).arg(element->width);
        }
        return shown.join(' ');
    }

    RowStore grid;
};

TEST_F(GridSettling, TitlesAndTotalsFollowTheirColumn)
{
    EXPECT_EQ(places({"c_t", "d_t"}), "d_t@300+400");
    // 5000 only ranks b behind d; the gap is closed, so b lands at 100 + 400 = 500.
    grid.modify("b").x = 5000;
    grid.modify("b").width = 250;
    EXPECT_EQ(places(), "a@0+100 b@500+250 d@100+400");
    EXPECT_EQ(places({"b_t", "total", "note"}), "b_t@500+250 total@500+250 note@20+600");

    grid.modify("b").visible = false;
    EXPECT_EQ(places({"b_t", "total"}), "");
    grid.modify("b").visible = true;
    EXPECT_EQ(places({"b_t", "total"}), "b_t@500+250 total@500+250");
}

TEST_F(GridSettling, HiddenColumnsKeepTheirPlace)
{
    grid.modify("b").visible = false;
    grid.modify("a").width = 1000;
    // 50 lies right of a's start at 0, so d stays behind a although a now reaches to 1000.
    grid.modify("d").x = 50;
    EXPECT_EQ(places(), "a@0+1000 d@1000+400");
    grid.modify("c").visible = true;
    grid.modify("b").visible = true;
    EXPECT_EQ(places(), "a@0+1000 b@1000+200 c@1200+300 d@1500+400");
    EXPECT_EQ(places({"c_t"}), "c_t@1200+300");
}

TEST_F(GridSettling, AColumnMovedOntoAnotherPassesIt)
{
    grid.modify("d").x = 0;
    EXPECT_EQ(places(), "a@400+100 b@500+200 d@0+400");
    // a starts at 400 by now, and reaching that same x is enough for d to go behind it.
    grid.modify("d").x = 400;
    EXPECT_EQ(places(), "a@0+100 b@500+200 d@100+400");
}

TEST_F(GridSettling, AHiddenFormulaTakesNoRoomAndAnAddedTotalFollows)
{
    const QString before = places();
    ASSERT_TRUE(grid.addObject(
        {.kind = Element::Kind::Computed, .name = "cmp_b", .visible = false, .expression = "b"}));
    // The label spans 305 to 695, inside d's 300 to 700, and so follows d: 200+400 once a is
    // hidden.
    ASSERT_TRUE(
        grid.addObject({.name = "label", .band = Band::Summary, .x = 305, .width = 390, .height = 80}));
    EXPECT_EQ(places(), before);
    grid.modify("a").visible = false;
    EXPECT_EQ(places({"label"}), "label@200+400");
}

} // namespace
