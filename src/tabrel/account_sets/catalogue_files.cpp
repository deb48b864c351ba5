#include "tabrel/account_sets/catalogue_files.h"

#include "platform/core/encodings.h"
#include "platform/core/paths.h"
#include "platform/db/sql_text.h"

namespace catalogue_files {
namespace {

constexpr QStringView nullField = u"\\N";
constexpr QStringView lineEnd = u"\r\n";
constexpr QByteArrayView byteOrderMark = "\xFF\xFE";

QString columnList(const TextTable &table)
{
    QStringList quoted;
    for (const QString &column : table.columns)
        quoted << '`' + column + '`';
    return quoted.join(", ");
}

QString tableName(const TextTable &table, const QString &schema)
{
    return schema.isEmpty() ? table.table : sql::quotedName(schema).value_or("") + '.' + table.table;
}

std::optional<QString> fieldOf(const Value &value)
{
    if (value.isNull())
        return nullField.toString();
    const QString text = value.toText();
    if (text == nullField || text.contains(u'\t') || text.contains(u'\r') || text.contains(u'\n'))
        return std::nullopt;
    return text;
}

} // namespace

const QList<TextTable> &catalogue()
{
    static const QList<TextTable> tables{
        {"pub_t_func",
         "pub_t_func.txt",
         {"funcid", "funcname", "upid", "system", "visible", "micohelp", "runhow", "runwhat", "runpara",
          "islog", "efismenu"}},
        {"pub_t_funcmeth",
         "pub_t_funcmeth.txt",
         {"funcid", "methid", "methname", "method", "uppict", "ischeck", "visible", "hint", "micohelp",
          "indexnum", "ordernum", "spacenum", "system", "tabseq"}},
        {"pub_t_groupfunc", "pub_t_groupfunc.txt", {"moduleid", "modulename", "upid", "isvisible", "class"}},
        {"pub_t_userfunc", "pub_t_userfunc.txt", {"usergh", "funcid", "comflag", "comtimes", "operdate"}},
        {"pub_t_userfuncmeth", "pub_t_userfuncmeth.txt", {"usergh", "funcid", "methid"}},
    };
    return tables;
}

const TextTable &catalogueTable(const QString &table)
{
    return *std::ranges::find(catalogue(), table, &TextTable::table);
}

const QList<TextTable> &upgradeTables()
{
    static const QList<TextTable> tables{
        {"column_info",
         "column_info.txt",
         {"col_en", "col_cn", "bill_xh", "show_order", "x_flag", "y_flag", "size_flag", "x_group", "y_group",
          "size_group"}},
        {"wl_type_tbl", "wl_type.txt", {"wl_no", "inout_flag", "wl_name", "sys_flag", "c_sort", "kh_type"}},
        {"import_filter_column_main", "import_filter_colmn_main.txt", {"xh", "tbl_name", "col_name"}},
        {"import_filter_column", "import_filter_colmn.txt", {"xh", "filter_name", "tbl_name", "col_name"}},
    };
    return tables;
}

Text textOf(Transaction &db, const TextTable &table, const QString &schema)
{
    const auto rows = db.selectAll("select " + columnList(table) + " from " + tableName(table, schema));
    if (!rows)
        return {.problem = db.error().text};
    QString text;
    for (const ValueList &row : *rows) {
        QStringList fields;
        for (qsizetype i = 0; i < row.size(); ++i) {
            const std::optional<QString> field = fieldOf(row[i]);
            if (!field)
                return {.problem = QString("%1 的 %2 含有制表符或换行符：%3")
                                       .arg(table.table, table.columns[i], row[0].toText())};
            fields << *field;
        }
        text += fields.join(u'\t');
        text += lineEnd;
    }
    return {.bytes = byteOrderMark.toByteArray() + encodings::encode(text, encodings::Encoding::Utf16Le)};
}

QString write(Transaction &db, const TextTable &table, const QString &path, const QString &schema)
{
    const Text text = textOf(db, table, schema);
    if (!text.problem.isEmpty())
        return text.problem;
    QString error;
    if (!paths::writeFile(path, text.bytes, &error))
        return error.isEmpty() ? "无法写入" + path : error;
    return {};
}

QString writeUpgradeFiles(Transaction &db, const QString &schema, const QString &folder)
{
    for (const QList<TextTable> *tables : {&catalogue(), &upgradeTables()}) {
        for (const TextTable &table : *tables) {
            if (const QString problem = write(db, table, folder + '/' + table.file, schema);
                !problem.isEmpty())
                return table.file + ": " + problem;
        }
    }
    return {};
}

std::optional<QList<ValueList>> rowsOf(const TextTable &table, const QString &path)
{
    const std::optional<QByteArray> bytes = paths::readFile(path);
    if (!bytes)
        return std::nullopt;
    const QByteArrayView content = QByteArrayView(*bytes).startsWith(byteOrderMark)
                                       ? QByteArrayView(*bytes).sliced(byteOrderMark.size())
                                       : QByteArrayView(*bytes);
    const std::optional<QString> text = encodings::decode(content, encodings::Encoding::Utf16Le);
    if (!text)
        return std::nullopt;
    QList<ValueList> rows;
    for (QStringView line : QStringView(*text).split(lineEnd)) {
        if (line.isEmpty())
            continue;
        const QList<QStringView> fields = line.split(u'\t');
        if (fields.size() != table.columns.size())
            return std::nullopt;
        ValueList &row = rows.emplace_back();
        for (QStringView field : fields)
            row << (field == nullField ? Value() : Value(field.toString()));
    }
    return rows;
}

std::optional<int> insertRows(Transaction &db, const TextTable &table, const QString &path)
{
    const std::optional<QList<ValueList>> rows = rowsOf(table, path);
    if (!rows)
        return std::nullopt;
    // Files of earlier releases write a null as an empty field, which only a text column can take as it is.
    const auto types = db.selectAll("select lower(column_name), data_type from information_schema.columns"
                                    " where table_schema = database() and table_name = ?",
                                    {table.table});
    if (!types)
        return std::nullopt;
    QSet<int> untyped;
    for (qsizetype i = 0; i < table.columns.size(); ++i) {
        const auto found = std::ranges::find_if(
            *types, [&](const ValueList &type) { return type[0].toText() == table.columns[i].toLower(); });
        if (found != types->end() && !(*found)[1].toText().contains("char") &&
            !(*found)[1].toText().contains("text"))
            untyped << int(i);
    }
    const QString marks = QStringList(table.columns.size(), "?").join(", ");
    const QString insert =
        "insert into " + table.table + " (" + columnList(table) + ") values (" + marks + ")";
    for (ValueList row : *rows) {
        for (const int column : untyped)
            if (row[column].toText().isEmpty())
                row[column] = Value();
        if (!db.execute(insert, row))
            return std::nullopt;
    }
    return int(rows->size());
}

} // namespace catalogue_files
