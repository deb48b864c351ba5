/*
 * Exercises the row store without a database: cells, row states, search, expressions, focus and
 * sharing, on rows that come with the definition. Goods loads four rows and records each change of
 * the current row; a test edits them and compares the ids, read in row order, with the expected
 * text. Inserting, deleting, sorting and filtering shift positions, so a row number holds only
 * until the next such call, while the id in the first column goes with its row. Where calls are
 * joined by || in EXPECT_FALSE, a single success fails the test.
 */
#include "platform/data/row_store.h"

#include "platform/data/store_helpers.h"
#include "support/printers.h"

#include <gmock/gmock.h>

#include <malloc.h>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Two rows of each kind give equal sort keys and groups of more than one row. 茶10 and 茶9 tell text
// order from number order, and the null price shows how nulls are sorted and added up. The field
// twice is computed and has no value in the rows.
const QByteArray goods = R"json({
    "columns": [
        {"name": "id", "type": "long"},
        {"name": "name", "type": "char(4)", "width": 400},
        {"name": "kind", "type": "char(1)", "initial": "b", "width": 200, "codes": [["水果", "a"], ["其他", "b"]]},
        {"name": "price", "type": "decimal(2)", "width": 300},
        {"name": "twice", "expression": "price * 2", "width": 300}
    ],
    "groups": [{"by": ["kind"]}],
    "rows": [[1, "香蕉", "a", 10], [2, "苹果", "a", 9.5], [3, "茶10", "b", 1200], [4, "茶9", "b", null]]
})json";

// The handler is added after the definition is set, so focused does not contain the row that
// became current during loading.
struct Goods : RowStore {
    Goods()
    {
        setDefinition(definitionFrom(goods));
        onRowFocusChanged.extend([this](int row) { focused.push_back(row); });
    }
    QString ids(Buffer buffer = Buffer::Primary) const { return columnText(*this, "id", buffer); }
    bool addComputed(const QString &name, const QString &expression)
    {
        return addObject(
            {.kind = Element::Kind::Computed, .name = name, .visible = false, .expression = expression});
    }

    std::vector<int> focused;
};

TEST(RowStoreCells, ValuesAreConvertedRoundedOrRefused)
{
    const Decimal huge = *Decimal::parse(u"123456789012345678901234567890.12");
    const QDateTime moment(QDate(1899, 12, 31), QTime(23, 59, 58, 123));
    // Precision is checked after rounding: decimal(15,4) leaves eleven digits before the point, so
    // -99999999999.99994 fits as -99999999999.9999, while 99999999999.99995 rounds up to twelve
    // digits and is refused. decimal(2) sets only the decimals and takes 30 digits before them.
    // The double nearest to -1.005 lies just short of the half, yet it must give -1.01. char(2)
    // counts characters: 𠮷 takes two UTF-16 units but counts once.
    const struct {
        const char *type;
        Value given;
        std::optional<Value> held;
    } cases[] = {
        {"long", "42", Value(42)},
        {"long", "4x", std::nullopt},
        {"long", " ", Value()},
        {"long", std::numeric_limits<qint64>::min(), Value(std::numeric_limits<qint64>::min())},
        {"decimal(2)", "2.345", Value(Decimal::fromUnits(235, 2))},
        {"decimal(2)", -1.005, Value(Decimal::fromUnits(-101, 2))},
        {"decimal(2)", huge, Value(huge)},
        {"decimal(15,4)", "-99999999999.99994", Value(Decimal::fromUnits(-999999999999999, 4))},
        {"decimal(15,4)", "99999999999.99995", std::nullopt},
        {"decimal(15,4)", 99999999999.99995, std::nullopt},
        {"decimal(15, 2)", 1e20, std::nullopt},
        {"decimal(15,2)", Decimal(qint64(1e13)), std::nullopt},
        {"number", "0.1", Value(0.1)},
        {"char(2)", "𠮷祥", Value("𠮷祥")},
        {"char(2)", "吉祥物", std::nullopt},
        {"char(2)", "", Value("")},
        {"char", 12, Value("12")},
        {"date", "2024-02-29", Value(QDate(2024, 2, 29))},
        {"date", "2023-02-29", std::nullopt},
        {"time", moment.time(), Value(moment.time())},
        {"datetime", moment, Value(moment)},
    };
    for (const auto &[type, given, held] : cases) {
        SCOPED_TRACE(type + (' ' + given.toText().toStdString()));
        RowStore store;
        store.setDefinition(
            definitionFrom(QByteArray(R"({"columns": [{"name": "v", "type": ")") + type + "\"}]}"));
        store.insertRow();
        // The name is matched without regard to case. A refused value leaves the cell as it was,
        // here null.
        EXPECT_EQ(store.setItem(1, "V", given), held.has_value());
        EXPECT_EQ(store.item(1, 1), held.value_or(Value()));
    }

    // A long that is written to a table goes into an int.
    RowStore stored;
    stored.setDefinition(definitionFrom(
        R"({"select": "select v from t", "table": "t", "columns": [{"name": "v", "type": "long", "key": true}]})"));
    stored.insertRow();
    // One below and one above the 32-bit range, each given as a number and as text.
    for (const qint64 given : {qint64(std::numeric_limits<qint32>::min()) - 1, qint64(1) << 31})
        EXPECT_FALSE(stored.setItem(1, "v", given) || stored.setItem(1, "v", QString::number(given)));
    EXPECT_TRUE(stored.setItem(1, "v", std::numeric_limits<qint32>::min()));
}

TEST(RowStoreCells, BadCallsFailQuietly)
{
    RowStore none("no_such_definition");
    EXPECT_FALSE(none.hasDefinition());
    EXPECT_EQ(none.insertRow(), 0);
    EXPECT_EQ(none.retrieve().countOrFailure(), -1);
    EXPECT_FALSE(none.write());

    Goods store;
    // Four rows are loaded, so valid numbers run from 1 to 4.
    for (const int row : {-1, 0, 5}) {
        EXPECT_FALSE(store.setItem(row, "id", 1) || store.deleteRow(row) || store.setCurrentRow(row));
        EXPECT_TRUE(store.item(row, "id").isNull());
    }
    EXPECT_FALSE(store.setItem(1, "twice", 1) || store.setItem(1, 5, 1) || store.setItem(1, "nothing", 1));
    // An unknown name still yields something that can be written to, but the write creates no
    // object.
    store.modify("nothing").text = "skipped";
    EXPECT_FALSE(store.object("nothing"));
}

// A name is read as the columns are named now, however often it was asked for before.
TEST(RowStoreCells, ANameFindsTheColumnThatHasItNow)
{
    RowStore store;
    store.setDefinition(
        definitionFrom(R"({"columns": [{"name": "a"}, {"name": "b"}], "rows": [["1", "2"]]})"));
    EXPECT_EQ(store.item(1, "B"), "2");
    // The reference stays in use after the lookup of b below, and the renaming goes through it.
    // Forgetting the known names only when modifyDefinition() is called would therefore not do:
    // that lookup could store b again.
    Definition &changed = store.modifyDefinition();
    EXPECT_EQ(store.item(1, "b"), "2");
    changed.columns[1].name = "c";
    EXPECT_TRUE(store.item(1, "b").isNull());
    EXPECT_EQ(store.item(1, "c"), "2");
    EXPECT_EQ(store.columnNumber(QString("C")), 2);
    EXPECT_EQ(store.columnNumber(QString("b")), 0);
}

TEST(RowStoreCells, RepeatedEditsDoNotGrowTheStore)
{
    RowStore store;
    store.setDefinition(definitionFrom(R"({"columns": [{"name": "v"}], "rows": [["kept"], ["edited"]]})"));
    // Counts the bytes in use in glibc's heap, including large blocks mapped on their own. Each
    // round makes two strings of about 2,000 bytes, so keeping them all would take some 12 MB over
    // 3,000 rounds, against the 100,000 bytes allowed.
    const size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
    for (int round = 0; round < 3000; ++round) {
        store.setItem(2, 1, QString(1000, 'x') + QString::number(round));
        store.setItem(store.insertRow(), 1, QString(1000, 'y'));
        store.deleteRow(3);
    }
    EXPECT_LT(mallinfo2().uordblks + mallinfo2().hblkhd, before + 100'000);
    EXPECT_EQ(columnText(store, 1), "kept " + QString(1000, 'x') + "2999");
    EXPECT_EQ(store.originalItem(2, 1), "edited");
}

TEST(RowStoreStates, EditsKeepOriginalsAndCanBeRestored)
{
    Goods store;
    store.setItem(1, "name", "香蕉");
    EXPECT_FALSE(store.hasChanges());

    store.setItem(2, "name", "梨");
    // The second edit must not turn 梨 into the original, which stays the value loaded. Setting a
    // cell to the value it already has, as above, is no change.
    store.setItem(2, "name", "桃");
    EXPECT_EQ(store.rowState(2), RowState::Changed);
    EXPECT_EQ(store.originalItem(2, "name"), "苹果");
    EXPECT_TRUE(store.isItemChanged(2, "name"));
    EXPECT_FALSE(store.isItemChanged(2, "price"));
    EXPECT_EQ(store.nextChangedRow(0), 2);
    EXPECT_EQ(store.nextChangedRow(2), 0);

    // Hides the changed row, which changedCount() still includes.
    store.setFilter("id <> 2");
    EXPECT_EQ(store.changedCount(), 1);
    store.setFilter("");
    store.restoreRow(2);
    EXPECT_EQ(store.text(2, "name"), "苹果");
    EXPECT_FALSE(store.hasChanges());
}

TEST(RowStoreStates, NewRowsCountOnlyOnceTouchedAndLeaveNoDeletion)
{
    Goods store;
    const int row = store.insertRow();
    EXPECT_EQ(store.text(row, "kind"), "b");
    EXPECT_FALSE(store.hasChanges());
    store.setItem(row, "id", 5);
    EXPECT_EQ(store.rowState(row), RowState::NewChanged);
    // A new row is not in the table yet, so Unchanged makes it New instead, and its present values
    // become the originals. For the same reason deleting it leaves nothing to be saved.
    store.setRowState(row, RowState::Unchanged);
    EXPECT_EQ(store.rowState(row), RowState::New);
    EXPECT_EQ(store.originalItem(row, "id"), 5);
    store.deleteRow(row);
    EXPECT_FALSE(store.hasChanges());
}

TEST(RowStoreStates, RowsMoveBetweenBuffersAndStores)
{
    Goods store;
    store.setItem(2, "name", "梨");
    store.deleteRow(2);
    EXPECT_EQ(store.ids(Buffer::Deleted), "2");
    // Puts the first deleted row back in front of row 1. It is still Changed, because its edit
    // outlived the deletion.
    EXPECT_EQ(store.undeleteRow(1, 1), 1);
    EXPECT_EQ(store.rowState(1), RowState::Changed);

    // Copies ids 2 and 1 to the place before row 2: first 2, then the copies 2 1, then 1 3 4. The
    // copies count as new rows. discardRows() then drops four rows without marking them as
    // deleted, so no change is left.
    ASSERT_TRUE(store.copyRows(1, 2, store, 2));
    EXPECT_EQ(store.ids(), "2 2 1 1 3 4");
    EXPECT_EQ(store.rowState(3), RowState::NewChanged);
    ASSERT_TRUE(store.discardRows(1, 4));
    EXPECT_EQ(store.ids(), "3 4");
    EXPECT_FALSE(store.hasChanges());

    store.setFilter("id = 4");
    store.modify("name").width = 77;
    RowStore clone;
    clone.cloneFrom(store);
    store.clear();
    EXPECT_EQ(clone.object("name")->width, 77);
    EXPECT_EQ(columnText(clone, "id", Buffer::Filtered), "3");
}

TEST(RowStoreSearch, SortsStablyAndKeepsTheOrderThroughFilters)
{
    // The names sort as in pinyin (cha, ping, xiang); by code point 苹 would come before 茶. Digits
    // compare as text, so 茶10 precedes 茶9. A null price comes first, rows with equal keys keep
    // their order, and in the last case numbers come before text: -4, -3, -1, x.
    const std::pair<const char *, const char *> cases[] = {{"name A", "3 4 2 1"},
                                                           {"price", "4 2 1 3"},
                                                           {"kind D", "3 4 1 2"},
                                                           {"kind D, twice A", "4 3 2 1"},
                                                           {"if(id = 2, 'x', -id)", "4 3 1 2"}};
    for (const auto &[keys, order] : cases) {
        Goods store;
        // Three rows are hidden while the sort is set, and must still be in order when the filter
        // is lifted.
        ASSERT_TRUE(store.setFilter("id = 1"));
        ASSERT_TRUE(store.setSort(keys));
        store.setFilter("");
        EXPECT_EQ(store.ids(), order) << keys;
    }
}

TEST(RowStoreSearch, RowsInsertedUnderAFilterKeepTheirPlace)
{
    Goods store;
    store.setFilter("id >= :least", {{"least", 3}});
    // Only 3 and 4 are shown, so the new row goes in before 4, and it is still there when 1 and 2
    // come back.
    store.setItem(store.insertRow(2), "id", 9);
    store.deleteRow(1);
    // A condition or sort that cannot be read leaves the one in force, so applyFilter() still
    // works with least = 3.
    EXPECT_FALSE(store.setFilter("id >") || store.setSort("nothing A"));
    EXPECT_FALSE(store.expressionError().message.isEmpty());
    store.applyFilter();
    EXPECT_EQ(store.ids(), "9 4");
    store.setFilter("");
    EXPECT_EQ(store.ids(), "1 2 9 4");
}

TEST(RowStoreSearch, LikeFiltersAgreeWithFind)
{
    for (const char *pattern : {"%茶%", "茶%", "%果", "茶9", "茶_", "%", "%%", "", "%1%", "%a%", "%蕉a%"}) {
        for (const char *condition :
             {"name like :p", "name like :p or kind like :p", "price like :p or name like :p",
              "not (name like :p)", "lower(name) like :p"}) {
            Goods store;
            // Adds a row whose name is null, so both ways also have to agree on what a condition,
            // and its negation, make of a null.
            store.insertRow();
            const Bindings bindings{{"p", pattern}};
            QStringList found;
            // Each search starts after the last match; 0 for no further match and -1 for a bad
            // condition both end the loop.
            for (int row = 0; (row = store.find(condition, bindings, row + 1)) > 0;)
                found << store.text(row, "id");
            ASSERT_TRUE(store.setFilter(condition, bindings));
            EXPECT_EQ(store.ids(), found.join(' ')) << condition << " with " << pattern;
        }
    }
}

TEST(RowStoreSearch, FindsInBothDirections)
{
    Goods store;
    EXPECT_EQ(store.find("kind = 'b'"), 3);
    // A start after the end searches backwards, from row 4 down to row 1. In the next line row 5
    // is past the last row, so nothing is found although row 4 would match.
    EXPECT_EQ(store.find("kind = 'a'", {}, 4, 1), 2);
    EXPECT_EQ(store.find("kind = 'b'", {}, 5, 4), 0);
    EXPECT_EQ(store.find("kind ="), -1);
    // The text is compared as a value of the column's type, so 9.50 finds 9.5.
    EXPECT_EQ(store.findValue("price", "9.50"), 2);
    EXPECT_EQ(store.findValue("kind", "b", 4), 4);
    EXPECT_EQ(store.findValue("price", Value()), 4);
}

TEST(RowStoreExpressions, ComputedFieldsBuildOnEachOtherAndCyclesGiveNull)
{
    Goods store;
    ASSERT_TRUE(store.addComputed("more", "twice + #1"));
    // #1 is the first column, id: 9.5 * 2 + 2 = 21.
    EXPECT_EQ(store.item(2, "more"), 21);
    EXPECT_FALSE(store.addComputed("more", "twice +") || store.addComputed("a b", "1"));
    // Replaces the existing twice, so that each field now needs the other; the result is null and
    // not an endless recursion. After twice is removed, more refers to a field that is gone and is
    // still null.
    ASSERT_TRUE(store.addComputed("twice", "more * 2"));
    EXPECT_TRUE(store.item(2, "more").isNull());
    ASSERT_TRUE(store.removeObject("twice"));
    EXPECT_TRUE(store.item(2, "more").isNull());
}

TEST(RowStoreExpressions, TotalsFollowEditsGroupsAndPages)
{
    Goods store;
    store.addComputed("of_group", "sum(price for group 1)");
    store.addComputed("of_page",
                      "string(page()) + '/' + string(pagecount()) + ':' + string(sum(id for page))");
    EXPECT_EQ(columnText(store, "of_group"), "19.50 19.50 1200.00 1200.00");
    // Row 2 joins the group below it: 9.5 + 1200 = 1209.50, where the null price of row 4 adds
    // nothing.
    store.setItem(2, "kind", "b");
    EXPECT_EQ(columnText(store, "of_group"), "10.00 1209.50 1209.50 1209.50");

    // Page 1 holds rows 1 to 3 and page 2 row 4; page 3 starts past the last row and is empty. At
    // first each row reports the page it is on, but setCurrentPage(3) overrides that, so even row
    // 4 gives page 3 and a sum of 0.
    store.setPageStarts({1, 4, 5});
    EXPECT_EQ(columnText(store, "of_page"), "1/3:6 1/3:6 1/3:6 2/3:4");
    store.setCurrentPage(3);
    EXPECT_EQ(store.text(4, "of_page"), "3/3:0");
}

TEST(RowStoreExpressions, DisplayGoesThroughFormatsCodesAndLists)
{
    Goods store;
    EXPECT_EQ(store.displayText(3, "price"), "1,200.00");
    EXPECT_EQ(store.displayText(1, "kind"), "水果");
    EXPECT_FALSE(store.dropDownList("kind"));

    store.modify("kind").edit = {
        .kind = EditStyle::Kind::DropDown, .displayColumn = "name", .dataColumn = "kind"};
    RowStore *list = store.dropDownList("kind");
    ASSERT_TRUE(list);
    list->setDefinition(definitionFrom(goods));
    list->setFilter("id = 4");
    // The list shows only id 4, yet the lookup reaches its hidden rows too and takes the first one
    // of kind a. Later edits to the list show at once, and a value without a match, such as z, is
    // shown as it is.
    EXPECT_EQ(store.displayText(1, "kind"), "香蕉");
    list->setFilter("");
    list->setItem(1, "name", "甘蕉");
    store.setItem(3, "kind", "z");
    EXPECT_EQ(store.evaluate("lookupdisplay(kind)", 1), "甘蕉");
    EXPECT_EQ(store.evaluate("lookupdisplay(kind)", 3), "z");
}

TEST(RowStoreFocus, FiresWhenAnotherRowBecomesCurrent)
{
    Goods store;
    store.setCurrentRow(1);
    store.insertRow(1);
    EXPECT_EQ(store.currentRow(), 2);
    EXPECT_THAT(store.focused, IsEmpty());
    store.setCurrentRow(1);
    store.deleteRow(1);
    store.setCurrentRow(4);
    store.deleteRow(4);
    store.retrieve();
    store.clear();
    store.insertRow();
    // In order: moving to the new row 1, deleting it, moving to 4, deleting that last row (3
    // becomes current), retrieve(), clear() (0 for no row) and the insert into the empty store.
    // Inserting above the current row only changed its number and fired nothing.
    EXPECT_THAT(store.focused, ElementsAre(1, 1, 4, 3, 1, 0, 1));
}

TEST(RowStoreSharing, RowsAreCommonWhileCursorAndHighlightsFollowInEach)
{
    Goods owner, form;
    ASSERT_TRUE(form.shareFrom(owner));
    form.setCurrentRow(3);
    form.highlight(2);
    form.highlight(4);
    const quint64 id = owner.rowId(3);
    form.focused.clear();

    // The sort gives 4 3 2 1, the insert puts a row in front, which becomes 7, and deleting row 2
    // removes id 4. The form stays on id 3, now row 2, and keeps its highlight on id 2, now row 3;
    // the one on id 4 is gone with its row.
    owner.setSort("id D");
    owner.insertRow(1);
    form.setItem(1, "id", 7);
    owner.deleteRow(2);
    EXPECT_EQ(owner.ids(), "7 3 2 1");
    EXPECT_EQ(form.sort(), "id D");
    EXPECT_EQ(owner.currentRow(), 4);
    EXPECT_EQ(form.currentRow(), 2);
    EXPECT_EQ(form.rowOfId(id), 2);
    EXPECT_EQ(form.nextHighlighted(), 3);
    EXPECT_EQ(form.nextHighlighted(3) + owner.nextHighlighted(), 0);
    EXPECT_THAT(form.focused, IsEmpty());

    // Hides id 3, the form's current row, so here the form does move to another row and fires. Its
    // highlight stays with id 2, now row 1.
    owner.setFilter("id < 3");
    EXPECT_THAT(form.focused, ElementsAre(1));
    EXPECT_TRUE(form.isHighlighted(1));

    form.stopSharing();
    EXPECT_EQ(form.rowCount(), 0);
    EXPECT_EQ(owner.rowCount(), 2);
}

TEST(RowStoreSharing, NeedsLikeColumnsAndOutlivesTheOwner)
{
    RowStore other;
    other.setDefinition(definitionFrom(R"({"columns": [{"name": "id", "type": "long"}]})"));
    Goods form;
    {
        Goods owner;
        owner.deleteRow(1);
        EXPECT_FALSE(other.shareFrom(owner));
        form.shareFrom(owner);
    }
    // The owner is gone, but its rows and its deleted buffer live on in the form: id 1 was deleted
    // by the owner, id 2 is deleted here.
    EXPECT_TRUE(form.deleteRow(1));
    EXPECT_EQ(form.ids(Buffer::Deleted), "1 2");
}

TEST(RowStoreSharing, HandlersMayDestroyOrRedefineStores)
{
    auto owner = std::make_unique<Goods>();
    auto destroyed = std::make_unique<Goods>();
    Goods redefined, bystander;
    for (RowStore *store : {destroyed.get(), &redefined, &bystander})
        store->shareFrom(*owner);
    redefined.focused = bystander.focused = {};
    // Runs in the middle of the owner's deleteRow(), which must then cope with one sharer
    // destroyed, another with a new definition and the owner itself gone. The bystander must still
    // be told of its new current row and keep the common rows.
    owner->onRowFocusChanged.replace([&](int) {
        destroyed.reset();
        redefined.setDefinition(Definition());
        owner.reset();
    });

    EXPECT_TRUE(owner->deleteRow(1));
    EXPECT_THAT(redefined.focused, IsEmpty());
    EXPECT_THAT(bystander.focused, ElementsAre(1));
    EXPECT_EQ(bystander.ids(), "2 3 4");
}

} // namespace
