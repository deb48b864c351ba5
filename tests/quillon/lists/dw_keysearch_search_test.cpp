/*
 * Types into the drop-down cells of dw_keysearch and checks what each of its search events
 * completes, filters or retrieves. searchWith ties one event to every edit change and goes to the
 * name cell of row 3, after which typed keys set off the search. Results are read from the cell,
 * where brackets enclose the selected part, and from the rows the drop-down list offers. Later
 * tests check that lists can be refreshed, retrieved again and used to fill a cell.
 */
#include "quillon/lists/dw_keysearch.h"
#include "quillon/lists/list_fixture.h"

#include <QLabel>
#include <QPainter>

namespace {

class ListSearch : public ListFixture<dw_keysearch>
{
protected:
    void searchWith(const QString &event, const QString &dropDown = {})
    {
        // The drop-down definition is exchanged first and uf_setdddwcol is called afterwards, so
        // that it works with the new one.
        if (!dropDown.isEmpty()) {
            list->modify("name").edit.list = dropDown;
            list->uf_setdddwcol();
        }
        // The event is posted, not called, so it runs after the edit change has been handled. The
        // lambda outlives this call and therefore holds its own copy of the event name.
        list->onEditChanged.extend([=, this](auto &&...) { events::post(list, event); });
        goTo(3, "name");
    }
    // The window with the open drop-down list drawn where it stands on the screen.
    void screenshotWithList(const QString &name)
    {
        DataView *open = views::openList(*list);
        ASSERT_TRUE(open);
        QPixmap shot = window.grab();
        // The temporary painter ends with this statement, so the drawing is complete before the
        // label takes the pixmap.
        QPainter(&shot).drawPixmap(window.mapFromGlobal(open->mapToGlobal(QPoint())), open->grab());
        auto *label = new QLabel;
        label->setPixmap(shot);
        label->resize(shot.size());
        widgets::screenshot(label, name);
        delete label;
    }
    // Clearing by keyboard counts as an edit, so the search also runs on the emptied cell; one
    // test relies on that to get all 6 rows back.
    void clearCell()
    {
        widgets::press(Qt::Key_A, Qt::ControlModifier);
        widgets::press(Qt::Key_Delete);
    }
};

TEST_F(ListSearch, CompletesTheTypedPrefixUntilBackspace)
{
    searchWith("ue_ddkeysrch");
    // The completed cell takes the spelling of the list: a becomes A when Apple is found, and goes
    // back to a small letter once apr leads to apricot.
    widgets::type("a");
    EXPECT_EQ(cell(), "A[pple]");
    widgets::type("pr");
    EXPECT_EQ(cell(), "apr[icot]");
    EXPECT_EQ(list->dropDownList("name")->nextHighlighted(), 2);
    widgets::type("\b");
    EXPECT_EQ(cell(), "apr");
    clearCell();
    // No value begins with this sign, so nothing is completed; as a wildcard it would have
    // matched.
    widgets::type("%");
    EXPECT_EQ(cell(), "%");
    clearCell();
    widgets::type("O'");
    EXPECT_EQ(cell(), "O'[Neil]");
    // Leaving the cell accepts the completed O'Neil. The two tabs pass amount and reach price,
    // where the search completes a number.
    widgets::type("\t\t12.");
    EXPECT_EQ(list->text(3, "name"), "O'Neil");
    EXPECT_EQ(cell(), "12.[75]");
    EXPECT_EQ(list->of_getfocuscolumn(), "price");
}

TEST_F(ListSearch, SearchesOnAfterTheDefinitionHasBeenSetAgain)
{
    list->setDefinition("dddw_fz");
    // The event runs once under the other definition, so anything still kept from it would spoil
    // the completion below.
    list->ue_ddkeysrch();
    list->setDefinition("d_test_basket");
    list->retrieve();
    searchWith("ue_ddkeysrch");
    widgets::type("o");
    EXPECT_EQ(cell(), "O['Neil]");
}

TEST_F(ListSearch, FilterNarrowsTheOpenListWhileTheCaretStays)
{
    searchWith("ue_ddkeysrch1");
    widgets::type("苹果");
    EXPECT_EQ(offered(), "苹果汁 青苹果");
    EXPECT_NE(views::openList(*list), nullptr);
    EXPECT_TRUE(list->hasFocus());
    screenshotWithList("list_search_open");
    // No value contains this text: the list closes, but what was typed stays in the cell.
    widgets::type("x");
    EXPECT_EQ(cell(), "苹果x");
    EXPECT_FALSE(list->of_getdropdown());
    // Backspace brings both rows back, two steps down reach the second one, and Enter accepts it.
    widgets::type("\b");
    widgets::press(Qt::Key_Down);
    widgets::press(Qt::Key_Down);
    widgets::type("\n");
    EXPECT_EQ(list->text(3, "name"), "青苹果");
    clearCell();
    EXPECT_EQ(list->dropDownList("name")->rowCount(), 6);
}

TEST_F(ListSearch, FilterWritesALastRowOnce)
{
    searchWith("ue_ddkeysrch1");
    // When the typed text begins the value, only the rest is selected, as with 青; otherwise the
    // whole value replaces it and is selected, as with q.
    const struct {
        QString typed, cell;
        bool open;
    } cases[] = {{"q", "[青苹果]", false},
                 {"青", "青[苹果]", false},
                 {"汁", "汁", true},
                 {"'", "[O'Neil]", false},
                 {"%", "[100%橙]", false}};
    for (const auto &each : cases) {
        // Forgets the value found last, so that each case may write its row. The check after the
        // loop leaves this out: 1 finds 100%橙 again, and the cell keeps the 1.
        list->uf_setfound();
        clearCell();
        widgets::type(each.typed);
        EXPECT_EQ(cell(), each.cell);
        EXPECT_EQ(list->of_getdropdown(), each.open) << each.typed.toStdString();
    }
    clearCell();
    widgets::type("1");
    EXPECT_EQ(cell(), "1") << "the value found last is not written again";
}

TEST_F(ListSearch, RetrievesTheListWithTheTypedText)
{
    searchWith("ue_ddkeysrch2", "d_test_fruit_found");
    widgets::type("PG");
    EXPECT_EQ(offered(), "苹果汁 青苹果");
    // The search text is now PGZ. One row is left, and its value replaces the typed letters.
    widgets::type("Z");
    EXPECT_EQ(cell(), "[苹果汁]");
}

TEST_F(ListSearch, RetrievesTheListWithKindColumnAndText)
{
    searchWith("ue_ddkeysrch3", "d_test_fruit_of_kind");
    widgets::type("AP");
    EXPECT_EQ(offered(), "Apple apricot");
    EXPECT_TRUE(list->of_getdropdown());

    list->uf_setkeysrch("amount", "name", "id"); // a column without a list is not searched
    goTo(1, "amount");
    widgets::type("4");
    list->ue_ddkeysrch3();
    EXPECT_EQ(cell(), "4");
}

TEST_F(ListSearch, AuxiliaryValuesAreSearchedByValueAndMemoryCode)
{
    // The colour row also has a code beginning with G, so its absence from the offered rows shows
    // that the kind limits the list.
    run("insert into fz_tbl values ('unit', '公斤', 'GJ'), ('unit', '公升', 'GS'), ('colour', '红', 'G')");
    searchWith("ue_ddkeysrch_lb", "dddw_fz");
    EXPECT_EQ(list->uf_set_dddw({"name", "amount"}, {"unit"}), 3);
    widgets::type("g");
    EXPECT_EQ(offered("memory_code"), "GJ GS");
    widgets::type("s");
    EXPECT_EQ(cell(), "[公升]");

    run("insert into fz_tbl values ('unit', '个', 'G')");
    list->uf_retrieve_dw("amount");
    // Retrieving keeps the filter in force: the new row with code G stays out until
    // uf_cancel_filter is called.
    list->uf_retrieve_dw("name");
    EXPECT_EQ(offered("memory_code"), "GS");
    list->uf_cancel_filter();
    EXPECT_EQ(offered("memory_code"), "G GJ GS");

    // A sign is no letter of a memory code, and is searched in the values as it stands, never as a wildcard.
    run("insert into fz_tbl values ('unit', '九''五折', 'JWZ'), ('unit', '半_价', 'BJ')");
    // The doubled quote is SQL notation for one quote, so the stored value is 九'五折.
    list->uf_retrieve_dw("name");
    for (const auto &[typed, completed] : {std::pair("'", "[九'五折]"), {"_", "[半_价]"}}) {
        clearCell();
        widgets::type(typed);
        EXPECT_EQ(cell(), completed);
    }
}

TEST_F(ListSearch, RefreshesListsAndFillsFromASingleRow)
{
    // With several rows in the list there is no single value to take, so the cell stays null.
    // After the deletion one row remains and is written.
    list->uf_setdata(3, "name");
    EXPECT_TRUE(list->item(3, "name").isNull());
    run("delete from fruit where code <> 'ON'");
    EXPECT_EQ(list->uf_dddwrefresh(), 1);
    EXPECT_EQ(offered(), "O'Neil");
    list->uf_setdata(3, "name");
    EXPECT_EQ(list->text(3, "name"), "O'Neil");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"O'Neil"});
    // Without its table the list cannot be retrieved, which uf_dddwrefresh reports as -1.
    run("drop table fruit");
    EXPECT_EQ(list->uf_dddwrefresh(), -1);
}

} // namespace
