#include "tabrel/account_sets/catalogue_files.h"

#include "platform/core/encodings.h"
#include "platform/core/paths.h"
#include "platform/data/definition.h"
#include "platform/db/sql_text.h"

#include <QCryptographicHash>
#include <QHash>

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

// The objects are compiled in, so one that cannot be read is a fault of the program itself.
TextTable textTable(const QString &object, const QString &file)
{
    QString error;
    const std::optional<Definition> definition = Definition::load(object, &error);
    if (!definition)
        qFatal("%s: %s", qPrintable(object), qPrintable(error.isEmpty() ? "no such definition" : error));
    TextTable table{object, definition->updateTable, file, {}, {}};
    for (const Column &column : definition->columns) {
        if (column.type != ColumnType::Char)
            table.untypedFields << int(table.columns.size());
        table.columns << column.name;
    }
    return table;
}

} // namespace

const QList<TextTable> &catalogue()
{
    static const QList<TextTable> tables{
        textTable("d_import_pub_t_func", "pub_t_func.txt"),
        textTable("d_import_pub_t_funcmeth", "pub_t_funcmeth.txt"),
        textTable("d_import_pub_t_groupfunc", "pub_t_groupfunc.txt"),
        textTable("d_import_pub_t_userfunc", "pub_t_userfunc.txt"),
        textTable("d_import_pub_t_userfuncmeth", "pub_t_userfuncmeth.txt"),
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
        textTable("d_import_column_info", "column_info.txt"),
        textTable("d_wl_type_import", "wl_type.txt"),
        // The files say "colmn" where the tables say "column".
        textTable("d_like_col_main_list", "import_filter_colmn_main.txt"),
        textTable("d_like_col_child", "import_filter_colmn.txt"),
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

QString writeUpgradeFiles(Transaction &db, const QString &schema, const QString &folder, QStringList *kept)
{
    // What each file held when it was last written here, so that one written since, by an export, stays.
    const QString sumsPath = folder + '/' + writtenSumsFile;
    QHash<QString, QByteArray> sums;
    const QString listed = QString::fromUtf8(paths::readFile(sumsPath).value_or(QByteArray()));
    for (const QString &line : listed.split('\n', Qt::SkipEmptyParts))
        sums.insert(line.section('\t', 0, 0), line.section('\t', 1).toLatin1());
    const auto sumOf = [](const QByteArray &bytes) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    };

    QString problem;
    for (const QList<TextTable> *tables : {&catalogue(), &upgradeTables()}) {
        for (const TextTable &table : *tables) {
            const QString path = folder + '/' + table.file;
            const std::optional<QByteArray> present = paths::readFile(path);
            if (present && sums.contains(table.file) && sumOf(*present) != sums[table.file]) {
                if (kept)
                    *kept << table.file;
                continue;
            }
            if (const QString failure = write(db, table, path, schema); !failure.isEmpty()) {
                problem = table.file + ": " + failure;
                break;
            }
            sums.insert(table.file, sumOf(paths::readFile(path).value_or(QByteArray())));
        }
        if (!problem.isEmpty())
            break;
    }
    QByteArray written;
    for (auto sum = sums.cbegin(); sum != sums.cend(); ++sum)
        written += sum.key().toUtf8() + '\t' + sum.value() + '\n';
    if (QString error; !paths::writeFile(sumsPath, written, &error) && problem.isEmpty())
        problem = writtenSumsFile + QString(": ") + (error.isEmpty() ? "无法写入" + sumsPath : error);
    return problem;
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
    const QString marks = QStringList(table.columns.size(), "?").join(", ");
    const QString insert =
        "insert into " + table.table + " (" + columnList(table) + ") values (" + marks + ")";
    for (ValueList row : *rows) {
        // Files of earlier releases write a null as an empty field, which only a text column takes as it is.
        for (const int field : table.untypedFields)
            if (row[field].toText().isEmpty())
                row[field] = Value();
        if (!db.execute(insert, row))
            return std::nullopt;
    }
    return int(rows->size());
}

} // namespace catalogue_files
