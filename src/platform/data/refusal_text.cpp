/*
 * Turns a server error with a known code into a sentence with the heading of the column that the
 * server's text names, and otherwise passes that text on.
 */
#include "platform/data/refusal_text.h"

#include <mysqld_error.h>

namespace {

// The server quotes the column's name in each of its languages.
std::optional<QString> headingOfNamedColumn(const QString &serverText, const Definition &definition)
{
    for (const Column &column : definition.columns) {
        // Searched with its quotes, so that mc is not found inside 'kh_mc'. Of a dotted name only
        // the last part counts.
        if (!serverText.contains('\'' + column.dbName.section('.', -1) + '\'', Qt::CaseInsensitive))
            continue;
        const Element *heading = definition.element(column.name + "_t");
        return heading ? heading->text : column.name;
    }
    return std::nullopt;
}

} // namespace

QString refusalText(const DbError &error, const Definition &definition)
{
    static const QHash<int, QString> complaints = {{ER_WARN_DATA_OUT_OF_RANGE, "“%1”的数值超出了允许的范围"},
                                                   {ER_DATA_TOO_LONG, "“%1”的内容太长"},
                                                   {ER_BAD_NULL_ERROR, "“%1”不能为空"},
                                                   {ER_NO_DEFAULT_FOR_FIELD, "“%1”不能为空"}};
    // Comes before the search for a column, as the server quotes the repeated value here, which
    // could look like a column's name.
    if (error.code == DbError::duplicateKey)
        return "存在重复记录或编码，请检查";
    const std::optional<QString> heading = headingOfNamedColumn(error.text, definition);
    return heading && complaints.contains(error.code) ? complaints[error.code].arg(*heading) : error.text;
}
