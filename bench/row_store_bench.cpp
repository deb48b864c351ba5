// The row store over 100,000 rows of 12 mixed columns.

#include "bare_connection.h"
#include "platform/data/row_store.h"
#include "ratio.h"
#include "support/test_database.h"

#include <QAbstractTableModel>
#include <QLocale>
#include <QScopeGuard>
#include <QSortFilterProxyModel>

namespace {

constexpr int rowCount = 100'000;
constexpr int nameColumn = 2; // from 0
constexpr const char *selectAll = "select * from goods";

constexpr const char *createGoods = R"sql(
    create table goods (id int primary key, code varchar(20), name varchar(60), initials varchar(20),
        unit varchar(8), stock int, price decimal(12, 2), amount decimal(14, 4), weight double, made date,
        changed datetime, note varchar(100)))sql";

// Everything derives from seq, so each run gets the same rows. Row 7 has code CP00000007, unit 米,
// price 0.07, made 2020-01-08 and no note, as a note goes to multiples of 3. The numbers added to
// seq give crc32 other input, so that the parts of a name vary independently. 铜芯电线 falls to the
// rows with seq % 7 = 1, which makes 14,286 matches for the filter benchmark.
constexpr const char *fillGoods = R"sql(
    insert into goods
    select seq, concat('CP', lpad(seq, 8, '0')),
        concat(substr('华东南西北金银长安新永大中天海宏泰丰瑞祥', crc32(seq) % 20 + 1, 1),
            substr('源达兴盛昌隆利发光明星河山川林森宝康乐美', crc32(seq + 1e6) % 20 + 1, 1),
            elt(seq % 7 + 1, '不锈钢螺丝', '铜芯电线', '防水涂料', '陶瓷地砖', '节能灯管', '塑料水管', '木工板'),
            crc32(seq + 2e6) % 1000),
        upper(left(md5(seq), 7)), elt(seq % 4 + 1, '个', '箱', '公斤', '米'), seq % 5000, seq % 99999 / 100,
        seq * 1.2345, seq / 7e0, '2020-01-01' + interval seq % 2000 day,
        '2020-01-01' + interval seq * 997 second, if(seq % 3, null, concat('第', seq, '批，送货前请电话联系'))
    from seq_1_to_100000)sql";

// In the order of the table's columns, since the select names none.
constexpr const char *goodsColumns = R"json({"columns": [
    {"name": "id", "type": "long"}, {"name": "code", "type": "char(20)"}, {"name": "name", "type": "char(60)"},
    {"name": "initials", "type": "char(20)"}, {"name": "unit", "type": "char(8)"},
    {"name": "stock", "type": "long"}, {"name": "price", "type": "decimal(2)"},
    {"name": "amount", "type": "decimal(4)"}, {"name": "weight", "type": "number"},
    {"name": "made", "type": "date"}, {"name": "changed", "type": "datetime"},
    {"name": "note", "type": "char(100)"}]})json";

// The table, and a store that is ready to retrieve it.
struct Goods {
    Goods()
    {
        database.run(createGoods);
        database.run(fillGoods);
        store.setDefinition(Definition::fromJson(goodsColumns, "goods", nullptr).value());
        store.setSelect(selectAll);
        store.setTransaction(&database.db());
    }
    void retrieve() { bench::require(store.retrieve().countOrFailure() == rowCount, "retrieving all rows"); }

    // Declared before the store, which was given a pointer to its connection, so that it is
    // destroyed after the store.
    TestDatabase database;
    RowStore store;
};

// Decimals become doubles, as QVariant has no decimal type of its own.
QVariant toVariant(const Value &value)
{
    switch (value.type()) {
    case Value::Type::Null:
        return {};
    case Value::Type::Integer:
        return value.toInteger();
    case Value::Type::Decimal:
    case Value::Type::Double:
        return value.toDouble();
    case Value::Type::Date:
        return value.toDate();
    case Value::Type::DateTime:
        return value.toDateTime();
    default: {
        QString text = value.toText();
        // Drops spare capacity, so that the memory benchmark does not charge the model for unused
        // bytes.
        text.squeeze();
        return text;
    }
    }
}

// The same cells as QVariants in one block, the leanest way to hold them for Qt's item views.
class VariantModel : public QAbstractTableModel
{
public:
    explicit VariantModel(const RowStore &store) : m_columns(store.columnCount())
    {
        // One allocation of the final size, with no room left over from growing.
        m_cells.reserve(qsizetype(store.rowCount()) * m_columns);
        // The store counts rows and columns from 1 and the model from 0: item(2, 3) of 12 columns
        // lands at index 14.
        for (int row = 1; row <= store.rowCount(); ++row) {
            for (int column = 1; column <= m_columns; ++column)
                m_cells << toVariant(store.item(row, column));
        }
    }

    int rowCount(const QModelIndex &) const override { return int(m_cells.size() / m_columns); }
    int columnCount(const QModelIndex &) const override { return m_columns; }
    // Gives the value for any role, which serves the proxy's sorting and filtering alike.
    QVariant data(const QModelIndex &index, int) const override
    {
        return m_cells[index.row() * m_columns + index.column()];
    }

private:
    int m_columns;
    QVariantList m_cells;
};

// As a prepared statement with no cell bound: plain queries take twice as long, since the server has to
// format each number.
int fetchAndDiscard(MYSQL *connection)
{
    MYSQL_STMT *statement = mysql_stmt_init(connection);
    const auto close = qScopeGuard([statement] { mysql_stmt_close(statement); });
    bench::require(mysql_stmt_prepare(statement, selectAll, qstrlen(selectAll)) == 0 &&
                       mysql_stmt_execute(statement) == 0,
                   "the bare query");
    int count = 0;
    // Both the end of the rows and an error stop the loop. The caller compares the count with
    // rowCount to notice a fetch that broke off.
    while (mysql_stmt_fetch(statement) == 0)
        ++count;
    return count;
}

} // namespace

BENCH_RATIO(retrieve, 2)
{
    Goods goods;
    const bench::BareConnection bare = bench::connectBare(goods.database.options());
    return bench::times({.run = [&] { goods.retrieve(); }}, {.run = [&] {
                            bench::require(fetchAndDiscard(bare.get()) == rowCount, "fetching all rows");
                        }});
}

BENCH_RATIO(memory, 0.5)
{
    Goods goods;
    // Declared outside the measured function, so that the model is still allocated when the heap
    // is read again.
    std::optional<VariantModel> model;
    // Measured in a statement of its own, because the model is built from the rows that this
    // retrieves.
    const double ours = bench::heapGrowth([&] { goods.retrieve(); });
    return {ours, bench::heapGrowth([&] { model.emplace(goods.store); })};
}

BENCH_RATIO(sort, 0.33)
{
    Goods goods;
    goods.retrieve();
    VariantModel model(goods.store);
    // In the C locale the model would only compare code units.
    const auto restoreLocale = qScopeGuard([before = QLocale()] { QLocale::setDefault(before); });
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // By code units 安 (U+5B89) comes after 东 (U+4E1C), by pinyin "an" comes before "dong". The
    // check thus fails if the locale has no effect.
    bench::require(QString("安").localeAwareCompare(QString("东")) < 0, "sorting the model by pinyin");
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.setSortLocaleAware(true);
    // Column -1 returns the proxy to the order of its source. Asking for the row count makes sure
    // that the mapping exists, so no work is put off beyond the run.
    const auto sortProxy = [&](int column) {
        proxy.sort(column);
        bench::require(proxy.rowCount() == rowCount, "sorting the model");
    };
    // Both sides go back to the order of the ids before each round, as sorting rows that are
    // already in order would be a different task.
    return bench::times({.run = [&] { bench::require(goods.store.setSort("name A"), "sorting"); },
                         .prepare = [&] { goods.store.setSort("id A"); }},
                        {.run = [&] { sortProxy(nameColumn); }, .prepare = [&] { sortProxy(-1); }}, 3);
}

BENCH_RATIO(filter, 1)
{
    Goods goods;
    goods.retrieve();
    VariantModel model(goods.store);
    QSortFilterProxyModel proxy;
    proxy.setFilterKeyColumn(nameColumn);
    // Each time on a fresh mapping: taking scattered rows out of a mapped model is far slower.
    const auto unmapProxy = [&] {
        // Without a source there is no mapping, so setting the text costs nothing here and the
        // filtering happens in the timed run.
        proxy.setSourceModel(nullptr);
        proxy.setFilterFixedString("电线");
    };
    const auto filterProxy = [&] {
        proxy.setSourceModel(&model);
        // Asking for the count makes the proxy build its mapping. It compares with the store as
        // filtered just before, because times() runs ours first in each round.
        bench::require(proxy.rowCount() == goods.store.rowCount(), "finding the same rows");
    };
    const auto filterStore = [&] { goods.store.setFilter("name like '%电线%'"); };
    filterStore();
    // The empty filter brings all rows back, so that each run of ours starts from the full store.
    return bench::times({.run = filterStore, .prepare = [&] { goods.store.setFilter({}); }},
                        {.run = filterProxy, .prepare = unmapProxy});
}
