#include "business/statements/w_statement.h"
#include "platform/ui/controls/button.h"
#include "ratio.h"
#include "support/shop.h"
#include "support/widgets.h"

#include <QImage>

namespace {

constexpr int salesStatement = 202115;
constexpr int linesPerNote = 5;
constexpr int notesShown = 20;

// Adds the notes first to last. The very first ones are the customer's in March 2020. Of the others, one in
// ten is that customer's at other times and one in ten another customer's in that month, so that an index on
// the customer alone, or on the date alone, would not do.
void addNotes(TestConnection &shop, int first, int last)
{
    shop.run(QString("insert into vrn_main_tbl (main_id, bill_no, bill_date, kh_mc) "
                     "select seq, concat('XS', seq), "
                     "if(seq <= %3 or seq % 10 = 1, '2020-03-01' + interval seq % 31 day, "
                     "'2020-04-01' + interval seq % 1500 day), "
                     "if(seq <= %3 or seq % 10 = 0, '华东五金', concat('客户', seq % 500)) from seq_%1_to_%2")
                 .arg(first)
                 .arg(last)
                 .arg(notesShown));
    shop.run(QString("insert into sh_detail_tbl (main_id, cp_mc, quantity, price, je) "
                     "select main_id, concat('产品', seq), seq, 2, seq * 2 from vrn_main_tbl, seq_1_to_%1 "
                     "where main_id >= ? order by main_id")
                 .arg(linesPerNote),
             {first});
    shop.rows("analyze table vrn_main_tbl, sh_detail_tbl");
}

void copyTables(Shop &shop, TestDatabase &copy)
{
    for (const ValueList &table : shop.rows("show tables")) {
        const QString name = table[0].toText();
        copy.run(QString("create table %1 like %2.%1").arg(name, shop.name()));
        copy.run(QString("insert into %1 select * from %2.%1").arg(name, shop.name()));
    }
}

} // namespace

// From opening the window, through its conditions, to the painted statement.
BENCH_RATIO(statement, 2)
{
    Shop shop;
    TestDatabase large;
    copyTables(shop, large);
    addNotes(large, 1, 1'000'000 / linesPerNote);
    addNotes(shop, 1, 10'000 / linesPerNote);

    shop.chooseFunction(salesStatement);
    const auto show = [] {
        w_statement *window = widgets::open(std::make_unique<w_statement>());
        window->dw_more->setItem(1, "value1", "华东五金");
        window->dw_date->setItem(1, "value1", QDate(2020, 3, 1));
        window->dw_date->setItem(1, "value2", QDate(2020, 3, 31));
        window->cb_1->click();
        QImage page(window->size(), QImage::Format_RGB32);
        window->dw_browse->render(&page);
        bench::require(window->dw_browse->rowCount() == notesShown * linesPerNote, "the month's lines");
    };
    const auto use = [&](const TestConnection &database) {
        bench::require(sqlca().connect(database.options()), "connecting");
        show(); // prepares the connection's statements
        widgets::destroyWindows();
    };
    const bench::Costs costs = bench::times({.run = show, .prepare = [&] { use(large); }},
                                            {.run = show, .prepare = [&] { use(shop); }});
    widgets::destroyWindows();
    return costs;
}
