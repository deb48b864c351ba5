#include "business/delivery_note/w_delivery_note.h"
#include "platform/core/clock.h"
#include "platform/core/settings.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/sheets/lookup/grid_lookup.h"
#include "support/commit_cutter.h"
#include "support/delivery_notes.h"
#include "support/lookalike_names.h"
#include "support/shop_test.h"
#include "support/toolbar.h"
#include "support/views.h"

#include <QApplication>
#include <QClipboard>

namespace {

using dialogs::Answer;

// A shop whose customer list has grown over the years: two customers of one name, and one whose name other
// spellings are compared equal to.
class ChosenRecords : public ShopTest
{
protected:
    ChosenRecords()
    {
        wallclock::freeze(QDateTime({2026, 3, 5}, {9, 0}));
        run("insert into contacts_tbl (kh_bm, kh_mc, memory_code) values ('KH0001', 'Café', 'KF'), "
            "('KH0002', '李四', 'LS'), ('KH0007', '李四', 'LS'), ('KH0003', '张三', 'ZS'), "
            "('KH0008', '🍎水果店', 'SGD')");
        run("insert into cp_tbl (cp_bm, cp_mc, cp_gg, cp_unit, price, memory_code) values "
            "('0000001', '螺丝', 'M4', '盒', 2.5, 'LS'), ('0000002', '螺母', 'M4', '个', 0.3, 'LM')");
        note = delivery_notes::open(*this);
    }
    ~ChosenRecords() override { wallclock::freeze(std::nullopt); }

    static void control(Qt::Key key) { widgets::press(key, Qt::ControlModifier); }
    void click(const QString &caption) { toolbar::click(*note->dw_toolbar, caption); }

    // A note with one line, its customer entered by the given keys.
    void startNote(const std::function<void()> &customerKeys)
    {
        control(Qt::Key_N);
        customerKeys();
        note->dw_detail->setItem(1, "cp_mc", "螺丝");
        note->dw_detail->setItem(1, "cp_gg", "M4");
        note->dw_detail->setItem(1, "quantity", 2);
    }

    // The head's name and the code beside it, as the clerk sees them.
    QString shownCustomer() const
    {
        const int row = note->dw_main->currentRow();
        return note->dw_main->displayText(row, "kh_mc") + "|" + note->dw_main->displayText(row, "kh_bm");
    }
    QStringList listedCustomers() const
    {
        QStringList names;
        const dw_keysearch &list = note->lookup_main->list();
        for (int row = 1; note->lookup_main->isShown() && row <= list.rowCount(); ++row)
            names << list.text(row, "kh_mc");
        return names;
    }

    QString storedNotes()
    {
        return value("select group_concat(concat(kh_bm, ' ', kh_mc)) from vrn_main_tbl").toText();
    }
    // The same, a customer that the note added under the note's name as "new".
    QString storedCustomers()
    {
        return value(
                   "select group_concat(concat(case when m.kh_bm in ('KH0001', 'KH0002', 'KH0003', 'KH0007', "
                   "'KH0008') then m.kh_bm when binary c.kh_mc = binary m.kh_mc then 'new' else '?' end, ' "
                   "', "
                   "m.kh_mc)) from vrn_main_tbl m left join contacts_tbl c using (kh_bm)")
            .toText();
    }
    // The note's lines by product code and name, a product added by the note as "new".
    QString storedLines()
    {
        return value("select group_concat(concat(if(cp_bm in ('0000001', '0000002'), cp_bm, 'new'), ' ', "
                     "cp_mc) order by id) from sh_detail_tbl")
            .toText();
    }

    w_delivery_note *note = nullptr;
};

// What the note holds after its customer was picked or typed, and what the database holds after 保存. A
// customer that the note adds is named with its code under 保存成功; the series passes over KH0007 and
// KH0008.
TEST_F(ChosenRecords, aNoteIsBoundToTheCustomerChosenOrToOneOfExactlyTheTypedName)
{
    const struct {
        const char *how;
        std::function<void()> keys;
        QString told;
        QString stored; // the note's customer by code and name
    } cases[] = {
        {"the second 李四 picked",
         [this] {
             widgets::type("李四");
             widgets::press(Qt::Key_Down);
             widgets::press(Qt::Key_Down);
             widgets::type("\n");
             EXPECT_EQ(note->dw_main->displayText(1, "kh_bm"), "KH0007"); // shown beside the name
             // and not under it where the set's stored layout gives the name the code's place as well
             const Element &name = note->dw_main->modify("kh_mc"), &code = note->dw_main->modify("kh_bm");
             EXPECT_LE(name.x + name.width, code.x);
             widgets::screenshot(note, "note_head_code");
         },
         "保存成功", "KH0007 李四"},
        {"李四 typed", [] { widgets::type("李四\n"); }, "有 2 个名为“李四”的客户，请从列表中选择要用的一个",
         ""},
        {"another case", [] { widgets::type("cafe\n"); },
         "“cafe”与已有的客户“Café”（KH0001）同名，请从列表中选择", ""},
        {"another accent", [] { widgets::type("CAFÉ\n"); },
         "“CAFÉ”与已有的客户“Café”（KH0001）同名，请从列表中选择", ""},
        {"the accent as a mark", [] { widgets::type("Cafe\u0301\n"); }, "保存成功", "KH0001 Café"},
        {"initials of one", [] { widgets::type("zs\n"); }, "保存成功", "KH0003 张三"},
        // A code compares as the set compares codes, whether or not the list took it.
        {"a code in small letters", [] { widgets::type("kh0003\n"); }, "保存成功", "KH0003 张三"},
        {"a code in small letters, the list closed",
         [] {
             widgets::type("kh0003");
             widgets::press(Qt::Key_Escape);
         },
         "保存成功", "KH0003 张三"},
        {"a code in full width", [this] { note->dw_main->setItem(1, "kh_mc", "ＫＨ０００３"); }, "保存成功",
         "KH0003 张三"},
        // Enter with two rows listed and none highlighted keeps what was typed, which is no new customer.
        {"initials of two", [] { widgets::type("ls\n"); },
         "“ls”是 2 个客户的编码或助记码，请从列表中选择要用的一个", ""},
        // A code keeps only the letters of a name, so that a name with Chinese is no code.
        {"initials and Chinese", [] { widgets::type("ZS五金\n"); }, "保存成功\n新增客户：ZS五金（KH0004）",
         "new ZS五金"},
        {"initials and a blank", [] { widgets::type("zs 1\n"); }, "保存成功\n新增客户：zs 1（KH0005）",
         "new zs 1"},
        {"another emoji", [] { widgets::type("🍌水果店\n"); }, "保存成功\n新增客户：🍌水果店（KH0006）",
         "new 🍌水果店"},
        {"a new name", [] { widgets::type("王五\n"); }, "保存成功\n新增客户：王五（KH0009）", "new 王五"},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.how);
        run("delete from vrn_main_tbl");
        run("delete from sh_detail_tbl");
        run("delete from contacts_tbl where kh_bm not in ('KH0001', 'KH0002', 'KH0003', 'KH0007', 'KH0008')");
        startNote(each.keys);
        click("保存");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{each.told});
        EXPECT_EQ(storedCustomers(), each.stored);
        if (note->isEditing())
            click("放弃");
        dialogs.takeTexts();
    }
    EXPECT_EQ(value("select count(*) from contacts_tbl"), 6); // 王五 alone stays added
}

// A typed name that looks like a stored one in small letters or in capitals binds nothing and adds nothing,
// whatever the set's collation takes it for.
TEST_F(ChosenRecords, aTypedNameThatLooksLikeAStoredOneInEitherCaseIsTold)
{
    for (const LookalikeName &name : lookalikeNames)
        run("insert into contacts_tbl (kh_bm, kh_mc) values (?, ?)", {name.code, name.stored});
    for (const LookalikeName &name : lookalikeNames) {
        SCOPED_TRACE(name.typed.toStdString());
        QStringList listed; // as the name is typed, before Enter keeps it
        startNote([&] {
            widgets::type(name.typed);
            listed = listedCustomers();
            widgets::type("\n");
        });
        EXPECT_EQ(listed, name.twin == LookalikeName::Apart ? QStringList() : QStringList{name.stored});
        click("保存");
        if (name.twin == LookalikeName::Apart) {
            EXPECT_EQ(dialogs.takeTexts(),
                      QStringList{QString("保存成功\n新增客户：%1（%2）")
                                      .arg(name.typed, value("select kh_bm from vrn_main_tbl").toText())});
            EXPECT_EQ(storedCustomers(), "new " + name.typed);
            run("delete from vrn_main_tbl");
            continue;
        }
        EXPECT_EQ(dialogs.takeTexts(), QStringList{QString("“%1”与已有的客户“%2”（%3）同名，请从列表中选择")
                                                       .arg(name.typed, name.stored, name.code)});
        EXPECT_EQ(storedNotes(), "");
        if (note->isEditing())
            click("放弃");
        dialogs.takeTexts();
    }
    const auto apart = std::ranges::count(lookalikeNames, LookalikeName::Apart, &LookalikeName::twin);
    EXPECT_EQ(value("select count(*) from contacts_tbl"), 5 + std::size(lookalikeNames) + apart);
}

// A line's product typed without a pick: its whole name or the initials of one product bind it, and any other
// text is a new product, even one that begins with another product's initials.
TEST_F(ChosenRecords, aLineIsBoundOnlyToTheProductThatItsTextNames)
{
    const struct {
        QString typed, stored, added; // the product told as added, with its code
    } cases[] = {
        {"螺母", "0000002 螺母", ""},
        {"lm", "0000002 螺母", ""},
        {"LS专用袋", "new LS专用袋", "LS专用袋（0000003）"},
        {"lm 2", "new lm 2", "lm 2（0000004）"},
        {"六_螺", "new 六_螺", "六_螺（0000005）"},
        {"%", "new %", "%（0000006）"},
    };
    for (const auto &[typed, stored, added] : cases) {
        SCOPED_TRACE(qPrintable(typed));
        run("delete from vrn_main_tbl");
        run("delete from sh_detail_tbl");
        run("delete from cp_tbl where cp_bm not in ('0000001', '0000002')");
        control(Qt::Key_N);
        widgets::type("zs\n");
        views::click(*note->dw_detail, 1, "cp_mc");
        widgets::type(typed);
        EXPECT_FALSE(typed.contains(QRegularExpression("[%_]")) && note->lookup_detail->isShown());
        widgets::type("\n");
        note->dw_detail->setItem(1, "quantity", 1);
        click("保存");
        EXPECT_EQ(dialogs.takeTexts(),
                  QStringList{added.isEmpty() ? "保存成功" : "保存成功\n新增货品：" + added});
        EXPECT_EQ(storedLines(), stored);
        if (stored.startsWith("new")) {
            EXPECT_EQ(
                value("select count(*) from cp_tbl where cp_mc = ? and binary cp_mc = ?", {typed, typed}), 1);
        }
    }
}

// What a save adds is named once it is stored, each record once with its code, and a save that fails names
// nothing: the next one names them with the codes that the failure gave back.
TEST_F(ChosenRecords, aSaveNamesTheCustomerAndProductsThatItAdded)
{
    startNote([] { widgets::type("ZS五金\n"); });
    for (const int row : {2, 3}) {
        note->dw_detail->setItem(row, "cp_mc", "PG专用袋");
        note->dw_detail->setItem(row, "quantity", row);
    }
    run("update cp_lb_tbl set lb_bm = 'gone' where lb_bm = '000'");
    click("保存");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"类别【000】不存在，不能添加新的货品"});
    run("update cp_lb_tbl set lb_bm = '000' where lb_bm = 'gone'");
    click("保存");
    EXPECT_EQ(dialogs.takeTexts(),
              QStringList{"保存成功\n新增客户：ZS五金（KH0004）\n新增货品：PG专用袋（0000003）"});
    EXPECT_EQ(storedCustomers(), "new ZS五金");
    EXPECT_EQ(storedLines(), "0000001 螺丝,new PG专用袋,new PG专用袋");
    click("修改");
    note->dw_detail->setItem(1, "quantity", 5);
    click("保存");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"保存成功"}); // nothing added this time
}

// Typed into a cell, a search is no record until the clerk takes a row or leaves the closed cell: each of the
// window's keys and its toolbar first settle the list, and store nothing.
TEST_F(ChosenRecords, aKeyPressedWhileAListIsOpenSettlesTheListFirst)
{
    const struct {
        const char *key;
        std::function<void(w_delivery_note &)> press;
    } keys[] = {{"Ctrl+S", [](w_delivery_note &) { control(Qt::Key_S); }},
                {"Ctrl+N", [](w_delivery_note &) { control(Qt::Key_N); }},
                {"Ctrl+D", [](w_delivery_note &) { control(Qt::Key_D); }},
                {"Ctrl+P", [](w_delivery_note &) { control(Qt::Key_P); }},
                {"保存", [](w_delivery_note &window) { toolbar::click(*window.dw_toolbar, "保存"); }}};
    control(Qt::Key_N);
    widgets::type("zs\n");
    for (const auto &each : keys) {
        SCOPED_TRACE(each.key);
        views::click(*note->dw_detail, 1, "cp_mc");
        widgets::press(Qt::Key_A, Qt::ControlModifier);
        widgets::type("螺");
        ASSERT_TRUE(note->lookup_detail->isShown());
        each.press(*note);
        widgets::screenshot(note, "note_list_settled");
        EXPECT_FALSE(note->lookup_detail->isShown());
        EXPECT_EQ(dialogs.takeTexts(), QStringList());
        EXPECT_TRUE(note->isEditing());
        EXPECT_EQ(note->dw_detail->rowCount(), 10); // no line deleted, no note begun
    }
    EXPECT_EQ(storedNotes(), "");
    EXPECT_EQ(value("select count(*) from cp_tbl"), 2);

    // With a row highlighted, the key takes it, as Enter would.
    views::click(*note->dw_detail, 1, "cp_mc");
    widgets::press(Qt::Key_A, Qt::ControlModifier);
    widgets::type("螺");
    widgets::press(Qt::Key_Down);
    control(Qt::Key_S);
    EXPECT_FALSE(note->lookup_detail->isShown());
    EXPECT_EQ(note->dw_detail->text(1, "cp_mc") + note->dw_detail->text(1, "cp_bm"), "螺母0000002");
    EXPECT_EQ(storedNotes(), "");

    // With the list closed, the next press saves.
    note->dw_detail->setItem(1, "quantity", 1);
    control(Qt::Key_S);
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"保存成功"});
    EXPECT_EQ(storedNotes(), "KH0003 张三");
    EXPECT_EQ(value("select count(*) from cp_tbl"), 2);
}

// Chosen in the note, deleted by another clerk before the save: the note says which, and is stored only
// pointing at records that are stored.
TEST_F(ChosenRecords, aRecordDeletedSinceItWasChosenIsToldAndAddedAgainOrTheNoteStays)
{
    startNote([] { widgets::type("zs\n"); });
    ASSERT_EQ(note->dw_main->text(1, "kh_bm"), "KH0003");
    note->dw_detail->setItem(1, "cp_bm", "0000001");
    run("insert into vrn_main_tbl (bill_no, bill_date, kh_bm, kh_mc) values ('XS1', '2026-03-01', 'KH0003', "
        "'张三')");
    run("delete from contacts_tbl where kh_bm = 'KH0003'");
    run("delete from cp_tbl where cp_bm = '0000001'");
    const QString question =
        "下列资料在选定以后已被删除：\n客户“张三”（KH0003）\n货品“螺丝 M4”（0000001）\n\n"
        "重新添加后保存吗？选“否”回到单据。";

    dialogs.answer(Answer::No);
    click("保存");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{question});
    EXPECT_EQ(storedNotes(), "KH0003 张三");
    EXPECT_TRUE(note->isEditing());

    dialogs.answer(Answer::Yes);
    click("保存");
    EXPECT_EQ(dialogs.takeTexts(),
              (QStringList{question, "保存成功\n新增客户：张三（KH0004）\n新增货品：螺丝（0000001）"}));
    // Added again as names that the master data lacks. The older note keeps the customer's code, which is
    // therefore not given again.
    EXPECT_EQ(
        value(
            "select concat(h.kh_bm, ' ', c.kh_mc, ' ', l.cp_bm, ' ', p.cp_mc) from vrn_main_tbl h join "
            "contacts_tbl c using (kh_bm) join sh_detail_tbl l using (main_id) join cp_tbl p using (cp_bm)"),
        "KH0004 张三 0000001 螺丝");
    EXPECT_EQ(value("select kh_bm from vrn_main_tbl where bill_no = 'XS1'"), "KH0003");
}

// While the server is away the lists cannot be read: the clerk is told, the texts stay as typed, and the
// save, once the server is back, takes the stored record that each text names, or whose code or initials
// it is, as the lists would have; nothing that the master data holds is added again.
TEST_F(ChosenRecords, aTextTypedWhileTheListsCannotBeReadIsMatchedAgainstTheDatabaseAtTheSave)
{
    run("insert into contacts_tbl (kh_bm, kh_mc, memory_code) values ('KH0004', '王氏百货', 'WSBH')");
    const struct {
        QString customer, product;
        QStringList told; // at the save
        QString stored;   // the note's customer, and its line, by code
    } cases[] = {
        {"sbh",
         "lsj",
         {"保存成功\n新增客户：sbh（KH0005）\n新增货品：lsj（0000003）"},
         "new sbh / new lsj -"},
        {"wsbh", "lm", {"保存成功"}, "KH0004 王氏百货 / 0000002 螺母 0.30"},
        {"WSBH", "LM", {"保存成功"}, "KH0004 王氏百货 / 0000002 螺母 0.30"},
        {"王氏百货", "螺母", {"保存成功"}, "KH0004 王氏百货 / 0000002 螺母 0.30"},
        {"KH0004", "0000001", {"保存成功"}, "KH0004 王氏百货 / 0000001 螺丝 2.50"},
        {"cafe", "lm", {"“cafe”与已有的客户“Café”（KH0001）同名，请从列表中选择"}, ""},
    };
    CommitCutter network;
    network.cutNextSave(CommitCutter::Lost::Nothing); // only to reach the server through it
    for (const auto &each : cases) {
        SCOPED_TRACE(qPrintable(each.customer + " " + each.product));
        run("delete from vrn_main_tbl");
        run("delete from sh_detail_tbl");
        run("delete from contacts_tbl where kh_bm > 'KH0004' and kh_bm not in ('KH0007', 'KH0008')");
        run("delete from cp_tbl where cp_bm > '0000002'");
        control(Qt::Key_N);
        network.setServerGone(true);
        widgets::type(each.customer);
        EXPECT_TRUE(note->lookup_main->isShown() && note->lookup_main->list().isUnread());
        widgets::screenshot(note, "note_list_unread");
        widgets::type("\n");
        EXPECT_EQ(shownCustomer(), each.customer + "|");
        views::click(*note->dw_detail, 1, "cp_mc");
        widgets::type(each.product + "\n");
        EXPECT_EQ(note->dw_detail->text(1, "cp_mc") + note->dw_detail->text(1, "cp_bm"), each.product);
        const QStringList told = dialogs.takeTexts();
        EXPECT_EQ(told.size(), 2) << qPrintable(told.join('|')); // once for each list
        for (const QString &text : told)
            EXPECT_TRUE(text.endsWith(DbError::lostServerText)) << qPrintable(text);

        network.setServerGone(false);
        note->dw_detail->setItem(1, "quantity", 2);
        click("保存");
        EXPECT_EQ(dialogs.takeTexts(), each.told);
        EXPECT_EQ(
            value("select concat(if(h.kh_bm in ('KH0001', 'KH0004'), h.kh_bm, 'new'), ' ', h.kh_mc, ' / ', "
                  "if(l.cp_bm in ('0000001', '0000002'), l.cp_bm, 'new'), ' ', l.cp_mc, ' ', "
                  "ifnull(cast(l.price as "
                  "decimal(9, 2)), '-')) "
                  "from vrn_main_tbl h join sh_detail_tbl l using (main_id)")
                .toText(),
            each.stored);
        if (!each.stored.startsWith("new")) { // nothing added
            EXPECT_EQ(value("select concat(count(*), ' ', (select count(*) from cp_tbl)) from contacts_tbl"),
                      "6 2");
        }
        if (note->isEditing())
            click("放弃");
        dialogs.takeTexts();
    }
}

// The box that tells an unread list takes the focus for a while, and a window manager gives it back only
// once the list has opened; back in the cell, the list still says that it is unread.
TEST_F(ChosenRecords, theFocusBackFromTheBoxOfAnUnreadListLeavesTheListOpen)
{
    CommitCutter network;
    network.cutNextSave(CommitCutter::Lost::Nothing);
    control(Qt::Key_N);
    network.setServerGone(true);
    widgets::type("w");
    EXPECT_EQ(dialogs.takeTexts().size(), 1);
    QWidget box;
    widgets::show(&box);
    widgets::focus(note->dw_main);
    EXPECT_TRUE(note->lookup_main->isShown() && note->lookup_main->list().isUnread());
    widgets::screenshot(note, "note_list_unread_after_box");
    widgets::type("s");
    EXPECT_TRUE(note->lookup_main->isShown() && note->lookup_main->list().isUnread());
    EXPECT_TRUE(dialogs.takeTexts().isEmpty());
}

// A server that stops answering in the middle of the read is told within the limit of one read, and the text
// pasted meanwhile is matched at the save.
TEST_F(ChosenRecords, aTextPastedWhileTheServerHangsIsMatchedOnceItAnswers)
{
    run("insert into contacts_tbl (kh_bm, kh_mc, memory_code) values ('KH0004', '王氏百货', 'WSBH')");
    ASSERT_TRUE((Setting{"database", "timeout"}.set("1")));
    CommitCutter network;
    network.cutNextSave(CommitCutter::Lost::Nothing);
    control(Qt::Key_N);
    network.setServerHung(true);
    QApplication::clipboard()->setText("wsbh");
    control(Qt::Key_V);
    EXPECT_EQ(dialogs.takeTexts(), QStringList{DbError::lostServerText});
    widgets::type("\n");
    EXPECT_EQ(shownCustomer(), "wsbh|");

    network.setServerHung(false);
    note->dw_detail->setItem(1, "cp_mc", "螺丝");
    note->dw_detail->setItem(1, "cp_gg", "M4");
    note->dw_detail->setItem(1, "quantity", 1);
    click("保存");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"保存成功"});
    EXPECT_EQ(storedNotes(), "KH0004 王氏百货");
}

// Another clerk adds a customer after this clerk's list was read, and this clerk types it by its name,
// code or initials, which the list does not hold: the save takes the stored customer.
TEST_F(ChosenRecords, aRecordAddedByAnotherClerkAfterTheListWasReadIsTakenAtTheSave)
{
    for (const QString typed : {"王氏百货", "wsbh", "KH0004"}) {
        SCOPED_TRACE(qPrintable(typed));
        run("delete from vrn_main_tbl");
        run("delete from contacts_tbl where kh_bm = 'KH0004'");
        startNote([&] {
            widgets::type("z"); // the list is read
            run("insert into contacts_tbl (kh_bm, kh_mc, memory_code) values ('KH0004', '王氏百货', 'WSBH')");
            widgets::press(Qt::Key_A, Qt::ControlModifier);
            widgets::type(typed + "\n");
        });
        EXPECT_EQ(shownCustomer(), typed + "|");
        click("保存");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"保存成功"});
        EXPECT_EQ(storedNotes(), "KH0004 王氏百货");
        EXPECT_EQ(shownCustomer(), "王氏百货|KH0004");
    }
    EXPECT_EQ(value("select count(*) from contacts_tbl"), 6);
}

// A line's text that no list has matched, set as an import would set it, is matched at the save: initials
// bring the product's size, unit and price, and the amount follows them; a size that is not the product's,
// or a name that two products have, is the clerk's to settle from the list; a name of another size is
// another product.
TEST_F(ChosenRecords, aLineMatchedAtTheSaveIsBoundWhereItsSizeAgrees)
{
    run("insert into cp_tbl (cp_bm, cp_mc, cp_gg, cp_unit, price, memory_code) values "
        "('0000003', '螺丝', 'M5', '盒', 3, 'LS')");
    const struct {
        QString name, size, told, stored;
    } cases[] = {
        {"lm", "", "保存成功", "0000002 螺母 M4 个 0.60"},
        {"lm", "5", "“lm”是货品“螺母”（0000002）的编码或助记码，但规格不是“M4”，请从列表中选择", ""},
        {"ls", "", "“ls”是 2 个货品的编码或助记码，请从列表中选择要用的一个", ""},
        {"ls", "M5", "保存成功", "0000003 螺丝 M5 盒 6.00"},
        {"螺丝", "", "有 2 个名为“螺丝”的货品，请从列表中选择要用的一个", ""},
        {"螺丝", "M6", "保存成功\n新增货品：螺丝（0000004）", "0000004 螺丝 M6 -"},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(qPrintable(each.name + " " + each.size));
        run("delete from vrn_main_tbl");
        run("delete from sh_detail_tbl");
        startNote([] { widgets::type("zs\n"); });
        note->dw_detail->setItem(1, "cp_mc", each.name);
        note->dw_detail->setItem(1, "cp_gg", each.size);
        click("保存");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{each.told});
        EXPECT_EQ(
            value("select concat_ws(' ', cp_bm, cp_mc, cp_gg, cp_unit, ifnull(je, '-')) from sh_detail_tbl")
                .toText(),
            each.stored);
        if (note->isEditing())
            click("放弃");
        dialogs.takeTexts();
    }
    EXPECT_EQ(value("select count(*) from cp_tbl"), 4);
}

// The lines of a note are matched together: each to the one product of exactly its name and size, however
// many lines name it, and a name that the set's collation only takes for a stored one binds nothing.
TEST_F(ChosenRecords, theLinesOfANoteAreMatchedTogetherToTheLetter)
{
    run("insert into cp_tbl (cp_bm, cp_mc, cp_gg, cp_unit, price, memory_code) values "
        "('0000003', '螺丝', 'M5', '盒', 3, 'LS'), ('0000004', 'Café', '', '杯', 12, 'CAFE'), "
        "('0000005', 'Bolt五金', 'M8', '个', 1, 'BOLTWJ')");
    const struct {
        QStringList lines; // name and size
        QString told, stored;
    } cases[] = {
        {{"螺丝 M4", "螺丝 M5", "螺丝 M4", "螺母 ", "Cafe\u0301 "},
         "保存成功",
         "0000001 M4,0000003 M5,0000001 M4,0000002 M4,0000004 "},
        {{"螺丝 M5", "bolt五金 M8"},
         "“bolt五金 M8”与已有的货品“Bolt五金 M8”（0000005）同名，请从列表中选择",
         ""},
        {{"Bolt五金 M8", "Bolt五金 M9"}, "保存成功\n新增货品：Bolt五金（0000006）", "0000005 M8,0000006 M9"},
        // What an earlier line adds is on file for the lines after it.
        {{"钢钉 2寸", "gd 2寸"}, "保存成功\n新增货品：钢钉（0000007）", "0000007 2寸,0000007 2寸"},
        {{"Tea杯 大", "tea杯 大"}, "“tea杯 大”与已有的货品“Tea杯 大”（0000008）同名，请从列表中选择", ""},
    };
    for (const auto &[lines, told, stored] : cases) {
        SCOPED_TRACE(qPrintable(lines.join("|")));
        run("delete from vrn_main_tbl");
        run("delete from sh_detail_tbl");
        control(Qt::Key_N);
        widgets::type("zs\n");
        RowStore &grid = *note->dw_detail;
        for (int row = 1; row <= lines.size(); ++row) {
            if (row > grid.rowCount())
                note->ue_insert();
            grid.setItem(row, "cp_mc", lines[row - 1].section(' ', 0, 0));
            grid.setItem(row, "cp_gg", lines[row - 1].section(' ', 1));
            grid.setItem(row, "quantity", 1);
        }
        click("保存");
        EXPECT_EQ(dialogs.takeTexts(), QStringList{told});
        EXPECT_EQ(
            value("select group_concat(concat(cp_bm, ' ', cp_gg) order by id) from sh_detail_tbl").toText(),
            stored);
        if (note->isEditing())
            click("放弃");
        dialogs.takeTexts();
    }
}

// The names of new products are held against the stored ones through the keys that the table keeps of
// them: those of a product that a note added, and those of one whose name another road has since changed,
// which the table then knows as unkeyed.
TEST_F(ChosenRecords, aNameChangedBehindTheProgramIsStillHeldAgainstNewOnes)
{
    const auto saveLine = [this](const QString &name) {
        control(Qt::Key_N);
        widgets::type("zs\n");
        note->dw_detail->setItem(1, "cp_mc", name);
        note->dw_detail->setItem(1, "cp_gg", "M8");
        note->dw_detail->setItem(1, "quantity", 1);
        click("保存");
        const QStringList told = dialogs.takeTexts();
        if (note->isEditing())
            click("放弃");
        dialogs.takeTexts();
        return told;
    };
    ASSERT_EQ(saveLine("Nut五金"), QStringList{"保存成功\n新增货品：Nut五金（0000003）"});
    EXPECT_EQ(value("select name_unkeyed from cp_tbl where cp_bm = '0000003'"), 0);
    EXPECT_EQ(saveLine("nut五金"),
              QStringList{"“nut五金 M8”与已有的货品“Nut五金 M8”（0000003）同名，请从列表中选择"});
    run("update cp_tbl set cp_mc = 'Bolt五金' where cp_bm = '0000003'");
    EXPECT_EQ(saveLine("bolt五金"),
              QStringList{"“bolt五金 M8”与已有的货品“Bolt五金 M8”（0000003）同名，请从列表中选择"});
    EXPECT_EQ(saveLine("NUT五金"), QStringList{"保存成功\n新增货品：NUT五金（0000004）"});
    run("update cp_tbl set cp_mc = null where cp_bm = '0000003'"); // a name taken away is no twin
    EXPECT_EQ(saveLine("Bolt五金"), QStringList{"保存成功\n新增货品：Bolt五金（0000005）"});
    EXPECT_EQ(value("select count(*) from cp_tbl where name_unkeyed"), 0);
}

// What the pickers list agrees with what the twin check says, and a code beside a name is the one that the
// name is bound to.
TEST_F(ChosenRecords, theListShowsTheRecordThatARefusalNamesAndCodesFromTheirStart)
{
    run("insert into contacts_tbl (kh_bm, kh_mc, memory_code) values ('KH0004', 'Wang五金', 'WANGWJ'), "
        "('KH0005', '王氏百货', 'WSBH'), ('KH0006', 'Hello', 'HELLO')");
    const struct {
        QString typed;
        QStringList listed;
    } cases[] = {
        {"wang五金", {"Wang五金"}},
        {"WANG五金", {"Wang五金"}},
        {"ｗａｎｇ", {"Wang五金"}},
        {"cafe", {"Café"}},
        {"h", {"Hello"}},
        {"H", {"Hello"}},
        {"h0", {}},
        {"sbh", {}},
        {"ws", {"王氏百货"}},
    };
    control(Qt::Key_N);
    for (const auto &[typed, listed] : cases) {
        SCOPED_TRACE(qPrintable(typed));
        widgets::press(Qt::Key_A, Qt::ControlModifier);
        widgets::type(typed);
        EXPECT_EQ(listedCustomers(), listed);
    }
    widgets::screenshot(note, "note_list_as_twins");
    widgets::press(Qt::Key_A, Qt::ControlModifier);
    widgets::type("wang五金\n");
    note->dw_detail->setItem(1, "cp_mc", "螺丝");
    note->dw_detail->setItem(1, "cp_gg", "M4");
    click("保存");
    EXPECT_EQ(dialogs.takeTexts(),
              QStringList{"“wang五金”与已有的客户“Wang五金”（KH0004）同名，请从列表中选择"});

    // Typed over, a name shows no code until it is taken; taken back, it has its own again.
    widgets::press(Qt::Key_A, Qt::ControlModifier);
    widgets::type("zs\n");
    ASSERT_EQ(shownCustomer(), "张三|KH0003");
    widgets::press(Qt::Key_Tab, Qt::ShiftModifier);
    widgets::press(Qt::Key_A, Qt::ControlModifier);
    widgets::type("李_");
    EXPECT_EQ(note->dw_main->displayText(1, "kh_bm"), "");
    widgets::screenshot(note, "note_code_while_typed");
    widgets::press(Qt::Key_Escape);
    EXPECT_EQ(shownCustomer(), "张三|KH0003");
    widgets::press(Qt::Key_A, Qt::ControlModifier);
    widgets::type("李_\n");
    EXPECT_EQ(shownCustomer(), "李_|");
}

// A set that lost its root category files no new record under it.
TEST_F(ChosenRecords, aNewNameIsFiledOnlyUnderAStoredCategory)
{
    run("delete from cp_lb_tbl where lb_bm = '000'");
    startNote([] { widgets::type("zs\n"); });
    note->dw_detail->setItem(1, "cp_mc", "钢钉");
    click("保存");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"类别【000】不存在，不能添加新的货品"});
    EXPECT_EQ(storedNotes(), "");
    EXPECT_EQ(value("select count(*) from cp_tbl"), 2);
}

} // namespace
