// Hostile texts in the fields that are stored: lists, forms, categories and the delivery note.

#include "business/master_data/master_form.h"
#include "business/master_data/master_list.h"
#include "hostile/hostile_fixture.h"
#include "platform/data/column_values.h"
#include "platform/ui/controls/line_edit.h"
#include "quillon/sheets/category/w_lb_edit_base.h"
#include "quillon/sheets/lookup/grid_lookup.h"
#include "quillon/sheets/lookup/w_fz_lb.h"
#include "support/delivery_notes.h"
#include "support/scripted_printer.h"

#include <QDir>
#include <QFile>

using namespace hostile;

namespace {

using HostileEntries = Fixture;
using HostileNotes = Fixture;

// One row of a table of cases. launch opens the window by function, enter types into the columns
// in the order given, and expectStored then looks in the table for those that took the text. The
// column names therefore have to be the same in the window and in the table.
struct Entry {
    int function;
    QString table;
    QStringList columns; // the first is required
};

TEST_F(HostileEntries, Lists)
{
    const Entry lists[] = {{206005, "fz_tbl", {"fz_value", "fz_column", "memory_code"}},
                           {206006, "person_tbl", {"person_mc", "person_bm", "bz"}},
                           {206008, "dept_tbl", {"dept_mc", "dept_bm", "bz"}}};
    // The check is a lambda that forEachText calls once per text, destroying all windows
    // afterwards. A continue inside it goes on to the next list, while a return would skip the
    // remaining lists for that text.
    forEachText([&](const QString &text) {
        for (const Entry &list : lists) {
            auto &sheet = launch<w_onedw_parent>(list.function);
            click(sheet, "新增");
            // Holds only the columns that took the text. enter has already checked that each
            // refusal gave exactly one message and dropped the refused text, so nothing pending is
            // left to hinder the save.
            const QStringList taken = enter(dialogs, *sheet.dw_browse, list.columns, text);
            if (taken.isEmpty())
                continue;
            click(sheet, "保存");
            EXPECT_TRUE(saysSaved());
            // One select asks for all the taken columns at once, so a single row has to hold the
            // text in each of them. memory_code is compared with the folded text, since that is
            // all it keeps.
            expectStored(list.table, taken, text);
        }
    });
}

TEST_F(HostileEntries, Receipts)
{
    forEachText([&](const QString &text) {
        // The name is cut to 100 characters, so a longer text leaves a customer who bears only its
        // beginning.
        run("insert into contacts_tbl (kh_bm, kh_mc) values (uuid(), left(?, 100))", {text});
        auto &sheet = launch<w_onedw_parent>(202118);
        DataView &list = *sheet.dw_browse;
        click(sheet, "新增");
        // Whether the date is taken does not matter here: enter itself checks that the text is
        // either held or refused with one message and dropped.
        enter(dialogs, list, "bill_date", text);
        const QStringList taken = enter(dialogs, list, QStringList{"kh_mc", "bz"}, text);
        // Its customer is in the list, yet it is refused once, as typed, and no customer is offered for it.
        EXPECT_TRUE(fitsOneLine(text) || taken.isEmpty());
        if (taken.isEmpty())
            return;
        // Some texts read as numbers. When the amount takes one, enter compares it with the number
        // that the normalized text gives, and here its size is bounded as well.
        if (enter(dialogs, list, "je", text)) {
            EXPECT_LT(std::abs(list.item(list.currentRow(), "je").toDouble()), 1e13);
        }
        // A plain amount replaces whatever the text left, so that the save depends only on the
        // customer and the remark.
        enter(dialogs, list, "je", "5");
        click(sheet, "保存");
        EXPECT_TRUE(saysSaved());
        expectStored("bill_tbl", taken, text);
    });
}

TEST_F(HostileEntries, RecordForms)
{
    const Entry forms[] = {{206003, "cp_tbl", {"cp_mc", "cp_bm", "cp_gg", "cp_unit", "bz"}},
                           {206002, "contacts_tbl", {"kh_mc", "kh_bm", "contact", "tel1", "address", "bz"}}};
    forEachText([&](const QString &text) {
        for (const Entry &entry : forms) {
            // Registered before the click on 新增 further down, because that click opens the modal
            // form and the checks have to run while it is open. They must end by closing the form.
            widgets::inNextModal<MasterForm>([&](MasterForm &form) {
                const QStringList taken = enter(dialogs, *form.dw_browse, entry.columns, text);
                // Closing asks only about a change that stands, such as the memory code that a name gave as
                // it was typed; a refused text leaves none.
                const int row = form.dw_browse->currentRow();
                // Looks through the columns of the current row, counted from 1 to columnCount()
                // inclusive. The result decides below whether the form has reason to ask on
                // closing.
                bool changed = false;
                for (int column = 1; column <= form.dw_browse->columnCount(); ++column)
                    changed = changed || form.dw_browse->isItemChanged(row, column);
                if (!taken.isEmpty()) {
                    // Types the text as a category code too. No such category exists, so the save
                    // must stop with one message that quotes the text unaltered. The code 000 then
                    // replaces it, and the second save has to succeed with the fields typed
                    // earlier still in place.
                    form.lookup->goTo("lb_bm");
                    enter(dialogs, *form.dw_browse, "lb_bm", text);
                    toolbar::click(*form.dw_toolbar, "保存");
                    EXPECT_EQ(messages(), QStringList{"类别【" + text + "】不存在，请重新选择"});
                    enter(dialogs, *form.dw_browse, "lb_bm", "000");
                    toolbar::click(*form.dw_toolbar, "保存");
                    EXPECT_TRUE(saysSaved());
                    expectStored(entry.table, taken, text);
                } else if (changed) {
                    // The answer has to be waiting before 关闭 is clicked, since the question comes
                    // up during that click. No drops the change and lets the form close.
                    dialogs.answer(dialogs::Answer::No);
                }
                toolbar::click(*form.dw_toolbar, "关闭");
                // One message is due only when no column took the text and yet something changed,
                // which is the question answered above. After a save, or with nothing changed, the
                // form closes silently.
                EXPECT_EQ(messages().size(), taken.isEmpty() && changed ? 1 : 0);
            });
            click(launch<MasterList>(entry.function), "新增");
        }
    });
}

TEST_F(HostileEntries, Categories)
{
    forEachText([&](const QString &text) {
        auto &sheet = launch<MasterList>(206003);
        // Declared outside the handler because it is filled while the modal form is open and read
        // after the form has gone.
        QStringList taken;
        widgets::inNextModal<w_lb_edit_base>([&](w_lb_edit_base &form) {
            taken = enter(dialogs, *form.dw_browse, QStringList{"lb_bm", "lb_mc"}, text);
            widgets::clickButton(&form, "保存(&S)");
            // With at least one column taken the save must succeed; with none, it must not report
            // success.
            EXPECT_EQ(saysSaved(), !taken.isEmpty());
            // Read before 取消 closes the form, for it decides whether an answer must be queued and
            // whether the question is expected among the messages.
            const bool asks = form.holdsUserEdits();
            if (asks)
                dialogs.answer(dialogs::Answer::No); // what was refused is dropped on purpose
            widgets::clickButton(&form, "取消");
            EXPECT_EQ(messages(), asks ? QStringList{"数据已修改，是否需要保存"} : QStringList());
        });
        click(sheet, "新增类别");
        if (taken.isEmpty())
            return;
        expectStored("cp_lb_tbl", taken, text);

        // Its code now goes into the list's condition and into the codes of its children.
        run("insert into cp_tbl (cp_bm, lb_bm) values (uuid(), ?)", {text});
        // The product was inserted behind the window's back, so the list has to be read again
        // before it can show it.
        click(sheet, "刷新");
        // Rows count from 1, so a result above 0 means that a product with exactly this category
        // code was found.
        EXPECT_GT(sheet.dw_browse->findValue("lb_bm", text), 0);
        EXPECT_EQ(messages(), QStringList());
    });
}

TEST_F(HostileEntries, AuxiliaryValuesInTheirPicker)
{
    forEachText([&](const QString &text) {
        widgets::inNextModal<w_fz_lb>([&](w_fz_lb &picker) {
            // Adds the text as a new value. messages() also empties the record, so the test below
            // sees only what adding gave. If it gave nothing, the text is put into the field again
            // before choosing. 确定 is clicked only when the list has a row to choose; otherwise 取消
            // leaves the picker without a value.
            pasteOver(picker.sle_1, text);
            widgets::clickButton(&picker, "增加(&A)");
            if (messages().isEmpty())
                pasteOver(picker.sle_1, text);
            widgets::clickButton(&picker, picker.dw_1->rowCount() > 0 ? "确定" : "取消");
        });
        // Opens the picker, so the handler above must already be registered. An empty optional
        // means that nothing was chosen.
        const std::optional<QString> picked = auxiliary_values::pick({.col_en = "bz"});
        // A one-line text of 99 characters must come back unaltered, while one of 100 must give
        // nothing. A text that does not fit one line may come back changed or not at all, but
        // never as it was. QString counts UTF-16 units here, so a character outside the basic
        // plane counts as two.
        if (fitsOneLine(text))
            EXPECT_EQ(picked, text.size() < 100 ? std::optional(text) : std::nullopt);
        else
            EXPECT_NE(picked, text);
    });
    // Applies the same two conditions to the whole set of texts. The table must then hold exactly
    // that many values for bz, so a refused text may not leave a row behind, nor an accepted one
    // be stored twice.
    const auto added = std::ranges::count_if(
        texts(), [](const QString &text) { return text.size() < 100 && fitsOneLine(text); });
    EXPECT_EQ(value("select count(*) from fz_tbl where fz_column = 'bz'"), Value(qint64(added)));
}

// An imported sheet is taken whole, each cell as it stands in the file, or refused with the reason.
TEST_F(HostileEntries, ImportedProducts)
{
    // In the order of the headings written below, 货品编码, 货品名称, 规格 and 备注. Changing one without the
    // other would put the cells under the wrong columns.
    const QStringList columns{"cp_bm", "cp_mc", "cp_gg", "bz"};
    forEachText([&](const QString &text) {
        // Quotes the cell as CSV asks: a"b becomes "a""b". Commas and line breaks in the text thus
        // stay inside one cell and do not start another cell or row.
        const QString cell = '"' + QString(text).replace('"', "\"\"") + '"';
        QFile file(folder.path("货品.csv"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("货品编码,货品名称,规格,备注\n" + QStringList(columns.size(), cell).join(',')).toUtf8());
        // Closing writes out what is still buffered, so the import reads the complete file.
        file.close();
        dialogs.pickFile(file.fileName());
        click(launch<MasterList>(206003), "导入");
        const QStringList told = messages();
        // A failed ASSERT leaves only this lambda, so the run goes on with the next text. It also
        // guards the index told[0] below.
        ASSERT_EQ(told.size(), 1);
        if (told[0].startsWith("导入成功"))
            expectStored("cp_tbl", columns, text);
        else
            EXPECT_TRUE(told[0].contains("没有导入任何数据")) << qPrintable(told[0].left(300));
        // Checks both directions: 50 characters on one line must be imported as one product, while
        // 51 characters, or a text that does not fit one line, must not.
        EXPECT_EQ(told[0] == "导入成功，共 1 条", text.size() <= 50 && fitsOneLine(text))
            << qPrintable(told[0].left(300));
    });
}

// What is too long for a definition is refused as it is typed. What is too long only for the table would not
// be.
TEST_F(HostileEntries, NoDefinitionTakesLongerTextsThanItsTable)
{
    // Counts the columns really compared. Without the check at the end, the test would also pass
    // if the definitions were not found or the query matched nothing.
    int compared = 0;
    for (const QFileInfo &file : QDir(":/definitions").entryInfoList()) {
        const Definition definition = Definition::load(file.completeBaseName()).value();
        for (const Column &column : definition.columns) {
            if (!column.updatable || definition.name.startsWith("d_test_"))
                continue;
            // The definition may name a column together with its table, so only the part after the
            // last dot is looked up: cp_tbl.cp_mc gives cp_mc. A column of another type, or one
            // that the table lacks, gives no row and is skipped below.
            const QList<ValueList> stored =
                rows("select character_maximum_length from information_schema.columns where table_schema = "
                     "database() and table_name = ? and column_name = ? and data_type in ('char', 'varchar')",
                     {definition.updateTable, column.dbName.section('.', -1)});
            if (stored.isEmpty() || !column.codec.isEmpty())
                continue;
            ++compared;
            // The lengths must be equal, so a shorter definition fails as well. For a varchar(100)
            // the definition has to say char(100), and widening one means widening the other.
            EXPECT_EQ(column.typeName(), "char(" + stored[0][0].toText() + ')')
                << qPrintable(definition.name + '.' + column.name);
        }
    }
    EXPECT_GT(compared, 100);
}

// What the user is told on typing the text into the field of a new row and pressing Tab. The field is opened
// for typing, whatever its window does with it.
QStringList typeIntoNewRow(ScriptedDialogs &dialogs, Definition definition, const QString &column,
                           const QString &text)
{
    // The definition is passed by value, so opening the field here leaves the caller's copy as it
    // was. The column must have an element, as it is dereferenced unchecked; the caller below
    // skips those without one.
    definition.readOnly = false;
    Element &field = *definition.element(column);
    field.tabOrder = 1;
    field.protect = false;
    field.visible = true;
    field.edit.displayOnly = false;
    DataView view;
    // The field above refers into the definition that is moved away here, so it must be changed
    // before this line and not used after it.
    view.setDefinition(std::move(definition));
    view.setTransaction(&sqlca());
    view.resize(1000, 600);
    widgets::show(&view);
    EXPECT_EQ(view.insertRow(), 1);
    EXPECT_TRUE(view.setCurrentColumn(column));
    widgets::focus(&view);
    widgets::type(text);
    widgets::press(Qt::Key_Tab);
    // The refused text stays in the field for the user to correct, while the row beneath keeps the
    // value that a new row starts with.
    EXPECT_EQ(view.editText(), text);
    EXPECT_EQ(view.item(1, column), column_values::initial(*view.column(column)));
    view.discardPendingText();
    return dialogs.takeTexts();
}

// A number too large for its table, or too small for its places, is refused as it is typed, with the limit,
// in every field that a definition shows of a decimal or an int column of its table.
TEST_F(HostileEntries, NoFieldTakesANumberLargerThanItsTable)
{
    // Collects the fields that were really tried, so that the end of the test can tell whether the
    // filters below skipped too much.
    QStringList typed;
    for (const QFileInfo &file : QDir(":/definitions").entryInfoList()) {
        const Definition definition = Definition::load(file.completeBaseName()).value();
        for (const Column &column : definition.columns) {
            const Element *field = definition.element(column.name);
            // Leaves out what is not written to the table, what the database numbers itself, and
            // what the window shows in no field or in one of another kind than plain or masked
            // entry.
            if (!column.updatable || column.identity || !field || field->kind != Element::Kind::Column ||
                (field->edit.kind != EditStyle::Kind::Edit && field->edit.kind != EditStyle::Kind::Mask) ||
                definition.name.startsWith("d_test_"))
                continue;
            // Gives the digits before and after the point separately: a decimal(12,2) yields 10
            // and 2.
            const QList<ValueList> stored =
                rows("select data_type, numeric_precision - numeric_scale, numeric_scale from "
                     "information_schema.columns "
                     "where table_schema = database() and table_name = ? and column_name = ? and "
                     "data_type in ('decimal', 'int')",
                     {definition.updateTable, column.dbName.section('.', -1)});
            if (stored.isEmpty())
                continue;
            SCOPED_TRACE(qPrintable(definition.name + '.' + column.name));
            typed << definition.name + '.' + column.name;
            // The text is one below the smallest 32-bit integer, so a limit that is off by one
            // would let it through.
            if (stored[0][0] == Value("int")) {
                EXPECT_EQ(typeIntoNewRow(dialogs, definition, column.name, "-2147483649"),
                          QStringList{"“-2147483649”不是有效的整数，须在 -2147483648 与 2147483647 之间。"});
                continue;
            }
            const int whole = int(stored[0][1].toInteger());
            // With 10 whole digits the first text is 1 followed by ten zeros, the smallest number
            // with 11. The second has 21 digits but is written with an exponent, so counting typed
            // characters would not catch it.
            for (const QString &tooLarge : {'1' + QString(whole, '0'), QString("1e20")}) {
                EXPECT_EQ(typeIntoNewRow(dialogs, definition, column.name, tooLarge),
                          QStringList{
                              QString("“%1”不是有效的数字，整数部分最多 %2 位。").arg(tooLarge).arg(whole)});
            }
            // A figure below the table's places would be stored as nothing.
            const int places = int(stored[0][2].toInteger());
            // With 2 places the first text is 0.004, which would round to 0.00; with none it is
            // 0.4. The second is as small but written with an exponent.
            for (const QString &tooSmall : {"0." + QString(places, '0') + '4', QString("1e-20")}) {
                EXPECT_EQ(
                    typeIntoNewRow(dialogs, definition, column.name, tooSmall),
                    QStringList{
                        places == 0
                            ? QString("“%1”不是有效的数字，须为整数。").arg(tooSmall)
                            : QString("“%1”不是有效的数字，小数最多 %2 位。").arg(tooSmall).arg(places)});
            }
        }
    }
    // Fields that must have been among those tried. If a change to the filters or definitions
    // dropped one, the loop alone would still pass.
    for (const QString field : {"d_cp_edit.price", "d_receipt_list.je", "d_delivery_lines.quantity",
                                "d_delivery_lines.price", "d_menu_toolbar.ordernum"})
        EXPECT_TRUE(typed.contains(field)) << qPrintable(field);
}

TEST_F(HostileNotes, AreStoredFoundAgainAndPrinted)
{
    // Outlives the windows of each text and collects their print jobs.
    ScriptedPrinter printer;
    forEachText([&](const QString &text) {
        auto &note = launch<w_delivery_note>(delivery_notes::function);
        click(note, "新增");
        const QStringList head = enter(dialogs, *note.dw_main, QStringList{"kh_mc", "bz"}, text);
        enter(dialogs, *note.dw_main, "bill_date", text);
        const QStringList line = enter(dialogs, *note.dw_detail, {"cp_mc", "cp_gg", "cp_unit", "bz"}, text);
        // Without a customer or remark there is no note to save. The other fields have been tried
        // by then, and enter has checked how each of them answered.
        if (head.isEmpty())
            return;
        if (enter(dialogs, *note.dw_detail, "quantity", text)) {
            EXPECT_LT(std::abs(note.dw_detail->item(1, "quantity").toDouble()), 1e11);
        }
        click(note, "保存");
        ASSERT_TRUE(saysSaved());
        expectStored("vrn_main_tbl", head, text);
        expectStored("sh_detail_tbl", line, text);

        // Reads the note again, so the comparison below is with what was stored rather than with
        // what was typed.
        click(note, "刷新");
        EXPECT_EQ(note.dw_detail->text(1, "cp_mc"), text);
        click(note, "打印");
        EXPECT_EQ(messages(), QStringList());
        ASSERT_FALSE(printer.jobs.isEmpty());
        // Taking the job out leaves the list empty, so the check above cannot pass for the next
        // text on an old job.
        const QList<pdf::Page> pages = pdf::read(printer.jobs.takeLast().file);
        // However odd the text, it may not push the note onto a second page.
        ASSERT_EQ(pages.size(), 1);
        expectPrinted(pages[0], text);
    });
}

TEST_F(HostileNotes, LookupsFindCustomersAndProductsByThem)
{
    // All the names are stored before the first search, so each lookup has to pick its own among
    // those of all the other texts. The leading 某 puts the text inside the name, so that a search
    // by the beginning alone would not find it.
    for (const QString &text : texts()) {
        run("insert into contacts_tbl (kh_bm, kh_mc) values (uuid(), left(concat('某', ?), 100))", {text});
        run("insert into cp_tbl (cp_bm, cp_mc) values (uuid(), left(concat('某', ?), 100))", {text});
    }
    forEachText([&](const QString &text) {
        auto &note = launch<w_delivery_note>(delivery_notes::function);
        click(note, "新增");
        // The same steps run first in the head with the customers, then in the lines with the
        // products.
        for (const auto &[grid, lookup, column] : {std::tuple(note.dw_main, note.lookup_main, "kh_mc"),
                                                   {note.dw_detail, note.lookup_detail, "cp_mc"}}) {
            grid->setCurrentColumn(column);
            pasteOver(grid, text);
            // Such a text is only pasted. The lambda ends here for it, and forEachText destroys
            // the window with the text still in the cell.
            if (text.size() > 100)
                return;
            // A text that the cell cannot hold finds nothing, and is refused once, by the cell.
            EXPECT_EQ(lookup->isShown(), fitsOneLine(text));
            // Where the lookup is shown, these keys take its row into the cell. Where it is not,
            // they must not bring a second message about the refused text.
            widgets::press(Qt::Key_Down);
            widgets::press(Qt::Key_Return);
            if (fitsOneLine(text)) {
                EXPECT_EQ(grid->text(grid->currentRow(), column), "某" + text);
                continue;
            }
            const QStringList told = messages();
            EXPECT_EQ(told.size(), 1) << qPrintable(told.join('|'));
            EXPECT_TRUE(told.value(0).startsWith("不能输入")) << qPrintable(told.value(0));
            EXPECT_EQ(grid->text(grid->currentRow(), column), "");
            // Drops what the cell still holds, so that it does not stand in the way when the loop
            // goes on to the lines.
            grid->discardPendingText();
        }
        EXPECT_EQ(messages(), QStringList());
    });
}

} // namespace
