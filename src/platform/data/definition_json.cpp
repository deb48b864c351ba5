/*
 * Turns the JSON text of a definition into a Definition in two stages. First parse follows the
 * "like" chain and merges it into one object, nearest document on top; then read fills a
 * Definition from that object. The steps of read depend on each other: the columns need to know
 * the update table, stored rows need the columns, and the layout needs both columns and groups.
 * All steps draw on one JsonFields, so its finish comes last. A mistake is thrown, so the caller
 * gets a complete definition or none.
 */
#include "platform/data/definition_json.h"

#include "platform/core/encodings.h"
#include "platform/data/definition_fields.h"
#include "platform/data/definition_layout.h"
#include "platform/db/sql_text.h"

#include <QFile>
#include <QJsonDocument>

#include <algorithm>

namespace definition_json {
namespace {

using Mistake = JsonFields::Mistake;

// The document itself is depth 0, so up to eight bases can be stacked under it. No names are
// remembered; this depth alone ends a circle.
constexpr int longestLikeChain = 8;

QJsonObject merged(QJsonObject base, const QJsonObject &changes);

// A changed entry keeps its place and a new name goes to the end: [a, b] with changes for B and c
// gives [a, b changed, c]. Each change sees the result of those before it.
QJsonArray mergedByName(QJsonArray base, const QJsonArray &changes, const QString &key)
{
    for (const QJsonValue &change : changes) {
        const QString name = change[u"name"].toString();
        const auto same = std::find_if(base.begin(), base.end(), [&](const QJsonValue &item) {
            // Nameless entries match nothing, so they are appended, and a nameless "remove" fails.
            return !name.isEmpty() && item[u"name"].toString().compare(name, Qt::CaseInsensitive) == 0;
        });
        const bool removes = change[u"remove"].toBool();
        if (same == base.end() && removes)
            throw Mistake{key + '[' + name + "].remove", "没有这个名称"};
        if (same == base.end())
            base.append(change);
        else if (removes)
            base.erase(same);
        else
            *same = merged(same->toObject(), change.toObject());
    }
    return base;
}

// Objects merge field by field at any depth. Other values replace the old one whole, so a new
// "groups" array drops all the base's groups, while "columns" and "objects" merge by name.
QJsonObject merged(QJsonObject base, const QJsonObject &changes)
{
    for (const QString &key : changes.keys()) {
        const QJsonValue old = base.value(key);
        const QJsonValue change = changes.value(key);
        if (old.isObject() && change.isObject())
            base.insert(key, merged(old.toObject(), change.toObject()));
        else if (change.isArray() && (key == u"columns" || key == u"objects"))
            base.insert(key, mergedByName(old.toArray(), change.toArray(), key));
        else
            base.insert(key, change);
    }
    return base;
}

QJsonObject parseAt(int depth, const QByteArray &json)
{
    const encodings::Decoded text = encodings::decodeStrictly(json);
    if (!text.text)
        throw Mistake{text.failure.lineAndColumn(), text.failure.cause().mid(1)};
    const QByteArray utf8 = text.text->toUtf8();
    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(utf8, &error);
    if (!parsed.isObject()) {
        const auto line = utf8.left(error.offset).count('\n') + 1;
        throw Mistake{QString("第 %1 行").arg(line), parsed.isNull() ? error.errorString() : "应为 {...}"};
    }
    QJsonObject document = parsed.object();
    if (!document.contains(u"like"))
        return document;
    // Taken out, so that the merged object has no "like" left for read to stumble over.
    const QString name = document.take(u"like").toString();
    QFile base(resourcePath(name));
    if (base.fileName().isEmpty() || !base.open(QIODevice::ReadOnly))
        throw Mistake{"like", "没有数据对象 " + name};
    // Checked after the open, so a missing base is reported as missing even at the limit.
    if (depth == longestLikeChain)
        throw Mistake{"like", "循环引用 " + name};
    // The base resolves its own "like" first. For A like B like C, B is laid over C and then A
    // over both.
    return merged(parseAt(depth + 1, base.readAll()), document);
}

void readSource(JsonFields &fields, Definition &definition)
{
    QStringList lines;
    fields.read("select", lines);
    definition.select = lines.join(u'\n');
    // A name can occur several times in marks; arguments keeps its first place only, so a, b, a
    // becomes a, b.
    const QStringList marks = sql::toPositional(definition.select).names;
    definition.arguments = marks;
    definition.arguments.removeDuplicates();
    // A given list replaces the derived one and so sets the order of the arguments. It may name
    // extra ones, but the loop below insists on every mark of the select.
    fields.read("arguments", definition.arguments);
    for (QString &argument : definition.arguments)
        argument = argument.toLower();
    for (const QString &mark : marks) {
        if (!definition.arguments.contains(mark))
            fields.fail("arguments", "缺少 " + mark);
    }
    fields.read("table", definition.updateTable);
    fields.read("sort", definition.sort);
    fields.read("filter", definition.filter);
}

// An entry of "columns" after its data fields have been read.
struct Entry {
    // In lower case, as putInLayoutOrder lowers the names that it looks for.
    QString name;
    JsonFields fields;
};

QList<Entry> readColumns(JsonFields &fields, Definition &definition)
{
    const bool hasTable = !definition.updateTable.isEmpty();
    QList<Entry> entries;
    for (JsonFields &entry : fields.objects("columns")) {
        const QString name = entry.peek("name").toString().toLower();
        // Column numbers start at 1, and 0 means none. Only data columns are compared here; a
        // clash between computed entries shows up in Layout::add.
        if (name.isEmpty() || definition.columnNumber(name) > 0)
            entry.fail("name", "名称为空或重复 " + name);
        // An entry with an expression has no data column. It becomes a computed field in
        // Layout::addColumn.
        if (!entry.has("expression"))
            definition.columns.push_back(readColumn(entry, hasTable));
        // Copied after readColumn has taken the data fields, so that only the layout fields remain
        // for Layout.
        entries.append({name, entry});
    }
    // This also fails when there are no data columns at all.
    if (hasTable && std::ranges::none_of(definition.columns, &Column::key))
        fields.fail("table", "没有 key 列");
    return entries;
}

// Moves the named entries to the front and keeps the others in their order behind: a, b, c, d with
// order c, a gives c, a, b, d. The search starts at next, so a name given twice fails.
// definition.columns is not reordered, so column numbers and stored rows keep the order of
// "columns".
void putInLayoutOrder(JsonFields &fields, QList<Entry> &entries)
{
    QStringList order;
    fields.read("order", order);
    auto next = entries.begin();
    for (const QString &name : order) {
        const auto found = std::ranges::find(next, entries.end(), name.toLower(), &Entry::name);
        if (found == entries.end())
            fields.fail("order", "没有列 " + name);
        std::rotate(next++, found, found + 1);
    }
}

void readStoredRows(JsonFields &fields, Definition &definition)
{
    for (const QJsonValue &row : fields.array("rows")) {
        // Built before the row is added, so the third row is blamed as rows[2].
        const QString key = QString("rows[%1]").arg(definition.storedRows.size());
        const QJsonArray cells = row.toArray();
        if (!row.isArray() || cells.size() > std::ssize(definition.columns))
            fields.fail(key, "应为各列的值");
        ValueList &values = definition.storedRows.emplace_back();
        // values.size() is the index of the next cell. A short row is allowed: past its end, at
        // gives an undefined value, which columnValue has to interpret.
        for (const Column &column : definition.columns)
            values.append(columnValue(cells.at(values.size()), column, fields, key));
    }
}

void readGroups(JsonFields &fields, Definition &definition)
{
    for (JsonFields &entry : fields.objects("groups")) {
        // Heights stay unset unless given, so that Layout::finish can fit them.
        Group group{.headerHeight = unsetHeight, .trailerHeight = unsetHeight};
        entry.read("by", group.by);
        entry.read("header", group.headerHeight, 0);
        entry.read("trailer", group.trailerHeight, 0);
        entry.read("newPage", group.newPage);
        entry.finish();
        if (group.by.isEmpty())
            entry.fail("by", "缺少分组的列");
        definition.groups.push_back(group);
    }
}

void readLayout(JsonFields &fields, QList<Entry> entries, Definition &definition)
{
    putInLayoutOrder(fields, entries);
    Layout layout(fields, definition);
    // All captions must be measured before the first field is placed, since that field's x depends
    // on the widest. Entries with their own x do not count.
    for (const Entry &entry : entries) {
        const QJsonValue title = entry.fields.peek("title");
        if (!entry.fields.has("x"))
            layout.reserveCaption(title.toString(title[u"text"].toString()));
    }
    for (const Entry &entry : entries)
        layout.addColumn(entry.name, entry.fields);
    // Objects come after the columns because "under" finds only elements that have been added
    // already.
    for (const JsonFields &object : fields.objects("objects"))
        layout.addObject(object);
    layout.finish();
}

} // namespace

QString resourcePath(const QString &name)
{
    // Resource paths are case-sensitive, hence the lower case. A name with a slash is refused, so
    // it cannot lead to another folder.
    const QString path = ":/definitions/" + name.toLower() + ".json";
    return !name.contains(u'/') && QFile::exists(path) ? path : QString();
}

QJsonObject parse(const QByteArray &json)
{
    return parseAt(0, json);
}

Definition read(const QJsonObject &document)
{
    JsonFields fields(document, {});
    Definition definition;
    fields.readChoice("style", definition.style, {"grid", "tabular", "freeform", "across"});
    // A default laid down before "rowsAcross" is read, so a given number replaces it.
    if (definition.style == Definition::Style::Across)
        definition.rowsAcross = 3;
    fields.read("rowsAcross", definition.rowsAcross, 1, 100);
    fields.read("readOnly", definition.readOnly);
    readSource(fields, definition);
    const QList<Entry> entries = readColumns(fields, definition);
    readStoredRows(fields, definition);
    readGroups(fields, definition);
    readLayout(fields, entries, definition);
    definition.markMultiLineColumns();
    readPrintSettings(fields.object("print"), definition.print);
    fields.finish();
    return definition;
}

} // namespace definition_json
