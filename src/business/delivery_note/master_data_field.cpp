/*
 * Ties a name column of a grid to the records of a master data table, so that a row gets the
 * record's code beside the name. While the clerk types, the handlers set by attachMasterData()
 * resolve the text against the lookup's loaded list. For rows that have a name but no code yet,
 * takeStoredCode(), takeCodedRecord() and storedCodes() go by the database's records instead, and
 * storeRecords() inserts new ones. The batch variants read the candidates for many rows at once,
 * after which each row is resolved without a further query.
 */
#include "business/delivery_note/master_data_field.h"

#include "context/context.h"
#include "platform/core/characters.h"
#include "platform/db/sql_text.h"
#include "platform/ui/controls/picture_button.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/sheets/category/category_kind.h"
#include "quillon/sheets/lookup/grid_lookup.h"
#include "quillon/sheets/numbering/numbering.h"
#include "quillon/util/memory_code.h"
#include "quillon/util/string_functions.h"

#include <QVarLengthArray>

#include <functional>

namespace {

// An empty code is no code, and a record that an older set holds with blanks for one is stored without.
Value codeOf(const Value &stored)
{
    return f_str_isnull(stored) ? Value("") : stored;
}

// Overwrites the further columns even where the row already has values, unlike takeCodedRecord(),
// which fills only the empty ones.
void copyRecord(const RowStore &records, int record, RowStore &grid, int row, const MasterDataField &field)
{
    for (const QString &column : QStringList{field.nameColumn} + field.furtherColumns)
        grid.setItem(row, column, records.item(record, column));
    grid.setItem(row, field.codeColumn, codeOf(records.item(record, field.codeColumn)));
}

using numbering::codeKey;

// 0 when the text names no record, or several. A text is taken for a memory code only where it is one: of
// "ZS五金" the code keeps ZS, which is another record's.
int recordNamed(const RowStore &records, const MasterDataField &field, const QString &text)
{
    // Stays empty for a text that is no memory code, and the condition below then leaves the
    // memory_code column out.
    const QString code = memory_code::isCode(text) ? memory_code::folded(text) : QString();
    const QString condition = QString("%1 = :typed or %2 = :typed").arg(field.nameColumn, field.codeColumn) +
                              (code.isEmpty() ? "" : " or memory_code = :code");
    // Composes the typed characters, so that a letter followed by a combining accent is compared
    // as the single accented letter.
    const Bindings bindings = {{"typed", text.normalized(QString::NormalizationForm_C)}, {"code", code}};
    const int first = text.isEmpty() ? 0 : records.find(condition, bindings);
    // The second search runs from the last row back to the first. With matches in rows 3 and 7 it
    // gives 7 where the first gave 3, so the text is ambiguous and the result is 0; only a single
    // match gives the same row both ways.
    return first > 0 && records.find(condition, bindings, records.rowCount(), 1) == first ? first : 0;
}

} // namespace

// Names no identity columns, so a customer is told from others by the name alone.
MasterDataField customerColumn(const QString &list)
{
    return {.noun = "客户",
            .list = list,
            .nameColumn = "kh_mc",
            .codeColumn = "kh_bm",
            .lastListColumn = "kh_bm",
            .table = "contacts_tbl",
            .categoryTable = "kh_lb_tbl"};
}

// The handlers hold the grid, the lookup and its list by reference, so these must live as long as
// the handlers can be called. The field is copied into them and may be a temporary, such as the
// result of customerColumn().
RowStore &attachMasterData(DataView &grid, GridLookup &lookup, const MasterDataField &field)
{
    const QString searched = field.nameColumn + ";memory_code;" + field.codeColumn;
    // Codes and initials are searched from their start: every code KH#### holds an H.
    RowStore &records = lookup.add({.col = field.nameColumn,
                                    .col_name_dw1 = field.nameColumn,
                                    .dataobject_dw1 = field.list,
                                    .last_cx_col = field.lastListColumn,
                                    .sfilter = searched,
                                    .fromStart = "memory_code;" + field.codeColumn});
    lookup.cb_cx->onClicked.extend([&lookup] { lookup.offerAll(); });
    // A name being typed over is bound to nothing until it is taken.
    grid.followTyping(field.codeColumn, field.nameColumn, [](const QString &) { return Value(); });
    // The record comes from the list's current row, not from a search by name, so a choice among
    // several records of one name is kept.
    lookup.onTaken.extend([&grid, &lookup, field](const QString &column, const QString &) {
        if (column == field.nameColumn)
            copyRecord(lookup.list(), lookup.list().currentRow(), grid, grid.currentRow(), field);
    });
    // The handler in place until now is captured before it is replaced and called at the end, so
    // Enter keeps its former effect in this and in the other columns.
    grid.onEnter.replace([&grid, &lookup, field, inherited = grid.onEnter.handler()] {
        if (grid.currentColumn() == field.nameColumn) {
            const QString typed = grid.editText();
            lookup.highlightMeant(typed, [&] { return recordNamed(lookup.list(), field, typed); });
        }
        return inherited();
    });
    // Reacts to the name column only. A text that names exactly one record is replaced by that
    // record's values; other text is accepted as typed.
    grid.onItemChanged.extend([&grid, &records, field](int row, const QString &column, const QString &text) {
        if (column != field.nameColumn)
            return DataView::ItemAnswer::Accept;
        if (const int record = recordNamed(records, field, text)) {
            copyRecord(records, record, grid, row, field);
            return DataView::ItemAnswer::RejectAndMoveOn; // the cell holds the name now, not the typed text
        }
        // A null code beside a filled name marks the row as unresolved, which is what the
        // functions that go to the database look for.
        grid.setItem(row, field.codeColumn, {});
        return DataView::ItemAnswer::Accept;
    });
    return records;
}

namespace {

// The table's columns default to empty texts, and the grid's to null.
Value stored(const RowStore &grid, int row, const QString &column)
{
    const Value value = grid.item(row, column);
    // Only text columns are changed: a null number or date stays null.
    return value.isNull() && grid.column(column)->type == ColumnType::Char ? Value("") : value;
}

} // namespace

namespace {

// The name comes first and the identity values follow in the field's order. Callers rely on this
// when they split the list with first() and mid(1), or compare it with a record from its second
// column on.
QStringList identityTexts(const RowStore &grid, int row, const MasterDataField &field)
{
    QStringList texts;
    for (const QString &column : QStringList{field.nameColumn} + field.identity)
        texts << grid.text(row, column).normalized(QString::NormalizationForm_C);
    return texts;
}

} // namespace

namespace {

using Twin = std::optional<std::optional<name_twins::StoredName>>;

// What takeStoredCode() makes of the records read for the row: the code, name and identity values of
// each. `twin` gives the stored twin of the typed texts where none is the row's.
StoredLookup storedCodeAmong(RowStore &grid, int row, const MasterDataField &field,
                             const QList<ValueList> &found,
                             const std::function<Twin(const QStringList &)> &twin);

} // namespace

// Looks for the record by name and identity values. A row without a name, or with a code already,
// gives a default result and is left as it is.
StoredLookup takeStoredCode(RowStore &grid, int row, const MasterDataField &field)
{
    if (f_str_isnull(grid.item(row, field.nameColumn)) || !f_str_isnull(grid.item(row, field.codeColumn)))
        return {};
    // The conditions and the values grow in step, since the question marks are bound by position.
    QStringList conditions{field.nameColumn + " = ?"};
    ValueList values{grid.text(row, field.nameColumn).normalized(QString::NormalizationForm_C)};
    // The order of code, name and identity values is the one storedCodeAmong() expects of a
    // record.
    QStringList columns{field.codeColumn, field.nameColumn};
    for (const QString &column : field.identity) {
        conditions << "ifnull(" + column + ", '') = ?"; // older rows may hold null for an empty text
        // The grid's null becomes an empty text here just as ifnull() makes it on the database's
        // side; otherwise a null would equal nothing.
        values << stored(grid, row, column);
        columns << "ifnull(" + column + ", '')";
    }
    const auto found = sqlca().selectAll(
        QString("select %1 from %2 where %3 order by %4")
            .arg(columns.join(", "), field.table, conditions.join(" and "), field.codeColumn),
        values);
    // A failed read is kept apart from a missing record, or the caller might store a record that
    // exists already.
    if (!found)
        return {StoredRecord::Failed};
    // The search for a twin is handed over as a function, so its query runs only if no record
    // matches to the letter.
    return storedCodeAmong(grid, row, field, *found, [&field](const QStringList &typed) {
        return name_twins::storedTwin(twinKind(field), typed.first(), typed.mid(1));
    });
}

// Resolves a row from records read beforehand, without a query. The same list serves for the exact
// match and for the twin, so it must cover this row's name, as the result of likelyTwins() for a
// set of rows including this one does.
StoredLookup takeStoredCode(RowStore &grid, int row, const MasterDataField &field,
                            const QList<ValueList> &likelyTwins)
{
    if (f_str_isnull(grid.item(row, field.nameColumn)) || !f_str_isnull(grid.item(row, field.codeColumn)))
        return {};
    return storedCodeAmong(grid, row, field, likelyTwins, [&likelyTwins](const QStringList &typed) {
        return Twin(name_twins::twinAmong(likelyTwins, typed.first(), typed.mid(1)));
    });
}

// Takes the names of all the given rows, also of those that have a code. They are normalized
// before duplicates are removed, so two forms of one name are asked for once.
std::optional<QList<ValueList>> likelyTwins(const RowStore &grid, const QList<int> &rows,
                                            const MasterDataField &field)
{
    QStringList names;
    for (const int row : rows)
        names << identityTexts(grid, row, field).first();
    names.removeDuplicates();
    return name_twins::likelyTwins(twinKind(field), names);
}

namespace {

// One record equal to the letter gives its code, several leave the choice to the clerk, and with
// none the stored twin decides between a refusal and a record that is really new.
StoredLookup storedCodeAmong(RowStore &grid, int row, const MasterDataField &field,
                             const QList<ValueList> &found,
                             const std::function<Twin(const QStringList &)> &twin)
{
    // The database compares under the set's collation; the record meant is the one whose name is the
    // typed one to the letter.
    const QStringList typed = identityTexts(grid, row, field);
    QList<ValueList> exact;
    for (const ValueList &record : found) {
        // Column 0 is the code, which the row lacks, so the comparison starts with the name in
        // column 1.
        QStringList texts;
        for (int column = 1; column < record.size(); ++column)
            texts << record[column].toText();
        if (texts == typed)
            exact << record;
    }
    const QString name = grid.text(row, field.nameColumn);
    QStringList shown{name}; // the typed record as the clerk sees it, with its identity values
    for (const QString &column : field.identity)
        shown << grid.text(row, column);
    if (exact.size() == 1) {
        // The name as stored, where the typed one differs only in its form.
        grid.setItem(row, field.codeColumn, codeOf(exact.first()[0]));
        if (grid.text(row, field.nameColumn) != exact.first()[1].toText())
            grid.setItem(row, field.nameColumn, exact.first()[1]);
        return {StoredRecord::Found};
    }
    if (exact.size() > 1)
        return {StoredRecord::Several, QString("有 %1 个名为“%2”的%3，请从列表中选择要用的一个")
                                           .arg(exact.size())
                                           .arg(name, field.noun)};
    // The server's collation takes for one what a reader tells apart, such as 🍌 and 🍎, and for two what
    // a reader cannot, such as ＷＡＮＧ and Wang: every stored record that may be its twin is held against
    // the name.
    const Twin stored = twin(typed);
    // The outer optional is empty when the twins could not be read, the inner one when they were
    // read and none matches. Testing them in the other order would dereference an empty optional.
    if (!stored)
        return {StoredRecord::Failed};
    if (*stored)
        return {StoredRecord::Twin, QString("%1与已有的%2%3同名，请从列表中选择")
                                        .arg(name_twins::quoted(shown, {}), field.noun,
                                             name_twins::quoted((*stored)->texts, (*stored)->code))};
    return {StoredRecord::Missing};
}

} // namespace

namespace {

// takeCodedRecord() reads the code, name and memory code as columns 0, 1 and 2, so these keep
// their places. It finds identity values by their position in this list, so each identity column
// must also be among the further columns.
QStringList codedColumns(const MasterDataField &field)
{
    return QStringList{field.codeColumn, field.nameColumn, "memory_code"} + field.furtherColumns;
}

} // namespace

// Reads all records that the rows' texts may mean as a code, a name or a memory code. The result
// is not sorted by row: takeCodedRecord() picks out what belongs to each.
std::optional<QList<ValueList>> codedCandidates(const RowStore &grid, const QList<int> &rows,
                                                const MasterDataField &field)
{
    ValueList texts, codes, asCodes;
    for (const int row : rows) {
        if (f_str_isnull(grid.item(row, field.nameColumn)) || !f_str_isnull(grid.item(row, field.codeColumn)))
            continue;
        const QString typed = grid.text(row, field.nameColumn).normalized(QString::NormalizationForm_C);
        if (!texts.contains(typed))
            texts << typed;
        // The set's collation folds the case of a code, not its width.
        for (const QString &asCode : {typed, codeKey(typed)}) {
            // A text that is its own code key comes up twice in this loop and is bound once.
            if (!asCodes.contains(asCode))
                asCodes << asCode;
        }
        if (const QString code = memory_code::isCode(typed) ? memory_code::folded(typed) : QString();
            !code.isEmpty() && !codes.contains(code))
            codes << code;
    }
    // Nothing to look up is a success with an empty list, while an empty optional stands for a
    // failed read.
    if (texts.isEmpty())
        return QList<ValueList>();
    // A select for each column, so that each is looked up through its own key.
    const QString select = "select " + codedColumns(field).join(", ") + " from " + field.table + " where %1";
    // The selects stand in the order codes, names, memory codes, and the values bound below must
    // follow the same order.
    const QStringList selects = sql::selectsOfParts(select, field.codeColumn, asCodes.size()) +
                                sql::selectsOfParts(select, field.nameColumn, texts.size()) +
                                sql::selectsOfParts(select, "memory_code", codes.size());
    // A plain union drops repeated rows. A record found both by its code and by its name thus
    // comes once; twice, it would be counted as two records of that name and put before the clerk
    // as a choice.
    return sqlca().selectAll(selects.join(" union ") + " order by 1", asCodes + texts + codes);
}

// For a row that needs no code the candidates are an empty list, and the overload called below
// returns its default result.
StoredLookup takeCodedRecord(RowStore &grid, int row, const MasterDataField &field)
{
    const auto found = codedCandidates(grid, {row}, field);
    if (!found)
        return {StoredRecord::Failed};
    return takeCodedRecord(grid, row, field, *found);
}

// Resolves a typed name, code or memory code to one record and fills the row from it. The grid is
// changed only at the end, after the checks, so any result but Found leaves the row as typed.
StoredLookup takeCodedRecord(RowStore &grid, int row, const MasterDataField &field,
                             const QList<ValueList> &found)
{
    if (f_str_isnull(grid.item(row, field.nameColumn)) || !f_str_isnull(grid.item(row, field.codeColumn)))
        return {};
    const QString typed = grid.text(row, field.nameColumn).normalized(QString::NormalizationForm_C);
    const QString code = memory_code::isCode(typed) ? memory_code::folded(typed) : QString();
    // True when the row has no identity values, and also when the field has no identity columns.
    // Only then may a match by name alone count.
    const bool bare = std::ranges::all_of(
        field.identity, [&](const QString &column) { return grid.text(row, column).isEmpty(); });
    const QStringList columns = codedColumns(field);
    // The server compares under the set's collation, and the records read may be for other rows too; the
    // name meant is the typed one to the letter, the code the typed one as codes compare. A name of another
    // size is another product's.
    QList<ValueList> meant;
    // Matches by name are counted apart from those by code or memory code, because several records
    // of one name get a message of their own.
    int named = 0;
    for (const ValueList &record : found) {
        const bool isNamed = bare && record[1].toText() == typed;
        named += isNamed;
        // A blank stored code is skipped, so that it cannot match by its key.
        const bool isCode = !f_str_isnull(record[0]) && codeKey(record[0].toText()) == codeKey(typed);
        if (isNamed || isCode || (!code.isEmpty() && record[2].toText() == code))
            meant << record;
    }
    // Decided before the identity values are looked at: names count only in a row without such
    // values, so nothing in the row could tell these records apart.
    if (named > 1)
        return {StoredRecord::Several,
                QString("有 %1 个名为“%2”的%3，请从列表中选择要用的一个").arg(named).arg(typed, field.noun)};
    // Initials that several records share are no new record: of those the one whose identity values are the
    // row's is meant, else the clerk chooses.
    const auto agrees = [&](const ValueList &record, const QString &column) {
        // An empty value in the row agrees with whatever the record holds.
        const QString held = grid.text(row, column);
        return held.isEmpty() || held == record[columns.indexOf(column)].toText();
    };
    if (meant.size() > 1) {
        // The count is taken before the filter for the message. If three records share the
        // initials and one has the row's identity values, that one goes on; if none or two remain,
        // the message still speaks of three.
        const qsizetype several = meant.size();
        meant.removeIf([&](const ValueList &record) {
            return !std::ranges::all_of(field.identity,
                                        [&](const QString &column) { return agrees(record, column); });
        });
        if (meant.size() != 1)
            return {StoredRecord::Several, QString("“%1”是 %2 个%3的编码或助记码，请从列表中选择要用的一个")
                                               .arg(typed)
                                               .arg(several)
                                               .arg(field.noun)};
    }
    // No candidate matched by name, code or memory code, so the text may be the name of a new
    // record.
    if (meant.isEmpty())
        return {StoredRecord::Missing};
    const ValueList &record = meant.first();
    // After the filter above the remaining record agrees already. This check is for a text that
    // matched a single record from the start, whose identity values may still contradict the
    // row's.
    for (const QString &column : field.identity) {
        const QString stored = record[columns.indexOf(column)].toText();
        if (!agrees(record, column)) {
            // The message uses the heading as the grid shows it, from the object named after the
            // column with _t added, and the bare column name where there is none.
            const Element *heading = grid.object(column + "_t");
            return {StoredRecord::Differs,
                    QString("“%1”是%2“%3”（%4）的编码或助记码，但%5不是“%6”，请从列表中选择")
                        .arg(typed, field.noun, record[1].toText(), record[0].toText(),
                             heading ? heading->text : column, stored)};
        }
    }
    // What was typed may be a code or initials, so the name is replaced by the record's.
    grid.setItem(row, field.nameColumn, record[1]);
    grid.setItem(row, field.codeColumn, codeOf(record[0]));
    for (const QString &column : field.furtherColumns) {
        // Values already in the row are kept, and only empty ones are filled from the record.
        if (f_str_isnull(grid.item(row, column)))
            grid.setItem(row, column, record[columns.indexOf(column)]);
    }
    return {StoredRecord::Found};
}

// The separator keeps the parts distinct: AB with C and A with BC would give the same key if
// simply joined. Rows whose normalized name and identity values are equal get equal keys.
QString recordKey(const RowStore &grid, int row, const MasterDataField &field)
{
    return identityTexts(grid, row, field).join(QChar(0x1f));
}

// Looks up the codes for several grids or fields with one statement. The result has one entry for
// each element of asked, in the same order, and lists only the rows that have a name and no code.
// An empty optional means that the read failed.
std::optional<QList<StoredCodes>> storedCodes(const QList<NamedRows> &asked)
{
    // The records meant, each once however many rows name it: a name and identity values, in UTF-8 as the
    // server sends them, which are held against its rows to the letter.
    struct Meant {
        QVarLengthArray<QByteArray, 2> identity;
        // An index, not a pointer, as the list may move its elements when it grows; -1 ends the
        // chain.
        qsizetype nextOfName = -1; // another one of the same name
        // Counts the database's records that match. The code beside it is used only if this ends
        // at 1.
        int stored = 0;
        Value code;
    };
    struct Part {
        QList<int> rows;
        QList<Meant> meant;
        // Leads from a name to the first entry of its chain in meant.
        QHash<QByteArray, qsizetype> firstOfName;
        // Runs parallel to rows: the entry at the same position is the index into meant.
        QList<qsizetype> meantOfRow;
    };
    QList<Part> parts(asked.size());
    // The selects are joined by a union, which needs the same number of columns in each, so the
    // longest identity list sets the width.
    qsizetype identities = 0;
    for (const NamedRows &each : asked)
        identities = std::max(identities, each.field->identity.size());
    ValueList names;
    QStringList selects;
    for (qsizetype number = 0; number < asked.size(); ++number) {
        const auto &[grid, rows, field] = asked[number];
        Part &part = parts[number];
        const int nameColumn = grid->columnNumber(field->nameColumn);
        const int codeColumn = grid->columnNumber(field->codeColumn);
        QList<int> identityColumns;
        for (const QString &column : field->identity)
            identityColumns << grid->columnNumber(column);
        part.rows.reserve(rows.size());
        part.meant.reserve(rows.size());
        part.firstOfName.reserve(rows.size());
        part.meantOfRow.reserve(rows.size());
        // The names of all parts share one list. Its growth from here on is the number of this
        // part's names, which sizes the part's select.
        const qsizetype before = names.size();
        for (const int row : rows) {
            const Value typed = grid->item(row, nameColumn);
            if (f_str_isnull(typed) || !f_str_isnull(grid->item(row, codeColumn)))
                continue;
            part.rows << row;
            const QString name = characters::normalized(typed.toText());
            QVarLengthArray<QByteArray, 2> identity;
            for (const int column : std::as_const(identityColumns))
                identity << characters::normalized(grid->text(row, column)).toUtf8();
            const QByteArray bytes = name.toUtf8();
            const auto first = part.firstOfName.constFind(bytes);
            // Walks the entries of one name to find the same identity values. For Bolt M6, Bolt M8
            // and Bolt M6 again, the first row makes entry 0, the second makes entry 1 linked from
            // entry 0, and the third finds entry 0. Bolt is added to the names once.
            qsizetype each = first != part.firstOfName.cend() ? *first : -1, last = -1;
            for (; each >= 0 && part.meant[each].identity != identity; each = part.meant[each].nextOfName)
                last = each;
            if (each < 0) {
                // The size before the append below is the index that the new entry will have.
                each = part.meant.size();
                if (last >= 0) {
                    part.meant[last].nextOfName = each;
                } else {
                    part.firstOfName.insert(bytes, each);
                    names << name;
                }
                part.meant.append({std::move(identity)});
            }
            part.meantOfRow << each;
        }
        // A part without open rows adds no select, yet it still gets its entry in the result, with
        // empty lists.
        if (names.size() == before)
            continue;
        // The part's identity values, and empty texts for those that another part has and it has not.
        QStringList columns{QString::number(number), field->nameColumn, field->codeColumn};
        // The part's number, the name and the code are columns 0 to 2, so the identity values
        // start at column 3, where the comparison below expects them.
        for (qsizetype column = 0; column < identities; ++column)
            columns << (column < field->identity.size() ? "ifnull(" + field->identity[column] + ", '')"
                                                        : QString("''"));
        selects << sql::selectsOfParts("select " + columns.join(", ") + " from " + field->table + " where %1",
                                       field->nameColumn, names.size() - before);
    }
    if (!selects.isEmpty()) {
        // Union all keeps equal rows, so each stored record counts towards stored.
        const auto found = sqlca().openCursor(selects.join(" union all "), names);
        if (!found)
            return std::nullopt;
        const auto bytes = [&](int column) {
            const std::string_view raw = found->raw(column);
            // Borrows the cursor's bytes without copying them, so the array may be used only until
            // the cursor moves on.
            return QByteArray::fromRawData(raw.data(), qsizetype(raw.size()));
        };
        // The database compares under the set's collation; the record meant is the one whose name and
        // identity values are the row's to the letter.
        while (found->next()) {
            // The number selected as column 0 leads back to the part that asked, as different
            // parts may ask for the same name.
            Part &part = parts[found->value(0).toInteger()];
            const auto first = part.firstOfName.constFind(bytes(1));
            // The entries of a chain differ in their identity values, so a record matches at most
            // one of them.
            for (qsizetype each = first != part.firstOfName.cend() ? *first : -1; each >= 0;
                 each = part.meant[each].nextOfName) {
                Meant &record = part.meant[each];
                bool same = true;
                for (qsizetype column = 0; same && column < record.identity.size(); ++column)
                    same = bytes(int(column) + 3) == record.identity[column];
                if (same) {
                    ++record.stored;
                    record.code = found->value(2);
                }
            }
        }
        // A read that breaks off also ends the loop above. Without this test the records not yet
        // read would pass for missing.
        if (found->failed())
            return std::nullopt;
    }
    QList<StoredCodes> codes;
    for (const Part &part : std::as_const(parts)) {
        StoredCodes &ofRows = codes.emplace_back(StoredCodes{part.rows, {}});
        ofRows.codes.reserve(part.meantOfRow.size());
        // The code is null both where no record matches and where several do, so neither case
        // gives the row a code.
        for (const qsizetype each : part.meantOfRow)
            ofRows.codes << (part.meant[each].stored == 1 ? part.meant[each].code : Value());
    }
    return codes;
}

// Writes the codes found by storedCodes() into the rows and returns the rows still without one.
// Row numbers are used as they were read, so no row may be inserted or removed between the two
// calls.
QList<int> takeStoredCodes(RowStore &grid, const StoredCodes &found, const MasterDataField &field)
{
    const int codeColumn = grid.columnNumber(field.codeColumn);
    QList<int> missing;
    for (qsizetype each = 0; each < found.rows.size(); ++each) {
        if (!found.codes[each].isNull())
            grid.setItem(found.rows[each], codeColumn, codeOf(found.codes[each]));
        else
            missing << found.rows[each];
    }
    return missing;
}

// Returns the rows whose code no longer has a record. Rows without a code are passed over, as they
// refer to none.
std::optional<QList<int>> rowsOfDeletedRecords(const RowStore &grid, const QList<int> &rows,
                                               const MasterDataField &field)
{
    const int codeColumn = grid.columnNumber(field.codeColumn);
    ValueList codes;
    for (const int row : rows) {
        if (Value code = grid.item(row, codeColumn); !f_str_isnull(code))
            codes << std::move(code);
    }
    // Without a code the list after in would be empty, which is a syntax error in SQL.
    if (codes.isEmpty())
        return QList<int>{};
    // The shared lock keeps the records found from being changed or deleted by others until the
    // transaction ends, so the answer still holds when the rows are saved within it.
    const auto found =
        sqlca().selectAll(QString("select %1 from %2 where %1 in (%3) lock in share mode")
                              .arg(field.codeColumn, field.table, QStringList(codes.size(), "?").join(", ")),
                          codes);
    if (!found)
        return std::nullopt;
    QSet<QString> stored;
    for (const ValueList &record : *found)
        stored << record.first().toText().toCaseFolded(); // as the database compares codes
    QList<int> deleted;
    for (const int row : rows) {
        const QString code = grid.text(row, codeColumn);
        if (!code.isEmpty() && !stored.contains(code.toCaseFolded()))
            deleted << row;
    }
    return deleted;
}

QString recordTitle(const RowStore &grid, int row, const MasterDataField &field)
{
    QStringList texts{grid.text(row, field.nameColumn)};
    for (const QString &column : field.identity)
        texts << grid.text(row, column);
    return field.noun + name_twins::quoted(texts, grid.text(row, field.codeColumn));
}

// An empty optional means that the read failed, false that the category is not there. The shared
// lock holds a category that was found until the transaction ends.
std::optional<bool> isDefaultCategoryStored(const MasterDataField &field)
{
    const SingleRow found =
        sqlca().selectRow("select lb_bm from " + field.categoryTable + " where lb_bm = ? lock in share mode",
                          {defaultCategory});
    // Asked first, so that a failed read is not reported as an absent category.
    if (found.failed())
        return std::nullopt;
    return found.ok();
}

name_twins::Kind twinKind(const MasterDataField &field)
{
    return {field.noun, field.table, field.codeColumn, field.nameColumn, field.identity};
}

QString newNameRefusal(name_twins::Batch &names, const RowStore &grid, int row, const MasterDataField &field)
{
    QStringList identity;
    for (const QString &column : field.identity)
        identity << grid.text(row, column);
    return names.refusal(grid.text(row, field.nameColumn), identity, grid.text(row, field.codeColumn));
}

bool storeRecord(const RowStore &grid, int row, const MasterDataField &field, const RowStore &records)
{
    return storeRecords(grid, {row}, field, records);
}

// Lays out the row's record as the lookups would return it: named as in takeStoredCode(), coded as
// in codedCandidates(). Such rows fit into the lists of candidates already read.
RecordRows recordRows(const RowStore &grid, int row, const MasterDataField &field, const RowStore &records)
{
    RecordRows rows;
    for (const QString &column : QStringList{field.codeColumn, field.nameColumn} + field.identity)
        rows.named << stored(grid, row, column);
    // The memory code is worked out from the name, as storeRecords() does on inserting, and not
    // taken from the grid.
    for (const QString &column : codedColumns(field))
        rows.coded << (column == "memory_code"
                           ? Value(memory_code::of(grid.text(row, field.nameColumn), records))
                           : stored(grid, row, column));
    return rows;
}

// Inserts all the rows with one statement. An identity column is stored only if it is among the
// further columns too.
bool storeRecords(const RowStore &grid, const QList<int> &rows, const MasterDataField &field,
                  const RowStore &records)
{
    // Besides saving a statement, this keeps the division by the number of rows below from
    // dividing by zero.
    if (rows.isEmpty())
        return true;
    const QStringList columns = QStringList{field.codeColumn, field.nameColumn} + field.furtherColumns;
    ValueList values;
    for (const int row : rows) {
        for (const QString &column : columns)
            values << stored(grid, row, column);
        // These values follow the row's own columns in the order of the insert's column list:
        // category, memory code, then the key columns.
        values << defaultCategory << memory_code::of(grid.text(row, field.nameColumn), records)
               << name_twins::keyValues(stored(grid, row, field.nameColumn).toText());
    }
    // Derived from the total, so it needs no change when a column is added, but every row must
    // contribute equally many values. With 3 rows and 21 values it is 7, and the statement gets
    // three groups of seven question marks.
    const qsizetype perRow = values.size() / rows.size();
    const QString row = '(' + QStringList(perRow, "?").join(", ") + ')';
    return sqlca().execute(QString("insert into %1 (%2, lb_bm, memory_code, %3) values %4")
                               .arg(field.table, columns.join(", "), name_twins::keyColumns().join(", "),
                                    QStringList(rows.size(), row).join(", ")),
                           values);
}
