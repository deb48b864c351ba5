/*
 * Opens the popup form of the editing window on the second of two people and checks that the
 * record stands where the toolbar would be, at opening, after a resize and after a save.
 */
#include "quillon/sheets/edit/w_pop_base.h"

#include "platform/ui/geometry.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/lists/uo_select.h"
#include "quillon/sheets/lookup/grid_lookup.h"
#include "sordin/toolbar/qvx_vo_toolbar.h"
#include "support/shop_test.h"

namespace {

class PopupEdit : public ShopTest
{
protected:
    PopupEdit()
    {
        run("insert into person_tbl (person_bm, person_mc) values ('P1', '张三'), ('P2', '李四')");
        list.retrieve();
        list.setCurrentRow(2);
        auto made = std::make_unique<w_pop_base>();
        made->setKind(Window::Kind::Main);
        made->is_max_tbl = "person_tbl";
        made->is_key_column = "person_bm";
        made->is_key_cnname = "person_mc";
        made->dw_browse->setDefinition("d_test_edit_people");
        made->dw_browse->shareFrom(list);
        made->dw_browse->scrollToRow(2);
        window = widgets::open(std::move(made), Parcel::of<RowStore *>(&list));
    }

    // Called after each step that may lay the window out again; the record's corner has to stay at
    // the same point.
    void expectToolbarGoneAndRecordInItsPlace()
    {
        EXPECT_FALSE(window->dw_toolbar->isVisible());
        EXPECT_FALSE(window->lookup->uo_src->isVisible());
        EXPECT_EQ(units::geometry(window->dw_browse).topLeft(), QPoint(27, 48));
    }

    RowStore list{"d_test_edit_people", &sqlca()};
    QPointer<w_pop_base> window;
};

TEST_F(PopupEdit, TheRecordTakesThePlaceOfTheToolbarWhichStaysHidden)
{
    expectToolbarGoneAndRecordInItsPlace();
    widgets::screenshot(window, "w_pop_base");
    const QRect place = units::geometry(window);
    // Growing the window runs its layout once more, which must neither bring the toolbar back nor
    // push the record down.
    units::resize(window, place.width() + 300, place.height() + 200);
    widgets::settle();
    expectToolbarGoneAndRecordInItsPlace();

    widgets::type("\n王五");
    // With the toolbar hidden, the save is reached by its shortcut. The name just typed is still
    // open in its cell and has to be stored too.
    widgets::press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"保存成功"});
    EXPECT_EQ(value("select person_mc from person_tbl where person_bm = 'P2'"), "王五");
    expectToolbarGoneAndRecordInItsPlace();
}

} // namespace
