#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class DataView;
struct NumberingRule;

// The series of codes and document numbers: one in max_tbl for each table and prefix. All of these work
// inside the open transaction of sqlca and never commit; sqlca().error() tells why one failed.

// The serial length of the table's codes; 4 without a rule.
int f_get_xh_len(const QString &as_tbl);
// What the codes of a category's items begin with: the item rule's prefix and its part of the category code.
QString f_get_bm_firstchar(const QString &as_lb_tbl, const QString &as_tbl, const QString &as_lb_bm);

// Proposes the next serial, padded and without the prefix, and draws nothing. It passes over codes that
// the table holds already, such as imported ones, and those that documents hold.
QString f_get_max_no_new(const QString &as_tbl, const QString &as_prefix, int ai_len);
// Draws the next serial. The series stays locked until the transaction ends, so two users never get the
// same one and a rollback leaves no gap.
[[nodiscard]] std::optional<qint64> f_draw_no(const QString &as_tbl, const QString &as_prefix);
// Afterwards the series stands at least at this number.
[[nodiscard]] bool f_update_max_no_new(const QString &as_tbl, const QString &as_prefix, qint64 al_no);

// 0 when the table's unique code column holds the code, or a code of one width that codeKey() takes for it,
// or documents still name a deleted record by such a code; 1 when it is free; -1 when that is not known. A
// caller that writes the code into a column of its own names it in as_col, which is then asked in place of
// the unique one.
int f_check_no(const QString &as_tbl, const QString &as_no, const QString &as_col = {});
// Every code that the table holds or documents hold, each by its codeKey(); nothing on a database error.
std::optional<QSet<QString>> f_taken_codes(const QString &as_tbl);
// The documents that name a record of the table by the code, as "3 张送货单、1 张收款单"; empty for none, or
// with ofDeletedOnly where the table still holds the record; nothing when that is not known.
std::optional<QString> f_documents_holding(const QString &as_tbl, const QString &as_no,
                                           bool ofDeletedOnly = false);
// The same for a record without a code: the documents without one that hold exactly its name and, where a
// name alone does not tell records apart, exactly the texts of the further columns (null read as empty).
std::optional<QString> f_documents_naming(const QString &as_tbl, const QString &as_name,
                                          const QList<std::pair<QString, QString>> &as_further = {});

namespace numbering {

// A code as the set compares codes: K001, k001 and Ｋ００１ are one.
QString codeKey(const QString &code);
// The code with its wide letters, digits, signs and spaces made narrow, as Ｋ００１ to K001; and the other
// way round. Nothing else is changed.
QString narrowed(const QString &code);
QString widened(const QString &code);
// With leading zeros; a longer serial is never cut.
QString padded(qint64 serial, int length);
// The prefix followed by a newly drawn serial.
[[nodiscard]] std::optional<QString> drawCode(const QString &table, const QString &prefix, int length);
// What the codes of a category's items are made of: the item rule's prefix with its part of the category
// code, and the serial's length, all from one reading of the rules, so that a rule changed meanwhile is
// followed whole. Nothing when a rule cannot be read.
struct ItemSeries {
    QString prefix;
    int length = 0;
};
[[nodiscard]] std::optional<ItemSeries> itemSeries(const QString &table, const QString &categoryTable,
                                                   const QString &category);
// The next code of an item of this category, drawn from its series as it stands now.
[[nodiscard]] std::optional<QString> drawItemCode(const QString &table, const QString &categoryTable,
                                                  const QString &category);
// The prefix followed by the date and time to the second, "yyyyMMddHHmmss": now, or the second after the
// last one that this table and prefix have drawn, so that two saves in one second never share a number.
// Like a serial, the second stays reserved until the transaction ends.
[[nodiscard]] std::optional<QString> drawTimestamp(const QString &table, const QString &prefix);
// Writes a drawn code or number into the grid. One that is too long for its column gives back what the open
// transaction holds, so that no series waits on the user, and is then named to the user with the column's
// limit; the cell keeps what it held.
[[nodiscard]] bool placeDrawn(DataView &grid, int row, const QString &column, const QString &code);
// The prefix followed by the next serial of its series that the table does not hold in the column (empty:
// its unique one), and no document holds as the code of a deleted record. Each serial is drawn and looked
// for in one statement; the series passes over those held, and stays locked until the transaction ends.
[[nodiscard]] std::optional<QString> drawFreeCode(const QString &table, const QString &prefix, int length,
                                                  const QString &column = {});
// The same for `count` codes at once, drawn together: each free, in the order of their serials.
[[nodiscard]] std::optional<QStringList> drawFreeCodes(const QString &table, const QString &prefix,
                                                       int length, int count, const QString &column = {});
// Gives back the last of the codes that drawFreeCodes() has just drawn, from `used` on, in the open
// transaction, which still holds the series.
[[nodiscard]] bool giveBack(const QString &table, const QString &prefix, const QStringList &drawn,
                            qsizetype used);
// Draws until the table does not hold the code. One that was typed, imported or restored, or that a series
// left behind by a crash gives again, would otherwise refuse every save as a duplicate.
// The codes are looked for in the column, as f_check_no() does.
[[nodiscard]] std::optional<QString> drawUnused(const QString &table,
                                                const std::function<std::optional<QString>()> &draw,
                                                const QString &column = {});
// The number of a new document of the table: its rule's prefix and a serial, or a time stamp, that no stored
// document has in the column that holds the numbers (empty: the table's unique one). Every kind of document
// draws its numbers here.
[[nodiscard]] std::optional<QString> drawDocumentNumber(const QString &table, const NumberingRule &rule,
                                                        const QString &prefix,
                                                        const QString &numberColumn = {});
// Locks the row of max_tbl that stands for the names of the table's records until the transaction ends.
// Every road that holds a new or changed name against the stored ones and then stores it takes this row
// before it looks, so that of two clerks who store one name at once the second looks only once the first
// has stored it or given up. False on a database error.
[[nodiscard]] bool holdNames(const QString &table, const QString &nameColumn);
// The same for the names of several tables with one statement, held in the order given.
[[nodiscard]] bool holdNames(const QList<std::pair<QString, QString>> &tablesAndNameColumns);
// Raises the series to a stored code's serial. A code that is not the prefix and digits belongs to no series.
[[nodiscard]] bool noteUsed(const QString &table, const QString &prefix, const QString &code);

} // namespace numbering
