// A delivery note with a formula that reads all its lines, from the window's save command to its commit.

#include "bare_connection.h"
#include "business/master_data/name_twins.h"
#include "support/delivery_notes.h"
#include "support/scripted.h"
#include "support/widgets.h"

#include <QScopeGuard>

namespace {

constexpr int lineCount = 200;
constexpr int largeNote = 2000;

// A formula that reads every line, for the remark.
void remarkFrom(Shop &shop, const QString &formula)
{
    shop.run(
        "update columnset_tbl set dddw_flag = 1, dddw_disp = ? where bill_xh = 2021110 and col_en = 'bz'",
        {formula});
}

using Row = QList<QByteArray>;

// Prepared once and executed for each row. Gives the last row's id.
qint64 insertBare(MYSQL *connection, const QByteArray &sql, QList<Row> &rows)
{
    MYSQL_STMT *statement = mysql_stmt_init(connection);
    const auto close = qScopeGuard([statement] { mysql_stmt_close(statement); });
    bench::require(mysql_stmt_prepare(statement, sql.constData(), sql.size()) == 0,
                   "preparing the bare insert");
    std::vector<MYSQL_BIND> binds(rows.first().size());
    for (Row &row : rows) {
        for (size_t i = 0; i < binds.size(); ++i) {
            binds[i].buffer_type = MYSQL_TYPE_STRING;
            binds[i].buffer = row[qsizetype(i)].data();
            binds[i].buffer_length = row[qsizetype(i)].size();
        }
        bench::require(!mysql_stmt_bind_param(statement, binds.data()) && mysql_stmt_execute(statement) == 0,
                       "the bare insert");
    }
    return qint64(mysql_stmt_insert_id(statement));
}

// A note window with scripted boxes, and a bare connection of its own that commits when told.
struct NoteAndBareClient {
    explicit NoteAndBareClient(Shop &shop)
        : note(delivery_notes::open(shop)), bare(bench::connectBare(shop.options()))
    {
        mysql_autocommit(bare.get(), false);
    }
    const ScriptedDialogs dialogs;
    const QScopeGuard<void (*)()> closeWindows{widgets::destroyWindows};
    w_delivery_note *const note;
    const bench::BareConnection bare;
};

} // namespace

BENCH_RATIO(save, 0.5)
{
    Shop shop;
    remarkFrom(shop, "string(#10 / sum(#10 for all), '0.000')"); // each line's share of the note
    const NoteAndBareClient both(shop);
    w_delivery_note *note = both.note;
    MYSQL *const bare = both.bare.get();

    int round = 0;
    QList<Row> head, lines;
    const auto prepareBare = [&] {
        const QByteArray number = "CK2026030500" + QByteArray::number(++round);
        head = {{number, "2026-03-05", "张三商店", "系统操作员", "9999"}};
        lines.clear();
        constexpr int total = lineCount * (lineCount + 1);
        for (int n = 1; n <= lineCount; ++n)
            lines << Row{{},
                         number,
                         "产品" + QByteArray::number(n),
                         QByteArray::number(n),
                         "2",
                         QByteArray::number(2 * n),
                         QByteArray::number(2.0 * n / total, 'f', 3)};
    };
    const auto saveBare = [&] {
        const QByteArray key = QByteArray::number(insertBare(
            bare,
            "insert into vrn_main_tbl set bill_no = ?, bill_date = ?, kh_mc = ?, maker = ?, op_create = ?",
            head));
        for (Row &line : lines)
            line[0] = key;
        insertBare(bare,
                   "insert into sh_detail_tbl set main_id = ?, bill_no = ?, cp_mc = ?, quantity = ?, price = "
                   "?, je = ?, bz = ?",
                   lines);
        bench::require(!mysql_commit(bare), "the bare commit");
    };
    return bench::times(
        {.run = [&] { bench::require(note->ue_save() == 1 && !note->isEditing(), "saving the note"); },
         .prepare = [&] { delivery_notes::fill(*note, "张三商店", lineCount); }},
        {.run = saveBare, .prepare = prepareBare}, 25);
}

// A new note of 200 lines, 50 of which name products that are not on file yet, with 20,000 products stored,
// against the bare client's inserts of the head, the products and the lines, one by one.
BENCH_RATIO(save_new_products, 1.5)
{
    constexpr int newProducts = 50;
    constexpr int catalogue = 20000;
    Shop shop;
    shop.run(QString("insert into cp_tbl (cp_bm, cp_mc) select concat('P', seq), concat('产品', seq) from "
                     "seq_1_to_%1")
                 .arg(catalogue));
    // The statistics that the server makes for itself within seconds of so many new rows.
    shop.run("analyze table cp_tbl");
    const NoteAndBareClient both(shop);
    w_delivery_note *note = both.note;
    MYSQL *const bare = both.bare.get();

    int round = 0;
    const auto newName = [&](int line) { return QString("新品%1-%2").arg(round).arg(line); };
    const auto fill = [&] {
        ++round;
        delivery_notes::fill(*note, "张三商店", lineCount);
        for (int line = 1; line <= newProducts; ++line)
            note->dw_detail->setItem(line, "cp_mc", newName(line));
    };
    const auto save = [note] {
        bench::require(note->ue_save() == 1 && !note->isEditing(), "saving the note");
    };
    fill(); // the products stored without the program get their names' keys
    save();

    QList<Row> head, products, lines;
    const auto prepareBare = [&] {
        ++round;
        const QByteArray number = "CK2026030600" + QByteArray::number(round);
        head = {{number, "2026-03-05", "张三商店", "系统操作员", "9999"}};
        products.clear();
        lines.clear();
        for (int n = 1; n <= lineCount; ++n) {
            const QByteArray name = n <= newProducts ? newName(n).toUtf8() : "产品" + QByteArray::number(n);
            const QByteArray code =
                n <= newProducts ? "N" + QByteArray::number(round * 1000 + n) : "P" + QByteArray::number(n);
            if (n <= newProducts) {
                // With the keys of its name, as the save stores a product.
                const ValueList keys = name_twins::keyValues(QString::fromUtf8(name));
                products << Row{code,
                                name,
                                "000",
                                "XP",
                                QByteArray::number(keys[0].toInteger()),
                                QByteArray::number(keys[1].toInteger()),
                                keys[2].toBytes()};
            }
            lines << Row{{}, number, code, name, QByteArray::number(n), "2", QByteArray::number(2 * n)};
        }
    };
    const auto saveBare = [&] {
        const QByteArray key = QByteArray::number(insertBare(
            bare,
            "insert into vrn_main_tbl set bill_no = ?, bill_date = ?, kh_mc = ?, maker = ?, op_create = ?",
            head));
        insertBare(bare,
                   "insert into cp_tbl set cp_bm = ?, cp_mc = ?, lb_bm = ?, memory_code = ?, name_small = ?, "
                   "name_capital = ?, name_keyed = ?",
                   products);
        for (Row &line : lines)
            line[0] = key;
        insertBare(
            bare,
            "insert into sh_detail_tbl set main_id = ?, bill_no = ?, cp_bm = ?, cp_mc = ?, quantity = ?, "
            "price = ?, je = ?",
            lines);
        bench::require(!mysql_commit(bare), "the bare commit");
    };
    return bench::times({.run = save, .prepare = fill}, {.run = saveBare, .prepare = prepareBare}, 15);
}

// A stored note of 2,000 lines whose one quantity is changed, which changes the note's total on every line,
// against the same for a note of one line.
BENCH_RATIO(resave, 50)
{
    Shop shop;
    remarkFrom(shop, "string(sum(#10 for all))");
    const ScriptedDialogs dialogs;
    const auto closeWindows = qScopeGuard(widgets::destroyWindows);
    w_delivery_note *note = delivery_notes::open(shop);
    const auto saved = [note](int lines) {
        delivery_notes::fill(*note, "张三商店", lines);
        bench::require(note->ue_save() == 1, "saving the note");
        return note->dw_main->item(note->dw_main->currentRow(), "main_id");
    };
    const Value large = saved(largeNote);
    const Value small = saved(1);
    int quantity = 0;
    const auto change = [&](const Value &key, int line) {
        RowStore &head = *note->dw_main;
        if (const int row = head.findValue("main_id", key); row != head.currentRow())
            bench::require(head.scrollToRow(row), "showing the note");
        note->ue_edit();
        bench::require(note->dw_detail->setItem(line, "quantity", ++quantity % 7 + 1), "changing a quantity");
    };
    const auto save = [note] {
        bench::require(note->ue_save() == 1 && !note->isEditing(), "saving the note");
    };
    return bench::times({.run = save, .prepare = [&] { change(large, largeNote / 2); }},
                        {.run = save, .prepare = [&] { change(small, 1); }}, 9);
}
