#include "quillon/sheets/numbering/numbering.h"

#include "context/context.h"
#include "platform/core/clock.h"
#include "platform/db/sql_text.h"
#include "platform/ui/data_view.h"
#include "quillon/sheets/numbering/numbering_rule.h"

#include <QRegularExpression>
#include <QSet>

namespace {

constexpr int usualSegmentLength = 2;

// Tables keep their code in a unique column; only one without any has it as its primary key.
std::optional<QString> codeColumn(const QString &table)
{
    const SingleRow column = sqlca().selectRow(
        "select column_name from information_schema.statistics where table_schema = database() and "
        "table_name = ? and non_unique = 0 and seq_in_index = 1 order by index_name = 'PRIMARY' limit 1",
        {table});
    return column.ok() ? sql::quotedName(column[0].toText()) : std::nullopt;
}

// The documents that name the records of a master table by their code. Such a code keeps its meaning after
// its record is deleted: it is never given to another.
// A record without a code is named by the documents without one that hold its exact name.
struct CodeHolder {
    QString masterTable;
    QString table;
    QString column;
    QString document;
    QString nameColumn;
};
const CodeHolder codeHolders[] = {{"contacts_tbl", "vrn_main_tbl", "kh_bm", "送货单", "kh_mc"},
                                  {"contacts_tbl", "bill_tbl", "kh_bm", "收款单", "kh_mc"},
                                  {"cp_tbl", "sh_detail_tbl", "cp_bm", "送货单", "cp_mc"}};

QList<CodeHolder> holdersOf(const QString &table)
{
    QList<CodeHolder> holders;
    for (const CodeHolder &holder : codeHolders) {
        if (holder.masterTable.compare(table, Qt::CaseInsensitive) == 0)
            holders << holder;
    }
    return holders;
}

// The table's name and the column that holds its codes, both quoted: the given one, else its unique one.
std::optional<std::pair<QString, QString>> codesOf(const QString &table, const QString &codesIn)
{
    const std::optional<QString> name = sql::quotedName(table);
    const std::optional<QString> column = !name               ? std::nullopt
                                          : codesIn.isEmpty() ? codeColumn(table)
                                                              : sql::quotedName(codesIn);
    return column ? std::optional(std::pair(*name, *column)) : std::nullopt;
}

// The table's codes that satisfy a comparison, such as "= ?", and those of deleted records that documents
// still name. The codes are in the given column, else in the table's unique one.
std::optional<QSet<QString>> storedCodes(const QString &table, const QString &comparison,
                                         const ValueList &values, const QString &codesIn = {})
{
    const auto where = codesOf(table, codesIn);
    if (!where)
        return std::nullopt;
    const auto &[name, column] = *where;
    QStringList selects{QString("select %1 from %2 where %1 %3").arg(column, name, comparison)};
    ValueList bound = values;
    for (const CodeHolder &holder : holdersOf(table)) {
        selects << QString("select %1 from %2 where %1 %3").arg(holder.column, holder.table, comparison);
        bound << values;
    }
    const auto rows = sqlca().selectAll(selects.join(" union "), bound);
    if (!rows)
        return std::nullopt;
    QSet<QString> codes;
    for (const ValueList &row : *rows)
        codes.insert(numbering::codeKey(row[0].toText()));
    return codes;
}

// The documents whose rows satisfy the holder's condition, as "3 张送货单、1 张收款单".
std::optional<QString> countHolders(const QString &table,
                                    const std::function<QString(const CodeHolder &)> &where,
                                    const ValueList &values)
{
    QStringList counts;
    for (const CodeHolder &holder : holdersOf(table)) {
        const QString counted = holder.table == "sh_detail_tbl" ? "distinct main_id" : "*";
        const SingleRow found = sqlca().selectRow(
            QString("select count(%1) from %2 where %3").arg(counted, holder.table, where(holder)), values);
        if (found.failed())
            return std::nullopt;
        if (const qint64 count = found[0].toInteger(); count > 0)
            counts << QString("%1 张%2").arg(count).arg(holder.document);
    }
    return counts.join("、");
}

QString itemPrefix(const NumberingRule &items, const NumberingRule &categories, const QString &category)
{
    return items.qzui.trimmed().toUpper() +
           items.categoryPrefix(category, categories.segmentLength(1, usualSegmentLength));
}

} // namespace

int f_get_xh_len(const QString &as_tbl)
{
    const std::optional<NumberingRule> rule = NumberingRule::read(as_tbl);
    return rule ? rule->xh_len : NumberingRule::usualLength;
}

QString f_get_bm_firstchar(const QString &as_lb_tbl, const QString &as_tbl, const QString &as_lb_bm)
{
    return itemPrefix(NumberingRule::read(as_tbl).value_or(NumberingRule()),
                      NumberingRule::read(as_lb_tbl).value_or(NumberingRule()), as_lb_bm);
}

QString f_get_max_no_new(const QString &as_tbl, const QString &as_prefix, int ai_len)
{
    const SingleRow last = sqlca().selectRow("select max_no from max_tbl where tbl_name = ? and prefix = ?",
                                             {as_tbl, as_prefix});
    qint64 serial = last[0].toInteger() + 1;
    const auto code = [&] { return as_prefix + numbering::padded(serial, ai_len); };
    const QString highest = as_prefix + QString(code().size() - as_prefix.size(), '9');
    const QSet<QString> taken =
        storedCodes(as_tbl, "between ? and ?", {code(), highest}).value_or(QSet<QString>());
    while (taken.contains(numbering::codeKey(code())))
        ++serial;
    return numbering::padded(serial, ai_len);
}

std::optional<qint64> f_draw_no(const QString &as_tbl, const QString &as_prefix)
{
    if (!sqlca().execute("insert into max_tbl (tbl_name, prefix, max_no) values (?, ?, last_insert_id(1)) "
                         "on duplicate key update max_no = last_insert_id(max_no + 1)",
                         {as_tbl, as_prefix}))
        return std::nullopt;
    return sqlca().lastInsertId();
}

bool f_update_max_no_new(const QString &as_tbl, const QString &as_prefix, qint64 al_no)
{
    return sqlca().execute("insert into max_tbl (tbl_name, prefix, max_no) values (?, ?, ?) "
                           "on duplicate key update max_no = greatest(max_no, values(max_no))",
                           {as_tbl, as_prefix, al_no});
}

std::optional<QString> f_documents_holding(const QString &as_tbl, const QString &as_no, bool ofDeletedOnly)
{
    if (ofDeletedOnly) {
        const std::optional<QString> name = sql::quotedName(as_tbl);
        const std::optional<QString> column = name ? codeColumn(as_tbl) : std::nullopt;
        const SingleRow stored =
            column ? sqlca().selectRow(QString("select 1 from %1 where %2 = ?").arg(*name, *column), {as_no})
                   : SingleRow{};
        if (!stored.noRow())
            return stored.ok() ? std::optional(QString()) : std::nullopt;
    }
    return countHolders(as_tbl, [](const CodeHolder &holder) { return holder.column + " = ?"; }, {as_no});
}

std::optional<QString> f_documents_naming(const QString &as_tbl, const QString &as_name,
                                          const QList<std::pair<QString, QString>> &as_further)
{
    QString further;
    ValueList values{as_name};
    for (const auto &[column, text] : as_further) {
        const std::optional<QString> quoted = sql::quotedName(column);
        if (!quoted)
            return std::nullopt;
        further += QString(" and cast(ifnull(%1, '') as binary) = cast(? as binary)").arg(*quoted);
        values << text;
    }
    return countHolders(
        as_tbl,
        [&](const CodeHolder &holder) {
            return QString("%1 is null and cast(%2 as binary) = cast(? as binary)")
                       .arg(sql::code(holder.column), holder.nameColumn) +
                   further;
        },
        values);
}

std::optional<QSet<QString>> f_taken_codes(const QString &as_tbl)
{
    return storedCodes(as_tbl, "is not null", {});
}

int f_check_no(const QString &as_tbl, const QString &as_no, const QString &as_col)
{
    // The set's collation folds case but not width, so its unique key lets Ｋ００１ stand beside K001. The
    // code is looked for as typed, in narrow letters and in wide ones: every stored code of one width that
    // is the code's twin is found, and any found takes the code.
    QStringList forms{as_no, numbering::narrowed(as_no), numbering::widened(as_no)};
    forms.removeDuplicates();
    ValueList values;
    for (const QString &form : std::as_const(forms))
        values << form;
    const auto found =
        storedCodes(as_tbl, "in (" + QStringList(forms.size(), "?").join(", ") + ')', values, as_col);
    if (!found)
        return -1;
    return found->isEmpty() ? 1 : 0;
}

namespace numbering {

namespace {

constexpr char16_t wideGap = u'！' - u'!';

} // namespace

QString narrowed(const QString &code)
{
    QString narrow = code;
    for (QChar &unit : narrow) {
        if (unit >= u'！' && unit <= u'～')
            unit = QChar(unit.unicode() - wideGap);
        else if (unit == u'\u3000')
            unit = u' ';
    }
    return narrow;
}

QString widened(const QString &code)
{
    QString wide = code;
    for (QChar &unit : wide) {
        if (unit >= u'!' && unit <= u'~')
            unit = QChar(unit.unicode() + wideGap);
        else if (unit == u' ')
            unit = u'\u3000';
    }
    return wide;
}

QString codeKey(const QString &code)
{
    return narrowed(code).toCaseFolded();
}

QString padded(qint64 serial, int length)
{
    return QString::number(serial).rightJustified(length, '0');
}

std::optional<QString> drawCode(const QString &table, const QString &prefix, int length)
{
    const std::optional<qint64> serial = f_draw_no(table, prefix);
    return serial ? std::optional(prefix + padded(*serial, length)) : std::nullopt;
}

std::optional<QString> drawFreeCode(const QString &table, const QString &prefix, int length,
                                    const QString &column)
{
    const auto codes = codesOf(table, column);
    if (!codes)
        return std::nullopt;
    // The code of the serial that the statement has just drawn, as padded() makes it.
    static const QString drawn = "concat(?, lpad(max_no, greatest(?, length(max_no)), '0'))";
    const ValueList made{prefix, length};
    QStringList held{
        QString("exists(select 1 from %1 where %2 = %3)").arg(codes->first, codes->second, drawn)};
    ValueList values = ValueList{table, prefix} + made + made;
    for (const CodeHolder &holder : holdersOf(table)) {
        held << QString("exists(select 1 from %1 where %2 = %3)").arg(holder.table, holder.column, drawn);
        values << made;
    }
    const QString draw =
        "insert into max_tbl (tbl_name, prefix, max_no) values (?, ?, 1) on duplicate key update "
        "max_no = max_no + 1 returning " +
        drawn + ", " + held.join(" or ");
    for (;;) {
        const SingleRow found = sqlca().selectRow(draw, values);
        if (!found.ok())
            return std::nullopt;
        if (found[1] == Value(0))
            return found[0].toText();
    }
}

std::optional<QStringList> drawFreeCodes(const QString &table, const QString &prefix, int length, int count,
                                         const QString &column)
{
    static const QString draw =
        "insert into max_tbl (tbl_name, prefix, max_no) values (?, ?, ?) on duplicate "
        "key update max_no = max_no + ? returning max_no";
    QStringList free;
    while (free.size() < count) {
        const qint64 wanted = count - free.size();
        const SingleRow last = sqlca().selectRow(draw, {table, prefix, wanted, wanted});
        if (!last.ok())
            return std::nullopt;
        QStringList drawn;
        ValueList values;
        for (qint64 serial = last[0].toInteger() - wanted + 1; serial <= last[0].toInteger(); ++serial) {
            drawn << prefix + padded(serial, length);
            values << drawn.last();
        }
        const std::optional<QSet<QString>> taken =
            storedCodes(table, "in (" + QStringList(drawn.size(), "?").join(", ") + ')', values, column);
        if (!taken)
            return std::nullopt;
        // The server compares codes as the set's collation does. A code held that is none of those drawn, as
        // codes compare, leaves it unknown which one the server took it for: then all are passed over.
        const bool known = std::ranges::all_of(*taken, [&](const QString &code) {
            return std::ranges::any_of(drawn, [&](const QString &each) { return codeKey(each) == code; });
        });
        for (const QString &code : std::as_const(drawn)) {
            if (known && !taken->contains(codeKey(code)))
                free << code;
        }
    }
    return free;
}

bool giveBack(const QString &table, const QString &prefix, const QStringList &drawn, qsizetype used)
{
    if (used >= drawn.size())
        return true;
    const auto serial = [&](const QString &code) { return code.mid(prefix.size()).toLongLong(); };
    const qint64 kept = used > 0 ? serial(drawn[used - 1]) : serial(drawn.first()) - 1;
    return sqlca().execute("update max_tbl set max_no = ? where tbl_name = ? and prefix = ? and max_no = ?",
                           {kept, table, prefix, serial(drawn.last())});
}

std::optional<QString> drawUnused(const QString &table, const std::function<std::optional<QString>()> &draw,
                                  const QString &column)
{
    for (;;) {
        const std::optional<QString> code = draw();
        const int unused = code ? f_check_no(table, *code, column) : -1;
        if (unused != 0)
            return unused == 1 ? code : std::nullopt;
    }
}

std::optional<QString> drawDocumentNumber(const QString &table, const NumberingRule &rule,
                                          const QString &prefix, const QString &numberColumn)
{
    const auto stamp = [&] { return drawTimestamp(table, prefix); };
    return rule.isTimestamp() ? drawUnused(table, stamp, numberColumn)
                              : drawFreeCode(table, prefix, rule.xh_len, numberColumn);
}

std::optional<ItemSeries> itemSeries(const QString &table, const QString &categoryTable,
                                     const QString &category)
{
    const NumberingRuleLookup items = NumberingRule::lookUp(table);
    if (items.failure)
        return std::nullopt;
    const NumberingRuleLookup categories = NumberingRule::lookUp(categoryTable);
    if (categories.failure)
        return std::nullopt;
    const NumberingRule rule = items.rule.value_or(NumberingRule{.xh_len = NumberingRule::usualLength});
    return ItemSeries{itemPrefix(rule, categories.rule.value_or(NumberingRule()), category), rule.xh_len};
}

std::optional<QString> drawItemCode(const QString &table, const QString &categoryTable,
                                    const QString &category)
{
    const std::optional<ItemSeries> series = itemSeries(table, categoryTable, category);
    return series ? drawCode(table, series->prefix, series->length) : std::nullopt;
}

std::optional<QString> drawTimestamp(const QString &table, const QString &prefix)
{
    // The wall clock's reading counted as seconds, so that the texts only ever rise, summer time or not. The
    // series has a name of its own beside the prefix's serials, which another rule may use.
    static const QString shape = "yyyyMMddHHmmss";
    const QDateTime now = wallclock::now();
    const qint64 second = QDateTime(now.date(), now.time(), Qt::UTC).toSecsSinceEpoch();
    if (!sqlca().execute("insert into max_tbl (tbl_name, prefix, max_no) values (?, ?, last_insert_id(?)) "
                         "on duplicate key update max_no = last_insert_id(greatest(max_no + 1, ?))",
                         {table, prefix + shape, second, second}))
        return std::nullopt;
    return prefix + QDateTime::fromSecsSinceEpoch(sqlca().lastInsertId(), Qt::UTC).toString(shape);
}

bool placeDrawn(DataView &grid, int row, const QString &column, const QString &code)
{
    if (grid.setItem(row, column, code))
        return true;
    sqlca().rollback();
    grid.offerItem(row, column, code);
    return false;
}

bool holdNames(const QString &table, const QString &nameColumn)
{
    return holdNames({{table, nameColumn}});
}

bool holdNames(const QList<std::pair<QString, QString>> &tablesAndNameColumns)
{
    // Named by the table and its column, as no series is. Made by the first clerk who needs it; a second
    // one waits on it all the same, made or not. The rows of one statement are locked in their order.
    ValueList names;
    for (const auto &[table, nameColumn] : tablesAndNameColumns)
        names << table + '.' + nameColumn;
    if (names.isEmpty())
        return true;
    return sqlca().execute("insert into max_tbl (tbl_name, prefix, max_no) values " +
                               QStringList(names.size(), "(?, '', 0)").join(", ") +
                               " on duplicate key update max_no = max_no",
                           names);
}

bool noteUsed(const QString &table, const QString &prefix, const QString &code)
{
    // Nine digits at most: a bar code typed as the code must not carry the series away.
    static const QRegularExpression digits("\\A0*[0-9]{1,9}\\z");
    const QString serial = code.mid(prefix.size());
    if (!code.startsWith(prefix, Qt::CaseInsensitive) || !digits.match(serial).hasMatch())
        return true;
    return f_update_max_no_new(table, prefix, serial.toLongLong());
}

} // namespace numbering
