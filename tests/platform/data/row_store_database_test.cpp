/*
 * Runs row stores against a real table and checks what reading, editing and saving leave in the
 * store and in the table, also after a failure. The fixture creates the table goods with two rows,
 * opens a store on it and collects the codes of the errors reported. A test edits through the
 * store, saves, and then compares the store with SQL run through the test database. Where a second
 * connection plays another user, its change is committed before the store saves. Rows are numbered
 * from 1, and a failed retrieve() counts as -1.
 */
#include "platform/data/store_helpers.h"
#include "support/outcomes.h"
#include "support/printers.h"
#include "support/test_database.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

class RowStoreDatabase : public testing::Test
{
protected:
    RowStoreDatabase()
    {
        // Some types differ in precision from the store's: price has three decimals against two,
        // weight is a single-precision float and made has microseconds. A value in the store can
        // therefore differ from the table's without another user having changed it.
        database.run(R"(create table goods (id int auto_increment primary key, code char(8) unique,
            name varchar(20), price decimal(10, 3), weight float, made datetime(6), stock int not null default 7))");
        database.run(R"(insert into goods values (1, 'a', 'Tea', 1.235, 0.1, '2024-01-02 03:04:05.678912', 1),
            (2, 'b', null, null, null, null, 2))");
        open(store);
        store.onDatabaseError.extend([this](const DbError &error) { errors.push_back(error.code); });
    }

    // Returns void because ASSERT_EQ needs that; a constructor could not hold it. Without an
    // argument :least is null, ifnull makes it 0 and both rows are read. The SELECT calls the code
    // c, so dbName has to give the name it has in the table.
    void open(RowStore &target)
    {
        target.setDefinition(definitionFrom(R"json({
            "select": "select id, code as c, name, price, weight, made, stock from goods where id >= ifnull(:least, 0)",
            "table": "goods",
            "columns": [
                {"name": "id", "type": "long", "key": true, "identity": true},
                {"name": "code", "type": "char(8)", "dbName": "goods.code"},
                {"name": "name", "type": "char(30)"},
                {"name": "price", "type": "decimal(2)"},
                {"name": "weight", "type": "number"},
                {"name": "made", "type": "datetime"},
                {"name": "stock", "type": "decimal(1)"}
            ]
        })json"));
        target.setTransaction(&database.db());
        ASSERT_EQ(target.retrieve().countOrFailure(), 2);
    }

    int append(const QString &code)
    {
        const int row = store.insertRow();
        store.setItem(row, "code", code);
        return row;
    }

    // group_concat skips nulls, so a row whose column is null leaves no gap in the text.
    Value stored(const QString &column)
    {
        return database.value("select group_concat(" + column + " order by id) from goods");
    }

    // Declared before the store, which is given a pointer to its connection, and so destroyed
    // after it.
    TestDatabase database;
    RowStore store;
    std::vector<int> errors;
};

TEST_F(RowStoreDatabase, RetrieveConvertsBindsAndReappliesTheOrder)
{
    // 1.235 is rounded to the column's two decimals, while the time below is cut: .678912 seconds
    // become 678 ms.
    EXPECT_EQ(store.text(1, "price"), "1.24");
    EXPECT_EQ(store.item(1, "made"), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 678)));
    EXPECT_TRUE(store.item(2, "name").isNull());

    database.run("insert into goods (code) values ('c'), ('d')");
    store.setSort("code D");
    store.setFilter("id <> least + 1");
    store.deleteRow(1);
    // With least = 2 the SELECT gives ids 2 to 4. The filter uses the same argument and drops id
    // 3, so the count is that of the rows left after filtering. The surplus argument does no harm,
    // and the deletion made before the read is forgotten.
    EXPECT_EQ(store.retrieve({2, "surplus"}).countOrFailure(), 2);
    EXPECT_EQ(columnText(store, "code"), "d b");
    EXPECT_FALSE(store.hasChanges());
    EXPECT_EQ(store.retrieve({99}).countOrFailure(), 0);
    store.setSelect(store.select() + " and code <> 'd'");
    EXPECT_EQ(store.retrieve({2}).countOrFailure(), 1) << "a new SELECT keeps the arguments";
    EXPECT_TRUE(errors.empty());
}

TEST_F(RowStoreDatabase, AFailedRetrieveLeavesTheListEmpty)
{
    const QString good = store.select();
    // These fail at different stages: the server refuses the first, the second gives one column
    // where seven are defined, and the third gives seven but has text where the long id belongs.
    for (const char *bad :
         {"select * from nothing", "select id from goods", "select code, 2, 3, 4, 5, null, 7 from goods"}) {
        store.setSelect(good);
        ASSERT_EQ(store.retrieve().countOrFailure(), 2);
        store.setSelect(bad);
        EXPECT_EQ(store.retrieve().countOrFailure(), -1) << bad;
        EXPECT_EQ(store.rowCount() + store.currentRow(), 0);
        EXPECT_TRUE(store.isUnread());
        EXPECT_FALSE(store.lastError().text.isEmpty());
    }
    // 1146 is the server's own code for a missing table, passed on as it is; failures found after
    // the server has answered carry the general code.
    EXPECT_THAT(errors, ElementsAre(1146, DbError::general, DbError::general));
    store.clear();
    EXPECT_FALSE(store.isUnread());
}

// What a read of the same rows would have given is what they were when read: the edits that a read drops go.
TEST_F(RowStoreDatabase, AFailedReadOfTheRowsShownKeepsThemAsTheyWereRead)
{
    store.setSort("code D");
    store.setItem(1, "name", "Coffee");
    append("c");
    store.deleteRow(2);
    // Makes the next read fail. It has the same arguments as the read that filled the store, so
    // the rows stay, without Coffee, the new row c and the deletion of a, and still in the order
    // set by the sort.
    database.run("rename table goods to goods_away");
    EXPECT_EQ(store.retrieve().countOrFailure(), -1);
    EXPECT_EQ(columnText(store, "code"), "b a");
    EXPECT_EQ(columnText(store, "name"), " Tea");
    EXPECT_FALSE(store.hasChanges() || store.isUnread());
    EXPECT_EQ(store.rowCount(Buffer::Deleted), 0);

    EXPECT_EQ(store.retrieve({2}).countOrFailure(), -1) << "other rows than those shown";
    EXPECT_EQ(store.rowCount(), 0);
    EXPECT_TRUE(store.isUnread());
    database.run("rename table goods_away to goods");
    EXPECT_EQ(store.retrieve({2}).countOrFailure(), 1);
    EXPECT_FALSE(store.isUnread());
    EXPECT_THAT(errors, ElementsAre(1146, 1146));
}

TEST_F(RowStoreDatabase, SavesDeletesFirstAndSkipsWhatIsUntouched)
{
    // The code is unique and b still belongs to row 2, so this insert can succeed only if the
    // deletion is written before it.
    append("b");
    store.insertRow();
    store.deleteRow(2);
    store.setItem(1, "name", "茶'\\");
    // Hides the edited row 1, which must be saved all the same. The new row b is then the first
    // one shown, followed by the untouched row, which is not written and stays New.
    store.setFilter("isnull(name)");
    ASSERT_TRUE(isStored(store.save()));
    // The table keeps 1.235 although the store holds 1.24: saving the name leaves the price alone.
    EXPECT_EQ(stored("concat(id, code, ifnull(name, ''), ifnull(price, ''))"), "1a茶'\\1.235,3b");
    EXPECT_EQ(store.integer(1, "id"), 3);
    EXPECT_EQ(store.rowState(2), RowState::New);
    EXPECT_FALSE(store.hasChanges());

    store.setRowState(1, RowState::Changed);
    EXPECT_TRUE(isStored(store.save()));
}

// New rows go many to a statement; each takes its own identity, and what the table made of it.
TEST_F(RowStoreDatabase, WhatTheDatabaseMadeOfAValueIsNoConflict)
{
    // A char column loses trailing spaces when it is read, so "n0 " comes back as "n0". The
    // comparison below holds only if the store has taken over the table's form, and each row its
    // own id.
    for (int i = 0; i < 250; ++i)
        append(QString("n%1 ").arg(i));
    const int row = store.rowCount();
    store.setItem(row, "weight", 1.0 / 3);
    store.setItem(row, "made", QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 123)));
    ASSERT_TRUE(isStored(store.save()));
    EXPECT_EQ(store.item(row, "stock"), 7);
    QStringList shown;
    for (int line = 1; line <= store.rowCount(); ++line)
        shown << store.text(line, "id") + store.text(line, "code") +
                     QString::number(store.integer(line, "stock"));
    EXPECT_EQ(stored("concat(id, code, stock)"), shown.join(','));

    // The store's column keeps one decimal but the table's is an int, so 2.4 is stored as 2. The
    // deletion that follows must look for 2, or it would take the difference for another user's
    // change.
    store.setItem(row, "stock", 2.4);
    ASSERT_TRUE(isStored(store.save()));
    store.deleteRow(row);
    EXPECT_TRUE(isStored(store.save()));
}

// Whatever an insert's trigger or the table's defaults made of a row, of any type, the row holds after its
// save, and the next save meets it as stored.
TEST_F(RowStoreDatabase, AnInsertTakesOverWhatTheTableMadeOfEachRow)
{
    database.run(
        "create table marked (id int auto_increment primary key, name varchar(20), amount decimal(10,2), "
        "day date, note varchar(10) default 'd', rest varchar(10) default 'd')");
    // Acts on inserts only, so the later update of amount to 2 is stored as 2.00 and not as 20.00.
    database.run(
        "create trigger marking before insert on marked for each row if new.name = 'up' then "
        "set new.name = 'UP', new.amount = new.amount * 10, new.day = new.day + interval 1 day; end if");
    RowStore lines;
    lines.setDefinition(definitionFrom(R"json({
        "select": "select id, name, amount, day, note, rest from marked",
        "table": "marked",
        "columns": [
            {"name": "id", "type": "long", "key": true, "identity": true},
            {"name": "name", "type": "char(20)"},
            {"name": "amount", "type": "decimal(2)"},
            {"name": "day", "type": "date"},
            {"name": "note", "type": "char(10)", "initial": "i"},
            {"name": "rest", "type": "char(10)"}
        ]
    })json"));
    lines.setTransaction(&database.db());
    ASSERT_EQ(lines.retrieve().countOrFailure(), 0);
    for (const char *name : {"up", "same", "up"}) {
        const int row = lines.insertRow();
        lines.setItem(row, "name", name);
        lines.setItem(row, "amount", *Decimal::parse(u"1.25"));
        lines.setItem(row, "day", QDate(2026, 3, 5));
    }
    // The note starts as i from its initial value. Once set to null it must be sent as null, or
    // the table's default d would step in, as it does for rest, which is not set at all.
    lines.setItem(2, "note", Value());
    ASSERT_TRUE(isStored(lines.save()));
    EXPECT_EQ(columnText(lines, "note"), "i  i") << "a value set to null is no default";
    EXPECT_EQ(columnText(lines, "rest"), "d d d");
    EXPECT_EQ(columnText(lines, "name"), "UP same UP");
    EXPECT_EQ(columnText(lines, "amount"), "12.50 1.25 12.50");
    EXPECT_EQ(columnText(lines, "day"), "2026-03-06 2026-03-05 2026-03-06");
    for (int row = 1; row <= lines.rowCount(); ++row)
        lines.setItem(row, "amount", 2);
    EXPECT_TRUE(isStored(lines.save()));
    EXPECT_EQ(database.value("select group_concat(concat(name, amount, day) order by id) from marked"),
              "UP2.002026-03-06,same2.002026-03-05,UP2.002026-03-06");
    EXPECT_TRUE(errors.empty());
}

TEST_F(RowStoreDatabase, AnotherUsersChangeIsReportedAndKept)
{
    Transaction other;
    ASSERT_TRUE(other.connect(database.options()));
    // The first two changes alter only letter case or a trailing space, which many collations
    // treat as equal. The third touches a column that the store does not edit, and the last
    // removes the row. Nothing is put back between rounds, so the changes build on each other.
    for (const char *change :
         {"update goods set name = 'TEA' where id = 1", "update goods set name = 'TEA ' where id = 1",
          "update goods set weight = null", "delete from goods where id = 1"}) {
        SCOPED_TRACE(change);
        store.retrieve();
        ASSERT_TRUE(other.execute(change) && isStored(other.commit()));
        const Value before = stored("stock");

        store.setItem(1, "stock", 50);
        EXPECT_FALSE(isStored(store.save()));
        // The refused save leaves the edit in the store, so the input is not lost.
        EXPECT_EQ(store.item(1, "stock"), 50);
        store.deleteRow(1);
        EXPECT_FALSE(isStored(store.save()));
        EXPECT_EQ(stored("stock"), before);
        EXPECT_THAT(std::exchange(errors, {}), ElementsAre(DbError::rowChanged, DbError::rowChanged));
    }
}

TEST_F(RowStoreDatabase, AFailedWriteChangesNothingAndCanBeRepeated)
{
    store.deleteRow(2);
    store.setItem(1, "name", "changed");
    append("c");
    // Row 1 still has the code a, so this insert breaks the unique key. The deletion of b, which
    // goes to the server earlier, must then be undone too.
    const int duplicate = append("a");
    EXPECT_FALSE(isStored(store.save()));
    EXPECT_THAT(errors, ElementsAre(DbError::duplicateKey));
    EXPECT_EQ(stored("code"), "a,b");
    // Neither new row keeps an id from the failed save. The 3 changes counted below are the edited
    // row and the two new ones; the deletion is not among them.
    EXPECT_EQ(columnText(store, "id"), "1  ");
    EXPECT_EQ(store.changedCount(), 3);
    EXPECT_EQ(store.originalItem(1, "name"), "Tea");

    store.setItem(duplicate, "code", "d");
    // write() sends the changes without committing them, and the store still treats them as
    // pending. After the rollback save() can therefore send them again; auto-increment numbers are
    // not rolled back, hence the higher id.
    ASSERT_TRUE(store.write());
    const qint64 undone = store.integer(2, "id");
    database.db().rollback();
    ASSERT_TRUE(isStored(store.save()));
    EXPECT_GT(store.integer(2, "id"), undone);
    EXPECT_EQ(stored("id"), columnText(store, "id").replace(' ', ','));
    EXPECT_EQ(stored("code"), "a,c,d");
}

// However many rows a save writes, and by whichever key, each meets the table as it was read: a change by
// another user to any of them stops them all. What the table made of a value stands for it at the next save.
TEST_F(RowStoreDatabase, ManyRowsAreWrittenTogetherAndEachAsItWasRead)
{
    // seq_1_to_300 comes from MariaDB's Sequence engine. With a and b there are 302 rows, and the
    // quotients are rounded to what decimal(10, 3) and float can hold.
    const auto fill = [this] {
        database.run("delete from goods where id > 2");
        database.run("insert into goods (code, name, price, weight, stock) "
                     "select concat('g', seq), concat('品', seq), seq / 7, seq / 3, seq from seq_1_to_300");
    };
    // The first row and column where the store differs from the table, read again.
    const auto difference = [this]() -> QString {
        RowStore table;
        table.setDefinition(store.definition());
        table.setTransaction(&database.db());
        if (table.retrieve().countOrFailure() != store.rowCount())
            return QString("%1 rows stored").arg(table.rowCount());
        for (int row = 1; row <= store.rowCount(); ++row) {
            for (int column = 1; column <= store.columnCount(); ++column) {
                if (table.item(row, column) != store.item(row, column))
                    return QString("row %1 column %2: %3 stored")
                        .arg(row)
                        .arg(column)
                        .arg(table.text(row, column));
            }
        }
        return {};
    };
    Transaction other;
    ASSERT_TRUE(other.connect(database.options()));
    for (const char *key : {"id", "code"}) {
        SCOPED_TRACE(key);
        fill();
        for (Column &column : store.modifyDefinition().columns)
            column.key = column.name == key;
        // Reads afresh, which drops the edits of a refused save and picks up the other user's
        // change. Odd rows change their name and even ones price and weight, so the updates do not
        // all set the same columns. Row 302 goes before 301, since deleting 301 first would
        // renumber it.
        const auto edit = [this] {
            ASSERT_EQ(store.retrieve().countOrFailure(), 302);
            for (int row = 1; row <= 300; ++row) {
                if (row % 2) {
                    store.setItem(row, "name", QString("改%1").arg(row));
                } else {
                    store.setItem(row, "price", Value(row / 7.0));
                    store.setItem(row, "weight", 1.0 / row);
                }
            }
            store.deleteRow(302);
            store.deleteRow(301);
        };
        edit();
        ASSERT_TRUE(other.execute("update goods set stock = stock + 1 where code = 'g150'") &&
                    isStored(other.commit()));
        // A checksum over the whole table that does not depend on row order; a save that went
        // through in part would change it.
        const Value before =
            database.value("select sum(crc32(concat_ws(':', code, name, price, weight, stock))) from goods");
        EXPECT_FALSE(isStored(store.save()));
        EXPECT_THAT(std::exchange(errors, {}), ElementsAre(DbError::rowChanged));
        EXPECT_EQ(
            database.value("select sum(crc32(concat_ws(':', code, name, price, weight, stock))) from goods"),
            before);

        edit();
        ASSERT_TRUE(isStored(store.save())) << qPrintable(store.lastError().text);
        EXPECT_EQ(difference(), "");
        // Touches each remaining row, so this save fails if the store kept a value other than the
        // one the first save stored, such as an unrounded weight.
        for (int row = 1; row <= store.rowCount(); ++row)
            store.setItem(row, "stock", store.integer(row, "stock") + 1);
        ASSERT_TRUE(isStored(store.save())) << qPrintable(store.lastError().text);
        EXPECT_EQ(difference(), "");
    }
}

TEST_F(RowStoreDatabase, RowsWithTheSameKeyAreToldApart)
{
    database.run("update goods set stock = 1");
    std::vector<Column> &columns = store.modifyDefinition().columns;
    // Makes stock the key in place of id, and both rows hold 1 there. The update of row 2 must be
    // narrowed by the other values read, or Tea would be overwritten as well.
    std::swap(columns.front().key, columns.back().key);
    store.retrieve();
    store.setItem(2, "name", "second");
    ASSERT_TRUE(isStored(store.save()));
    EXPECT_EQ(stored("name"), "Tea,second");
}

// Keys that go round in a ring, two rows swapping theirs or three passing them on, are written in one save
// where a key has a whole number; where none has, the save fails whole.
TEST_F(RowStoreDatabase, KeysThatGoRoundAreWrittenInOneSave)
{
    database.run(
        "create table letters (owner int, letter char(1), name varchar(10), primary key (owner, letter))");
    // The row of owner -5 is outside the stores' SELECT and must come through both saves
    // unchanged.
    database.run(
        "insert into letters values (1, 'a', 'A'), (1, 'b', 'B'), (1, 'c', 'C'), (2, 'a', 'A2'), (2, "
        "'b', 'B2'), (-5, 'z', 'Z')");
    const auto open = [this](RowStore &letters, const char *ownerType) {
        letters.setDefinition(definitionFrom(QString(R"json({
            "select": "select owner, letter, name from letters where owner > 0 order by owner, letter",
            "table": "letters",
            "columns": [
                {"name": "owner", "type": "%1", "key": true},
                {"name": "letter", "type": "char(1)", "key": true},
                {"name": "name", "type": "char(10)"}
            ]
        })json")
                                                 .arg(ownerType)
                                                 .toUtf8()));
        letters.setTransaction(&database.db());
        ASSERT_EQ(letters.retrieve().countOrFailure(), 5);
        // Owner 1 passes its letters on, a to b, b to c and c to a, and owner 2 swaps a and b.
        // Whichever row is updated first meets a key that another row still holds.
        for (const auto &[row, letter] : {std::pair(1, "b"), {2, "c"}, {3, "a"}, {4, "b"}, {5, "a"}})
            letters.setItem(row, "letter", letter);
        letters.setItem(5, "name", "B2 again");
    };
    const auto stored = [this] {
        return database.value("select group_concat(owner, letter, name order by owner, letter) from letters")
            .toText();
    };
    const QString before = stored();

    RowStore byText;
    open(byText, "char(4)");
    EXPECT_FALSE(isStored(byText.save()));
    EXPECT_EQ(byText.lastError().code, DbError::duplicateKey);
    EXPECT_EQ(stored(), before);

    RowStore byNumber;
    open(byNumber, "long");
    ASSERT_TRUE(isStored(byNumber.save())) << qPrintable(byNumber.lastError().text);
    EXPECT_EQ(stored(), "-5zZ,1aC,1bA,1cB,2aB2 again,2bA2");
    EXPECT_EQ(byNumber.changedCount(), 0);
    // Can be saved only if the store now looks for this row under its new key, 1 and b.
    byNumber.setItem(1, "name", "again");
    EXPECT_TRUE(isStored(byNumber.save())) << qPrintable(byNumber.lastError().text);
}

TEST_F(RowStoreDatabase, ACodecWorksAtTheBoundary)
{
    const auto strip = [](const Value &value) -> std::optional<Value> {
        return value.toText().startsWith('T') ? std::optional<Value>(value.toText().mid(1)) : std::nullopt;
    };
    // The first function works on the way to the table, the second on the way back: "in" is stored
    // as "Tin", and "Tea" is read as "ea". A text without the leading T is refused with nullopt,
    // but the null name in row 2 does not make the read fail.
    ColumnCodec::add("marked", {[](const Value &value) { return Value('T' + value.toText()); }, strip});
    store.modifyDefinition().columns[2].codec = "marked";
    store.retrieve();
    EXPECT_EQ(store.item(1, "name"), "ea");
    store.setItem(1, "name", "in");
    ASSERT_TRUE(isStored(store.save()));
    EXPECT_EQ(stored("name"), "Tin");

    // A row that cannot be read is none that the store read.
    database.run("update goods set name = 'damaged'");
    EXPECT_FALSE(store.holdsAsRead("id", 1));
    EXPECT_EQ(store.lastError().code, DbError::rowChanged);
    database.db().rollback();
    EXPECT_EQ(store.retrieve().countOrFailure(), -1);
}

TEST_F(RowStoreDatabase, DropDownListsAreRetrievedOnceAlsoForASharer)
{
    QTemporaryDir folder;
    QFile file(folder.filePath("list.json"));
    ASSERT_TRUE(file.open(QFile::WriteOnly));
    file.write(
        R"({"select": "select id, name from goods", "columns": [{"name": "id", "type": "long"}, {"name": "name"}]})");
    // Flushes the text to disk before a store opens the file by its name.
    file.close();

    RowStore form;
    open(form);
    form.shareFrom(store);
    form.addObject({.kind = Element::Kind::Column,
                    .name = "stock",
                    .width = 100,
                    .edit = {.kind = EditStyle::Kind::DropDown,
                             .list = file.fileName(),
                             .displayColumn = "name",
                             .dataColumn = "id"}});
    store.retrieve();
    database.run("update goods set name = 'later'");
    // The list was read before the update and is not read again here, so stock 1, looked up as id
    // 1, still shows Tea.
    store.retrieve();
    EXPECT_EQ(form.displayText(1, "stock"), "Tea");

    RowStore clone;
    clone.cloneFrom(form);
    EXPECT_EQ(clone.displayText(1, "stock"), "Tea");
}

TEST_F(RowStoreDatabase, AnErrorHandlerMayDestroyTheStore)
{
    auto doomed = std::make_unique<RowStore>();
    open(*doomed);
    // save() is still running when its store is destroyed, so after reporting the error it may
    // return its result but not touch a member. The error comes from the code a, which row 1
    // already has.
    doomed->onDatabaseError.replace([&](const DbError &) { doomed.reset(); });
    doomed->setItem(2, "code", "a");
    EXPECT_FALSE(isStored(doomed->save()));
    EXPECT_FALSE(doomed);
}

} // namespace
