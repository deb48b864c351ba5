/*
 * Compares an account set with this release's template schema, names what would stand in the way
 * of an upgrade, and then brings the set's own tables and rows into line with the template. The
 * check only reads; it passes over older documents and suppliers because it counts on their being
 * moved aside before the tables are altered. The changing functions look at what is already there,
 * so that they can be repeated after a cut. A missing result, or false, means that the database
 * failed; failure() then gives its answer, with the statement that tried() recorded.
 */
#include "tabrel/upgrade/older_set.h"

#include "platform/db/sql_text.h"
#include "tabrel/account_sets/set_templates.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace older_set {
namespace {

// The statement that failed last, to be named with the database's answer.
QString &failedStatement()
{
    // One text for the whole program, whichever connection is used. tried() writes it and
    // failure() takes it out.
    static QString statement;
    return statement;
}

bool tried(Transaction &db, const QString &sql, const ValueList &values = {})
{
    // Success clears the record, so a statement that failed earlier and was got over is not named
    // with a later error.
    const bool done = values.isEmpty() ? db.executeImmediate(sql) : db.execute(sql, values);
    failedStatement() = done ? QString() : sql;
    return done;
}

// Empty for a text that is no name, which makes the statement fail.
QString quoted(const QString &name)
{
    return sql::quotedName(name).value_or(QString());
}

QString inList(const QStringList &names)
{
    // An empty list gives an empty text, and MySQL refuses the `in ()` that would result; the
    // lists used here must hold at least one name.
    QStringList quotedNames;
    for (const QString &name : names)
        quotedNames << sql::literal(name);
    return quotedNames.join(", ");
}

// One row of information_schema.columns. dataType is the bare type, such as varchar, and
// columnType the full one, such as varchar(40); charset and collation are empty for a column that
// has none.
struct Column {
    QString name, dataType, columnType, charset, collation;
    bool nullable = true;
    qint64 length = 0; // in characters, for a text
};

// columns is the quoted list as a key definition writes it, with prefix lengths, such as
// `a`,`b`(10); names holds the same columns bare, for madeOf().
struct Index {
    QString name;
    QString kind; // primary, unique, fulltext, key
    QString columns;
    QStringList names; // in lower case
    // Leaves the index's name out, so that two indexes of the same kind over the same columns
    // count as one whatever they are called. "unique `a`" and "key `a`" differ, and so do `a` and
    // `a`(10).
    QString signature() const { return kind + ' ' + columns; }
    QString definition(bool named) const
    {
        // A primary key takes no name. Otherwise a unique index ux over `a` gives "unique key `ux`
        // (`a`)", and without the name "unique key (`a`)", which leaves the server to choose one.
        if (kind == "primary")
            return "primary key (" + columns + ")";
        const QString label = named ? quoted(name) + ' ' : QString();
        return (kind == "key" ? QString() : kind + ' ') + "key " + label + "(" + columns + ")";
    }
};

// Of the schema's (the current database's with none) tables of this release, by their names in lower case.
struct Tables {
    QHash<QString, QList<Column>> columns;
    QHash<QString, QList<Index>> indexes;
    QHash<QString, std::pair<QString, QString>> defaults; // character set and collation
};

std::optional<Tables> readTables(Transaction &db, const QString &schema)
{
    // The %1 is the alias before the column names: empty in the first two queries and "t." in the
    // third, whose join has a table_name of its own only in t. An empty schema is bound as null,
    // for which coalesce takes the connected database.
    const QString where = " where %1table_schema = coalesce(?, database()) and lower(%1table_name) in (" +
                          inList(set_templates::tables()) + ")";
    const ValueList values{schema.isEmpty() ? Value() : Value(schema)};
    const auto columns = db.selectAll(
        "select lower(table_name), column_name, data_type, column_type, character_set_name, collation_name,"
        " is_nullable = 'YES', character_maximum_length from information_schema.columns" +
            where.arg("") + " order by table_name, ordinal_position",
        values);
    // One row for each index. Both lists are ordered by seq_in_index, since the order of the
    // columns is part of what an index is and signatures are compared as text.
    const auto indexes = db.selectAll(
        "select lower(table_name), index_name, if(index_name = 'PRIMARY', 'primary', if(non_unique = 0,"
        " 'unique', if(index_type = 'FULLTEXT', 'fulltext', 'key'))),"
        " group_concat(concat('`', replace(column_name, '`', '``'), '`', coalesce(concat('(', sub_part, ')'),"
        " '')) order by seq_in_index separator ','),"
        " group_concat(lower(column_name) order by seq_in_index separator ',')"
        " from information_schema.statistics" +
            where.arg("") + " group by table_name, index_name, non_unique, index_type",
        values);
    const auto defaults = db.selectAll(
        "select lower(t.table_name), c.character_set_name, t.table_collation from information_schema.tables t"
        " join information_schema.collation_character_set_applicability c"
        " on c.collation_name = t.table_collation" +
            where.arg("t."),
        values);
    // Nothing is returned unless all three were read: a table whose indexes were merely unread
    // would look like one without any.
    if (!columns || !indexes || !defaults)
        return std::nullopt;
    Tables tables;
    for (const ValueList &row : *defaults)
        tables.defaults[row[0].toText()] = {row[1].toText(), row[2].toText()};
    for (const ValueList &row : *columns)
        tables.columns[row[0].toText()]
            << Column{row[1].toText(), row[2].toText(),         row[3].toText(),   row[4].toText(),
                      row[5].toText(), row[6].toInteger() != 0, row[7].toInteger()};
    for (const ValueList &row : *indexes)
        tables.indexes[row[0].toText()]
            << Index{row[1].toText(), row[2].toText(), row[3].toText(), row[4].toText().split(',')};
    return tables;
}

// Compares without regard to case, as MySQL does with column names. The pointer leads into the
// list's own data, so it holds only while that data lives unchanged; null when there is no such
// column.
const Column *columnNamed(const QList<Column> &columns, const QString &name)
{
    const auto found = std::ranges::find_if(
        columns, [&](const Column &column) { return column.name.compare(name, Qt::CaseInsensitive) == 0; });
    return found == columns.end() ? nullptr : &*found;
}

// Whether the index could stand on these columns: each of its columns must be among them.
bool madeOf(const Index &index, const QList<Column> &columns)
{
    return std::ranges::all_of(index.names, [&](const QString &name) { return columnNamed(columns, name); });
}

bool isText(const QString &type)
{
    static const QSet<QString> texts{"char", "varchar", "tinytext", "text", "mediumtext", "longtext"};
    return texts.contains(type);
}

// The smallest and largest value of an integer type.
std::optional<std::pair<QString, QString>> integerRange(const Column &column)
{
    static const QHash<QString, int> bits{
        {"tinyint", 8}, {"smallint", 16}, {"mediumint", 24}, {"int", 32}, {"bigint", 64}};
    if (!bits.contains(column.dataType))
        return std::nullopt;
    // A tinyint gives -128 to 127 and an unsigned smallint 0 to 65535. The 64-bit types are taken
    // apart, because shifting a 64-bit number by 64, or negating the result of a shift into the
    // sign bit, is not defined.
    const int width = bits[column.dataType];
    if (column.columnType.contains("unsigned"))
        return std::pair(QString("0"), QString::number(width == 64 ? ~0ULL : (1ULL << width) - 1));
    return std::pair(
        QString::number(width == 64 ? std::numeric_limits<qint64>::min() : -(1LL << (width - 1))),
        QString::number(width == 64 ? std::numeric_limits<qint64>::max() : (1LL << (width - 1)) - 1));
}

// A column's type as a box names it: a text with its character set, since that may be what stands in the way.
QString typeOf(const Column &column)
{
    return column.charset.isEmpty() ? column.columnType
                                    : column.columnType + "（字符集 " + column.charset + "）";
}

// The rows whose value the template's definition of the column would change, as a condition; empty where
// it changes none; nothing where that is not known.
std::optional<QString> changedRows(const Column &own, const Column &wanted)
{
    // Builds conditions that namedRows() later puts to the table; no row is read here. Each is
    // true for a row that would change, and a null value meets none but the first, so nulls count
    // only where the template forbids them.
    const QString name = quoted(own.name);
    QStringList changed;
    if (own.nullable && !wanted.nullable)
        changed << name + " is null";
    // Each utf8 text is also a utf8mb4 text, so widening to utf8mb4 can lose no character and
    // needs no conversion test.
    const bool sameCharset =
        own.charset == wanted.charset || (wanted.charset == "utf8mb4" && own.charset.startsWith("utf8"));
    // With type and character set alike, only a null in a column that may no longer hold one is
    // left to look for.
    if (own.columnType == wanted.columnType && sameCharset)
        return changed.join(" or ");
    static const QSet<QString> numbers{"tinyint", "smallint", "mediumint", "int",
                                       "bigint",  "decimal",  "double"};
    // Going from varchar(40) to varchar(20) looks for values longer than 20 characters; a number
    // that becomes a text is measured by its written form. A text that changes character set takes
    // the next branch, which also converts each value there and back. It compares the bytes by
    // hex(), because a plain comparison follows the collation and may call different characters
    // equal.
    if (((isText(own.dataType) && sameCharset) || numbers.contains(own.dataType)) &&
        isText(wanted.dataType)) {
        changed << QString("char_length(%1) > %2").arg(name).arg(wanted.length);
    } else if (isText(own.dataType) && isText(wanted.dataType) && !own.charset.isEmpty() &&
               !wanted.charset.isEmpty()) {
        // A value of another character set that the template's cannot hold would come back otherwise.
        changed << QString("char_length(%1) > %2").arg(name).arg(wanted.length)
                << QString("hex(convert(convert(%1 using %2) using %3)) <> hex(%1)")
                       .arg(name, wanted.charset, own.charset);
    } else if (numbers.contains(own.dataType) && wanted.dataType == "decimal") {
        // The value is compared with what the new type makes of it: 3.456 for decimal(10,2)
        // becomes 3.46 and is reported. A cast takes no "unsigned", so the word is removed and
        // negative values are looked for apart.
        changed << QString("%1 <> cast(%1 as %2)").arg(name, QString(wanted.columnType).remove(" unsigned"));
        if (wanted.columnType.contains("unsigned"))
            changed << name + " < 0";
    } else if (numbers.contains(own.dataType) && integerRange(wanted)) {
        const auto [lowest, highest] = *integerRange(wanted);
        // Finds fractions and values outside the type: for a tinyint, 12.5 differs from its
        // rounding and 300 is not between -128 and 127.
        changed << QString("%1 <> round(%1) or %1 not between %2 and %3").arg(name, lowest, highest);
    } else if (numbers.contains(own.dataType) && wanted.dataType == "double") {
        changed << QString("%1 <> cast(%1 as double)").arg(name);
    } else {
        // Pairs that no branch covers, such as a text that would become a number or a date of
        // another type. The caller reports the column itself instead of rows.
        return std::nullopt;
    }
    return changed.join(" or ");
}

// Up to five rows of the table that the condition holds for, by their primary key (or else by the
// values given), and how many there are.
std::optional<QString> namedRows(Transaction &db, const QString &table, const QList<Index> &indexes,
                                 const QString &condition, const QString &shown, const QString &staying)
{
    // Without a primary key the values shown serve as the key too, and then the text gives each
    // value alone.
    const auto primary = std::ranges::find(indexes, QString("primary"), &Index::kind);
    const QString key = primary == indexes.end() ? shown : "concat_ws(',', " + primary->columns + ")";
    // The window count is taken before the limit, so one query gives both the first five rows and
    // the full number. The condition is put in brackets because it may hold several parts joined
    // by "or", while staying is either empty or begins with " and ".
    const auto rows =
        db.selectAll(QString("select %1, %2, count(*) over () from %3 where %4 order by 1 limit 5")
                         .arg(key, shown, quoted(table), "(" + condition + ")" + staying));
    if (!rows)
        return std::nullopt;
    // An empty text means that no row was found, and no value that the query failed; callers must
    // keep the two apart.
    if (rows->isEmpty())
        return QString();
    QStringList named;
    for (const ValueList &row : *rows) {
        const QString value = row[1].isNull() ? QString("空") : row[1].toText();
        named << (primary == indexes.end()
                      ? value
                      : QString(primary->columns).remove('`') + ' ' + row[0].toText() + "：" + value);
    }
    // With seven rows found, the text says 7, names five and ends in an ellipsis, since 5 is less
    // than 7.
    return QString("共 %1 行（%2%3）")
        .arg(rows->first()[2].toText(), named.join("；"),
             rows->size() < rows->first()[2].toInteger() ? "……" : "");
}

// The groups of rows that the key would find more than once, its texts compared as the template's columns
// compare them.
std::optional<QString> duplicates(Transaction &db, const QString &table, const Index &key,
                                  const QList<Column> &wanted, const QString &staying)
{
    // Takes the key's column list apart again: `a`,`b`(10) gives a, and b with the length 10.
    // parts is what the rows are grouped by, shown what the message names, and present what leaves
    // out rows with a null.
    QStringList parts, shown, present;
    static const QRegularExpression column("`((?:[^`]|``)+)`(?:\\((\\d+)\\))?");
    for (auto match = column.globalMatch(key.columns); match.hasNext();) {
        const QRegularExpressionMatch part = match.next();
        const QString columnName = part.captured(1).replace("``", "`");
        const QString name = quoted(columnName);
        const Column *defined = columnNamed(wanted, columnName);
        // The template's collation may treat as equal what the set's own keeps apart, such as ABC
        // and abc where case does not count. Grouping by the set's own collation would miss such
        // pairs, and adding the key would then fail.
        const QString compared =
            defined && !defined->collation.isEmpty()
                ? QString("convert(%1 using %2) collate %3").arg(name, defined->charset, defined->collation)
                : name;
        parts << (part.captured(2).isEmpty() ? compared
                                             : QString("left(%1, %2)").arg(compared, part.captured(2)));
        shown << name;
        // A unique index admits any number of rows with a null in one of its columns. Nulls in the
        // columns of a primary key are found by changedRows(), as the template's column may not be
        // null.
        present << name + " is not null";
    }
    // The rows of a group may be written differently, so one spelling, the smallest, stands for
    // the group.
    const QString values = "min(concat_ws('/', " + shown.join(", ") + "))";
    // Here the window count runs over the groups that "having" leaves, so it is the number of
    // repeated keys and not of rows.
    const auto groups =
        db.selectAll(QString("select %1, count(*), count(*) over () from %2 where %3"
                             " group by %4 having count(*) > 1 order by 1 limit 5")
                         .arg(values, quoted(table), present.join(" and ") + staying, parts.join(", ")));
    if (!groups)
        return std::nullopt;
    QStringList named;
    for (const ValueList &group : *groups)
        named << QString("%1（%2 行）").arg(group[0].toText(), group[1].toText());
    // value() rather than first(), because the list is empty when no key is repeated; the result
    // is then an empty text.
    return named.join("、") + (groups->size() < groups->value(0).value(2).toInteger() ? "……" : "");
}

const QStringList catalogue{"pub_t_groupfunc", "pub_t_func", "pub_t_funcmeth", "pub_t_userfunc",
                            "pub_t_userfuncmeth"};

// What each row that a table starts with is for; a table without it gets its first rows only while empty.
// The value of a column may be worked out from the set's rows instead of copied.
struct FirstRows {
    // The columns by which a row of the template is found again in the set; where there are
    // several, all must agree.
    QStringList identity;
    // SQL by column name in lower case. In it, m is the template's row and %1 the quoted name of
    // the template's schema.
    QHash<QString, QString> values = {};
    QString which = {}; // of the template's rows
};

// For the sys_tbl row default_id: if the template's value is 3, and the print template with that
// id there has an inter_id that the set holds under id 17, then 17 is written. Other settings are
// copied as they are. Of the two category tables only the row 000 is taken.
const QHash<QString, FirstRows> &firstRows()
{
    // A print template is chosen by its id, which the set's own templates may hold: the setting names the
    // set's copy of the template that the new set's names.
    static const QHash<QString, FirstRows> rows{
        {"bas_roles", {{"roleid"}}},
        {"bas_operators", {{"code_operator"}}},
        {"bmgz_tbl", {{"pj_lb"}}},
        {"columnset_tbl", {{"bill_xh"}}},
        {"column_info", {{"bill_xh"}}},
        {"fz_tbl", {{"fz_column"}}},
        {"dwsyntax", {{"inter_id"}}},
        {"sys_tbl",
         {{"ctype", "cpreperty"},
          {{"cvalue",
            "if(m.cpreperty = 'default_id', (select cast(min(own.id) as char) from dwsyntax own"
            " join %1.dwsyntax t on t.inter_id = own.inter_id where t.id = m.cvalue), m.cvalue)"}}}},
        {"xh_tbl", {{"func_id"}}},
        {"pub_userlast", {{"userid", "funcid"}}},
        {"cp_lb_tbl", {{"lb_bm"}, {}, "m.lb_bm = '000'"}},
        {"kh_lb_tbl", {{"lb_bm"}, {}, "m.lb_bm = '000'"}},
    };
    return rows;
}

std::optional<bool> tableStands(Transaction &db, const QString &table)
{
    // A failed query gives no value, so that a table which could not be looked for is not taken
    // for one that is missing.
    const SingleRow found = db.selectRow("select count(*) from information_schema.tables"
                                         " where table_schema = database() and table_name = ?",
                                         {table});
    if (found.failed())
        return std::nullopt;
    return found[0].toInteger() > 0;
}

// Whether contacts_tbl is the older release's, which holds suppliers as well as customers.
std::optional<bool> holdsOlderSuppliers(Transaction &db)
{
    // The column kh_type is what tells the older table; without it, or without the table, the
    // answer is false.
    const SingleRow found =
        db.selectRow("select count(*) from information_schema.columns where table_schema = database()"
                     " and table_name = 'contacts_tbl' and lower(column_name) = 'kh_type'");
    if (found.failed())
        return std::nullopt;
    return found[0].toInteger() > 0;
}

// The null-safe comparison gives false, not null, for a kh_type that is null. Its negation
// therefore still takes in such rows, which stay in contacts_tbl and must be checked with the
// rest; with a plain "=" they would drop out of both sides.
const QString supplier = "kh_type <=> 2";

// The character sets that hold every Chinese text that the steps write and compare; in any other a step
// would stop half-way, at its first such text.
constexpr const char *chineseCharacterSets[] = {"utf8mb3", "utf8mb4", "gbk",     "gb18030",
                                                "ucs2",    "utf16",   "utf16le", "utf32"};

// The tables whose text columns are of another character set, each with the way to convert it. The
// program's own bookkeeping, the tokens of commits and the upgrade's record, holds no such text.
std::optional<QStringList> narrowCharacterSets(Transaction &db)
{
    QStringList sets;
    for (const char *name : chineseCharacterSets)
        sets << name;
    // One row for each table, with its character sets and columns gathered, so that the user gets
    // one instruction for a table however many columns it concerns. The join keeps to base tables,
    // since a view cannot be converted.
    const auto narrow = db.selectAll(
        "select c.table_name, group_concat(distinct c.character_set_name order by c.character_set_name),"
        " group_concat(c.column_name order by c.ordinal_position separator '、')"
        " from information_schema.columns c join information_schema.tables t on t.table_schema = "
        "c.table_schema"
        " and t.table_name = c.table_name and t.table_type = 'BASE TABLE' where c.table_schema = database()"
        " and c.character_set_name is not null and c.character_set_name not in (" +
        inList(sets) +
        ") and c.table_name not in ('commit_token', 'upgrade_journal') group by c.table_name order by "
        "c.table_name");
    if (!narrow)
        return std::nullopt;
    QStringList named;
    for (const ValueList &table : *narrow)
        named << QString(
                     "表 %1 的列 %2 是 %3 字符集，存不下升级要写入的中文：请先备份账套，再把表转换为 utf8mb4"
                     "（alter table %4 convert to %5）")
                     .arg(table[0].toText(), table[2].toText(), table[1].toText(), quoted(table[0].toText()),
                          set_templates::characterSet);
    return named;
}

} // namespace

// The answer must be taken before keepOlderDocuments() renames the table, for afterwards there is
// no older bill_tbl to look at.
std::optional<bool> holdsOlderDocuments(Transaction &db)
{
    // This release's receipts are kept by customer; the older release's documents have no kh_mc.
    const SingleRow found =
        db.selectRow("select count(*), sum(lower(column_name) = 'kh_mc') from information_schema.columns"
                     " where table_schema = database() and table_name = 'bill_tbl'");
    if (found.failed())
        return std::nullopt;
    // A bill_tbl of 30 columns without kh_mc gives 30 and 0, so true; with kh_mc the sum is 1, so
    // false. Without the table the count is 0 and the sum null, and the first test settles it.
    return found[0].toInteger() > 0 && found[1].toInteger() == 0;
}

// Gathers all that it finds instead of stopping at the first, so that the user can mend everything
// before trying again. An empty list means that nothing stands in the way; no value means that a
// query failed and nothing is known.
std::optional<QStringList> blockingRows(Transaction &db, const QString &central, bool beforeFirstChange,
                                        bool olderDocuments)
{
    const std::optional<Tables> own = readTables(db, {});
    const std::optional<Tables> wanted = readTables(db, central);
    const std::optional<bool> moved = tableStands(db, documentsTable);
    const std::optional<bool> olderSuppliers = holdsOlderSuppliers(db);
    if (!own || !wanted || !moved || !olderSuppliers)
        return std::nullopt;
    // Once they are moved, bill_tbl is this release's.
    const bool documentsInBill = olderDocuments && (beforeFirstChange || !*moved);
    QStringList blocking;
    // Once it has begun, the tables that its steps made before a cut are given the template's character set
    // as it goes on.
    if (beforeFirstChange) {
        const std::optional<QStringList> narrow = narrowCharacterSets(db);
        if (!narrow)
            return std::nullopt;
        blocking << *narrow;
    }
    // Once the upgrade has begun, the table of the suppliers may be its own, made before a cut.
    const struct {
        bool moved;
        const char *name, *what;
    } apart[] = {{olderDocuments && beforeFirstChange, documentsTable, "单据"},
                 {*olderSuppliers && beforeFirstChange, suppliersTable, "供应商"}};
    // The inner moved says whether this table's rows are still to be moved aside, and hides the
    // outer one, which says whether the documents' new table stands already.
    for (const auto &[moved, name, what] : apart) {
        if (!moved)
            continue;
        const SingleRow taken = db.selectRow("select count(*) from information_schema.tables"
                                             " where table_schema = database() and table_name = ?",
                                             {name});
        if (taken.failed())
            return std::nullopt;
        if (taken[0].toInteger() > 0)
            blocking << QString("已有表 %1，而旧版本的%2要移入这个名字的表：请把它改名").arg(name, what);
    }
    for (const QString &table : set_templates::tables()) {
        // A table that the set lacks has no rows to check. The older documents in bill_tbl are to
        // be renamed away as they are, so they need not fit this release's columns.
        if (!own->columns.contains(table) || (table == "bill_tbl" && documentsInBill))
            continue;
        // Suppliers leave contacts_tbl before it is altered, so their rows are kept out of the
        // checks on values and on repeated keys.
        const QString staying =
            table == "contacts_tbl" && *olderSuppliers ? QString(" and not (%1)").arg(supplier) : QString();
        const QList<Index> &indexes = own->indexes.value(table);
        for (const Column &column : wanted->columns.value(table)) {
            // The hash is constant, so [] gives a copy of the list. The pointer still holds,
            // because the copy shares its data with the list in own, which is not changed while
            // the pointer is used.
            const Column *present = columnNamed(own->columns[table], column.name);
            if (!present)
                continue;
            const std::optional<QString> changed = changedRows(*present, column);
            // Blocks by the types alone, whether or not the table has any rows.
            if (!changed) {
                blocking << QString("表 %1 的列 %2 是 %3，升级不能把它改为本版本的 %4")
                                .arg(table, column.name, typeOf(*present), typeOf(column));
                continue;
            }
            if (changed->isEmpty())
                continue;
            const std::optional<QString> rows =
                namedRows(db, table, indexes, *changed, quoted(column.name), staying);
            if (!rows)
                return std::nullopt;
            if (!rows->isEmpty())
                blocking << QString("表 %1 的列 %2 的值在本版本（%3%4）中存不下或会改变：%5")
                                .arg(table, column.name,
                                     present->charset == column.charset ? column.columnType : typeOf(column),
                                     column.nullable ? "" : "，不能为空", *rows);
        }
        // Only a primary or unique key that the set does not have yet can be refused for repeated
        // rows. A key over a column that the set still lacks cannot be put to its rows and is
        // passed over.
        QSet<QString> signatures;
        for (const Index &index : indexes)
            signatures << index.signature();
        for (const Index &key : wanted->indexes.value(table)) {
            if (key.kind == "key" || key.kind == "fulltext" || signatures.contains(key.signature()) ||
                !madeOf(key, own->columns[table]))
                continue;
            const std::optional<QString> twice =
                duplicates(db, table, key, wanted->columns.value(table), staying);
            if (!twice)
                return std::nullopt;
            if (!twice->isEmpty())
                blocking << QString("表 %1 的 %2 在本版本中不能重复，以下重复：%3")
                                .arg(table, QString(key.columns).remove('`'), *twice);
        }
    }
    return blocking;
}

// Repeatable: where the new table stands already, the documents have been moved and nothing is
// run. The move is a rename, so no row is copied and the name bill_tbl becomes free for this
// release's table.
bool keepOlderDocuments(Transaction &db, bool olderDocuments)
{
    if (!olderDocuments)
        return true;
    const std::optional<bool> moved = tableStands(db, documentsTable);
    return moved && (*moved || tried(db, QString("rename table bill_tbl to %1").arg(quoted(documentsTable))));
}

bool keepOlderSuppliers(Transaction &db)
{
    // Without older suppliers there is nothing to do and the answer is true; where the look itself
    // failed it is false.
    const std::optional<bool> older = holdsOlderSuppliers(db);
    if (!older || !*older)
        return older.has_value();
    // The table is made before the rows are touched, since MySQL commits whatever is open when it
    // creates a table.
    const QString kept = quoted(suppliersTable);
    // Moved in one commit; a cut before it leaves them where they were, in a table made for them that may
    // be empty. A run that goes on after a cut may find columns in contacts_tbl that the table made for
    // them lacks, and the server works out a generated column itself: the columns that both have are
    // moved, and no generated one.
    if (!tried(db, QString("create table if not exists %1 like contacts_tbl").arg(kept)))
        return false;
    const QString both =
        "select k.column_name from information_schema.columns k join information_schema.columns c"
        " on c.table_schema = k.table_schema and c.table_name = 'contacts_tbl' and c.column_name = "
        "k.column_name"
        " where k.table_schema = database() and k.table_name = ? and k.is_generated = 'NEVER'"
        " order by k.ordinal_position";
    const auto shared = db.selectAll(both, {QString(suppliersTable)});
    if (!shared) {
        // selectAll() does not pass through tried(), so the statement is recorded by hand for
        // failure().
        failedStatement() = both;
        return false;
    }
    QStringList columns;
    for (const ValueList &column : *shared)
        columns << quoted(column[0].toText());
    // Rows whose id is already in the kept table are not added again, and only rows that are there
    // are deleted. With 1 and 2 kept and 1, 2 and 3 in contacts_tbl, 3 is added and then all three
    // are deleted. When the insert fails, the delete is not run.
    return tried(db, QString("insert into %1 (%3) select %3 from contacts_tbl c where %2"
                             " and not exists (select 1 from %1 k where k.id = c.id)")
                         .arg(kept, supplier, columns.join(", "))) &&
           tried(db, QString("delete from contacts_tbl where %2 and id in (select id from %1)")
                         .arg(kept, supplier));
}

// Changes only what both sides have: tables and columns that the set lacks are not added here, and
// columns that the template lacks stay. A table that already agrees gets no statement, so a
// repeated run goes on at the first one that differs. blockingRows() describes the rows that these
// changes would alter or that a new key would refuse.
bool alignWithTemplates(Transaction &db, const QString &central)
{
    const std::optional<Tables> own = readTables(db, {});
    const std::optional<Tables> wanted = readTables(db, central);
    if (!own || !wanted)
        return false;
    for (const QString &table : set_templates::tables()) {
        if (!own->columns.contains(table))
            continue;
        const std::optional<QString> ownDefinition = set_templates::definitionOf(db, {}, table);
        const std::optional<QString> definition = set_templates::definitionOf(db, central, table);
        if (!ownDefinition || !definition)
            return false;
        const QHash<QString, QString> ownLines = set_templates::columnDefinitions(*ownDefinition);
        const QHash<QString, QString> lines = set_templates::columnDefinitions(*definition);
        QStringList changes;
        for (const Column &column : wanted->columns.value(table)) {
            QString line = lines.value(column.name.toLower());
            const QString ownLine = ownLines.value(column.name.toLower());
            // A definition leaves out the collation where it is the table's, so it is compared apart.
            const Column *present = columnNamed(own->columns[table], column.name);
            // An own column is left alone only when its definition, character set and collation
            // all agree; an equal line is not enough, because the two tables may have different
            // defaults behind it.
            if (ownLine.isEmpty() || !present ||
                (line == ownLine && present->charset == column.charset &&
                 present->collation == column.collation))
                continue;
            // Said outright, since the set's table may have another character set than the template's.
            const QString type = quoted(column.name) + ' ' + column.columnType;
            // "`a` varchar(40) NOT NULL" becomes "`a` varchar(40) character set … collate … NOT
            // NULL". Clauses already in the rest are removed, or they would stand twice. A line
            // that does not begin with the type as expected is used as it is.
            if (!column.charset.isEmpty() && line.startsWith(type)) {
                static const QRegularExpression charset(" (CHARACTER SET|COLLATE) \\S+");
                line = type + " character set " + column.charset + " collate " + column.collation +
                       line.mid(type.size()).remove(charset);
            }
            changes << "modify column " + line;
        }
        const QList<Index> &ownIndexes = own->indexes.value(table);
        const QList<Index> &indexes = wanted->indexes.value(table);
        QSet<QString> signatures, ownSignatures, dropped;
        for (const Index &index : indexes)
            signatures << index.signature();
        for (const Index &index : ownIndexes) {
            ownSignatures << index.signature();
            // An index that the template does not have is dropped only when the template knows all
            // its columns; one over a column of the set's own stays. Drops go to the front of the
            // list, ahead of the keys that replace them.
            if (!signatures.contains(index.signature()) && madeOf(index, wanted->columns.value(table))) {
                changes.prepend(index.kind == "primary" ? QString("drop primary key")
                                                        : "drop index " + quoted(index.name));
                dropped << index.name.toLower();
            }
        }
        for (const Index &index : indexes) {
            if (ownSignatures.contains(index.signature()))
                continue;
            // Where the set has "unique `a`" and the template "key `a`" under one name, the old
            // index is dropped and its name is free again. If an index that stays holds the name,
            // the new one is added without a name.
            const bool nameTaken = std::ranges::any_of(ownIndexes, [&](const Index &other) {
                return other.name.compare(index.name, Qt::CaseInsensitive) == 0 &&
                       !dropped.contains(other.name.toLower());
            });
            changes << "add " + index.definition(!nameTaken);
        }
        // Columns that a later change adds take the table's default, which is the template's too; the older
        // release's own columns keep theirs, and their values, as they were stored.
        const auto tableDefault = wanted->defaults.value(table);
        if (own->defaults.value(table) != tableDefault && !tableDefault.first.isEmpty())
            changes << "default character set " + tableDefault.first + " collate " + tableDefault.second;
        // All changes of a table go in one statement. MySQL refuses to drop the key of an
        // auto_increment column unless the same statement gives it another, so the drops and adds
        // must not be split.
        if (!changes.isEmpty() && !tried(db, "alter table " + quoted(table) + ' ' + changes.join(", ")))
            return false;
    }
    return true;
}

bool removeUnusedDocumentKinds(Transaction &db, const QString &central)
{
    // A kind counts as used when any of the template's three tables has it: one found only in
    // bill_info is kept in the set's columnset_tbl too. Rows with a null bill_xh match nothing and
    // are deleted, and a template with all three tables empty would keep no row.
    const QString c = quoted(central);
    const QString kinds =
        QString("select bill_xh from %1.columnset_tbl union select bill_xh from %1.column_info"
                " union select bill_xh from %1.bill_info")
            .arg(c);
    return std::ranges::all_of(
        QStringList{"columnset_tbl", "column_info", "bill_info"}, [&](const QString &table) {
            return tried(
                db,
                QString("delete from %1 where not exists (select 1 from (%2) k where k.bill_xh = %1.bill_xh)")
                    .arg(quoted(table), kinds));
        });
}

bool addFirstRows(Transaction &db, const QString &central)
{
    // Adds only rows that are lacking, so a repeated run does not double them. The template's
    // columns are named in the insert, so the set's tables must already have all of them.
    const QString c = quoted(central);
    QStringList tables = set_templates::copiedTables() + set_templates::categoryTables();
    // The function catalogue is the upgrade's files', which replace the set's own.
    for (const QString &table : catalogue)
        tables.removeAll(table);
    // A print template before the settings that choose it.
    tables.removeAll("dwsyntax");
    tables.prepend("dwsyntax");
    return std::ranges::all_of(tables, [&](const QString &table) {
        const auto columns = db.selectAll("select column_name, extra like '%auto_increment%'"
                                          " from information_schema.columns where table_schema = ?"
                                          " and table_name = ? order by ordinal_position",
                                          {central, table});
        if (!columns)
            return false;
        const auto rule = firstRows().constFind(table);
        QStringList names, values;
        for (const ValueList &column : *columns) {
            const QString name = quoted(column[0].toText());
            names << name;
            const QString worked =
                rule == firstRows().constEnd() ? QString() : rule->values.value(column[0].toText().toLower());
            // A row keeps the template's number where the set has no row of it, as in a new set and whatever
            // numbers a cut-off try used up; elsewhere the set numbers it.
            if (rule != firstRows().constEnd() && column[1].toInteger())
                values << QString("if(exists (select 1 from %1 own where own.%2 = m.%2), null, m.%2)")
                              .arg(quoted(table), name);
            else
                values << (worked.isEmpty() ? "m." + name : worked.arg(c));
        }
        // Without a rule the test has no "where", so one row of any kind keeps the template's rows
        // out. With one, bas_roles gets each row for which no own.`roleid` <=> m.`roleid` is
        // found; two nulls count as the same there.
        QString lacking = QString("not exists (select 1 from %1 own").arg(quoted(table));
        if (rule == firstRows().constEnd()) {
            lacking += ")";
        } else {
            QStringList same;
            for (const QString &column : rule->identity)
                same << QString("own.%1 <=> m.%1").arg(quoted(column));
            lacking += " where " + same.join(" and ") + ")";
            if (!rule->which.isEmpty())
                lacking += " and " + rule->which;
        }
        return tried(db, QString("insert into %1 (%2) select %3 from %4.%1 m where %5")
                             .arg(quoted(table), names.join(", "), values.join(", "), c, lacking));
    });
}

namespace {

struct Renamed {
    const char *table, *older, *current;
};
// The older release's columns that this release keeps under another name.
constexpr Renamed renamedColumns[] = {
    {"person_tbl", "person", "person_mc"},
    {"dept_tbl", "dept", "dept_mc"},
};

// No value when the query fails, so that an unread column is not taken for a missing one.
std::optional<bool> hasColumn(Transaction &db, const QString &table, const QString &column)
{
    const SingleRow found =
        db.selectRow("select count(*) from information_schema.columns"
                     " where table_schema = database() and table_name = ? and column_name = ?",
                     {table, column});
    if (found.failed())
        return std::nullopt;
    return found[0].toInteger() > 0;
}

} // namespace

bool carryRenamedColumns(Transaction &db)
{
    for (const Renamed &renamed : renamedColumns) {
        const std::optional<bool> older = hasColumn(db, renamed.table, renamed.older);
        const std::optional<bool> current = hasColumn(db, renamed.table, renamed.current);
        if (!older || !current)
            return false;
        // Without the older column there is nothing to carry. Without the current one there is
        // nowhere to put it, so this has an effect only once that column has been added.
        if (!*older || !*current)
            continue;
        // Fills only what is empty, so a repeated run keeps names entered since: person A with
        // person_mc null gives A, while a person_mc of B stays B.
        if (!tried(db, QString("update %1 set %3 = %2 where (%3 is null or %3 = '') and %2 is not null")
                           .arg(quoted(renamed.table), quoted(renamed.older), quoted(renamed.current))))
            return false;
    }
    return true;
}

std::optional<QStringList> ownColumns(Transaction &db, const QString &central)
{
    // The columns that the set has in tables of this release and the template does not, as
    // table.column in the order of the tables.
    const auto own = db.selectAll(
        "select concat(c.table_name, '.', c.column_name) from information_schema.columns c"
        " where c.table_schema = database() and lower(c.table_name) in (" +
            inList(set_templates::tables()) +
            ") and not exists (select 1 from information_schema.columns n where n.table_schema = ?"
            " and n.table_name = c.table_name and n.column_name = c.column_name)"
            " order by c.table_name, c.ordinal_position",
        {central});
    if (!own)
        return std::nullopt;
    QStringList names;
    for (const ValueList &column : *own) {
        const QString name = column[0].toText();
        // carryRenamedColumns() brings the values of these over, so person_tbl.person is not
        // reported as a column that this release does not know.
        const bool renamedAway = std::ranges::any_of(renamedColumns, [&](const Renamed &renamed) {
            return name == QString(renamed.table) + '.' + renamed.older;
        });
        if (!renamedAway)
            names << name;
    }
    return names;
}

std::optional<QStringList> withValues(Transaction &db, const QStringList &columns)
{
    QStringList named;
    for (const QString &column : columns) {
        // Split at the first dot only, so that a column name may itself contain one.
        const QString table = column.section('.', 0, 0), name = column.section('.', 1);
        const SingleRow type =
            db.selectRow("select data_type from information_schema.columns"
                         " where table_schema = database() and table_name = ? and column_name = ?",
                         {table, name});
        if (type.failed())
            return std::nullopt;
        // The query worked but found no such column: it has gone since the list was made, and
        // there is nothing to count.
        if (!type.ok())
            continue;
        // An empty text is not counted as a value; a number 0 is, since only null is left out for
        // other types.
        const QString text =
            isText(type[0].toText()) ? QString(" and %1 <> ''").arg(quoted(name)) : QString();
        const SingleRow rows = db.selectRow(
            QString("select count(*) from %1 where %2 is not null%3").arg(quoted(table), quoted(name), text));
        if (rows.failed())
            return std::nullopt;
        if (const qint64 count = rows[0].toInteger(); count > 0)
            named << QString("%1.%2（%3 行有值）").arg(table, name).arg(count);
    }
    return named;
}

QString failure(const Transaction &db)
{
    // Taking the statement out means that a later error which did not come through tried() is not
    // reported with it; a second call gives the database's text alone.
    const QString statement = std::exchange(failedStatement(), QString());
    return statement.isEmpty() ? db.error().text : "\n" + statement + "\n数据库的回答：" + db.error().text;
}

} // namespace older_set
