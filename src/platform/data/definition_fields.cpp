/*
 * Reads the parts of a JSON definition, such as columns, elements, fonts and print settings, into
 * their structs. Each target holds its default before its key is read, and a key that is absent
 * leaves it alone; several defaults come from a key read just before, so the order of the reads
 * matters. A bad value ends in JsonFields::fail(), which does not return, so the code after a
 * check relies on what was checked. Objects with a reader of their own close with finish(), once
 * all their keys have been asked for.
 */
#include "platform/data/definition_fields.h"

#include <QRegularExpression>

#include <limits>
#include <stdexcept>

namespace definition_json {
namespace {

// columnFor() in definition.cpp cuts described columns to these same limits; if they were lower
// here, a definition made from a SELECT could be refused.
constexpr int mostFractionDigits = 30;
constexpr int mostDigits = 65; // of a decimal in the database

template <class T>
void readPerRow(JsonFields &fields, const QString &key, PerRow<T> &property)
{
    // A string is taken as an expression, and the fixed value stays beside it as the fallback.
    // This suits only properties whose fixed value is not itself a string.
    if (fields.peek(key).isString()) {
        fields.read(key, property.expression);
    } else if (fields.has(key)) {
        fields.read(key, property.value);
        // An expression that the property already had would otherwise still stand beside the new
        // fixed value.
        property.expression.clear();
    }
}

std::optional<ColorCode> fixedColor(const QJsonValue &json)
{
    static const QHash<QString, std::optional<ColorCode>> named{{"transparent", colors::transparent},
                                                                {"window", colors::window},
                                                                {"windowText", colors::windowText},
                                                                {"buttonFace", colors::buttonFace}};
    static const QRegularExpression hex("^#[[:xdigit:]]{6}$");
    // Anything but a whole number gives -1 and falls through to the readings as text.
    const qint64 code = json.toInteger(-1);
    if (code >= 0 && code <= std::numeric_limits<ColorCode>::max())
        return ColorCode(code);
    const QString text = json.toString();
    // The table holds optionals so that an unknown name gives nothing; with plain codes it would
    // give 0, which is a code like any other.
    return hex.match(text).hasMatch() ? colors::fromColor(QColor(text)) : named.value(text);
}

void readType(JsonFields &fields, Column &column)
{
    // In the order of ColumnType, as the index found here is cast to it.
    static const QStringList types{"char", "long", "number", "decimal", "date", "time", "datetime"};
    // At most nine digits a number, which an int can hold.
    static const QRegularExpression form(R"(^([a-z]+)(?:\((\d{1,9})(?:, ?(\d{1,9}))?\))?$)");
    QString text = "char";
    fields.readName("type", text);
    const auto match = form.match(text);
    const auto index = types.indexOf(match.captured(1));
    const bool sized = match.capturedLength(2) > 0;
    const bool scaled = match.capturedLength(3) > 0; // decimal(precision,scale), as a table declares it
    // An unknown type has the index -1. It passes as 0 here only to keep the cast within the enum,
    // and is refused below.
    column.type = ColumnType(std::max<qsizetype>(index, 0));
    // The last number is the size: "decimal(15,4)" gives size 4 and precision 15, "decimal(2)"
    // gives size 2 and precision 0, and "char(20)" gives size 20.
    column.size = match.captured(scaled ? 3 : 2).toInt();
    column.precision = scaled ? match.captured(2).toInt() : 0;
    // A decimal must state its places, and its digits, when given, must be at least as many:
    // "decimal(4,6)" is refused, as 4 is less than 6. Of the other types only char takes a number,
    // and just one.
    const bool sizeFits = column.type == ColumnType::Decimal
                              ? sized && column.size <= mostFractionDigits &&
                                    (!scaled || (column.precision >= std::max(column.size, 1) &&
                                                 column.precision <= mostDigits))
                              : !scaled && (!sized || column.type == ColumnType::Char);
    if (index < 0 || !sizeFits)
        fields.fail("type", "未知的类型 " + text);
}

void readBand(JsonFields &fields, Element &element)
{
    static const QHash<QString, Band> bands{{"header", Band::Header},        {"header.", Band::GroupHeader},
                                            {"detail", Band::Detail},        {"trailer.", Band::GroupTrailer},
                                            {"summary", Band::Summary},      {"footer", Band::Footer},
                                            {"foreground", Band::Foreground}};
    // The (?|...) numbers the groups of both alternatives alike, so group 1 is the band in either
    // form. "header.2" gives "header." and 2, while plain "header" leaves group 2 empty, which
    // reads as 0. Groups run from 1 to 99.
    static const QRegularExpression form(R"(^(?|([a-z]+)|([a-z]+\.)([1-9]\d?))$)");
    if (!fields.has("band"))
        return;
    QString text;
    fields.readName("band", text);
    const auto match = form.match(text);
    // Also catches a text that does not fit the form, whose capture is empty, and one such as
    // "detail.1", which fits it but names a band without groups.
    if (!bands.contains(match.captured(1)))
        fields.fail("band", "未知的区域 " + text);
    element.band = bands[match.captured(1)];
    element.group = match.captured(2).toInt();
}

// Data values of code tables and check boxes may be written as numbers.
QString codeText(const QJsonValue &json, const JsonFields &fields, const QString &key)
{
    if (!json.isString() && !json.isDouble())
        fields.fail(key, "应为文字或数字");
    return json.toVariant().toString();
}

void readCodes(JsonFields &fields, const QString &key, EditStyle &edit)
{
    edit.codes.clear();
    for (const QJsonValue &entry : fields.array(key)) {
        // A single value stands for both: "A" is shown as A and stored as A.
        const QJsonArray pair = entry.isArray() ? entry.toArray() : QJsonArray{entry, entry};
        if (pair.size() != 2)
            fields.fail(key, "应为 [显示值, 数据值]");
        edit.codes.append({codeText(pair[0], fields, key), codeText(pair[1], fields, key)});
    }
}

void readMask(JsonFields &fields, const QString &key, EditStyle &edit)
{
    fields.read(key, edit.mask);
}

void readCheckBox(JsonFields &fields, const QString &key, EditStyle &edit)
{
    // Plain true keeps the kind that readEditStyle() has just set, with the on and off values as
    // they are; false turns the element back into an ordinary edit.
    if (fields.peek(key).isBool()) {
        if (!fields.take(key).toBool())
            edit.kind = EditStyle::Kind::Edit;
        return;
    }
    JsonFields box = fields.object(key);
    box.read("label", edit.label);
    for (const auto &[state, target] : {std::pair("on", &edit.on), std::pair("off", &edit.off)}) {
        if (box.has(state))
            *target = codeText(box.take(state), box, state);
    }
    box.finish();
}

void readDropDown(JsonFields &fields, const QString &key, EditStyle &edit)
{
    JsonFields list = fields.object(key);
    list.read("list", edit.list);
    list.readName("display", edit.displayColumn);
    // The displayed column is also the data column unless "data" names another, so this has to
    // stand between the two reads.
    edit.dataColumn = edit.displayColumn;
    list.readName("data", edit.dataColumn);
    list.read("autoRetrieve", edit.autoRetrieve);
    list.read("widthPercent", edit.listWidthPercent, 1, 1000);
    list.read("lines", edit.listLines, 1, 100);
    list.finish();
    if (edit.list.isEmpty() || edit.displayColumn.isEmpty())
        fields.fail(key, "缺少 list 或 display");
}

void readEditStyle(JsonFields &fields, EditStyle &edit)
{
    using Kind = EditStyle::Kind;
    static constexpr struct {
        const char *key;
        Kind kind;
        void (*read)(JsonFields &, const QString &, EditStyle &);
    } styles[] = {{"mask", Kind::Mask, readMask},
                  {"checkBox", Kind::CheckBox, readCheckBox},
                  {"radio", Kind::RadioButtons, readCodes},
                  {"codes", Kind::CodeList, readCodes},
                  {"dropDown", Kind::DropDown, readDropDown}};
    for (const auto &style : styles) {
        if (!fields.has(style.key))
            continue;
        // Refuses a second style beside the first, such as "mask" with "codes", but lets a style
        // be read over an edit that already has that kind. As "checkBox" comes before "radio",
        // "codes" and "dropDown" in the table, a false there makes room for one of them.
        if (edit.kind != Kind::Edit && edit.kind != style.kind)
            fields.fail(style.key, "只能有一种编辑风格");
        edit.kind = style.kind;
        // A limit that the edit brought along does not carry over to the style. One given in the
        // same JSON object does, because "limit" is read after this loop.
        edit.limit = 0;
        style.read(fields, style.key, edit);
    }
    fields.read("limit", edit.limit, 0, std::numeric_limits<int>::max());
    fields.read("password", edit.password);
    fields.read("multiLine", edit.multiLine);
    fields.read("displayOnly", edit.displayOnly);
    fields.read("emptyIsNull", edit.emptyIsNull);
    fields.read("allowEdit", edit.allowEdit);
    fields.read("alwaysShowArrow", edit.alwaysShowArrow);
}

void readGeometry(JsonFields &fields, Element &element)
{
    readBand(fields, element);
    fields.read("x", element.x);
    fields.read("y", element.y);
    fields.read("width", element.width, 0);
    fields.read("height", element.height, 0);
    // The caller must have set the kind by now, as it decides whether the end point and the pen
    // are read.
    if (element.kind != Element::Kind::Line)
        return;
    // Without an end of its own a line runs level over its width: x 100, y 20 and width 400 end at
    // (500, 20). Hence x, y and width are read first.
    element.x2 = element.x + element.width;
    element.y2 = element.y;
    fields.read("x2", element.x2);
    fields.read("y2", element.y2);
    fields.read("penWidth", element.penWidth);
}

void readAppearance(JsonFields &fields, Element &element)
{
    readPerRow(fields, "visible", element.visible);
    readColor(fields, "color", element.color);
    readColor(fields, "background", element.background);
    readFont(fields.object("font"), element.font);
    // The words here and for the alignment stand in the order of their enums.
    fields.readChoice("border", element.border, {"none", "box", "underline", "lowered", "raised"});
    fields.readChoice("align", element.alignment, {"left", "right", "center"});
    fields.read("format", element.format);
    fields.read("hand", element.handPointer);
    fields.read("everySheet", element.everySheet);
    fields.read("tip", element.tip);
    fields.read("link", element.link);
    fields.read("linkTarget", element.linkTarget);
}

} // namespace

void readColor(JsonFields &fields, const QString &key, ColorCode &color)
{
    if (!fields.has(key))
        return;
    const auto code = fixedColor(fields.take(key));
    if (!code)
        fields.fail(key, "无效的颜色");
    color = *code;
}

void readColor(JsonFields &fields, const QString &key, PerRow<ColorCode> &color)
{
    const QJsonValue json = fields.peek(key);
    // A string is an expression unless it names a colour or starts with "#". So a malformed "#12"
    // is refused as a colour instead of passing for an expression.
    if (json.isString() && !json.toString().startsWith(u'#') && !fixedColor(json)) {
        fields.read(key, color.expression);
    } else if (fields.has(key)) {
        readColor(fields, key, color.value);
        color.expression.clear();
    }
}

void readFont(JsonFields fields, FontSpec &font)
{
    fields.read("face", font.face);
    int points = 0;
    fields.read("size", points, 1, 999);
    // Points are kept as a negative height, so a size of 12 becomes -12. The assignment replaces
    // the whole property, with any expression it had. "height" is read after it and wins when both
    // are given.
    if (points > 0)
        font.height = -points;
    readPerRow(fields, "height", font.height);
    readPerRow(fields, "weight", font.weight);
    fields.read("italic", font.italic);
    fields.read("underline", font.underline);
    fields.finish();
}

// The column's type and size must have been read before. An absent or null value gives an empty
// Value, whatever the type.
Value columnValue(const QJsonValue &json, const Column &column, const JsonFields &fields, const QString &key)
{
    if (json.isNull() || json.isUndefined())
        return {};
    // By way of text, so that 5 and "5" in the JSON give the same value.
    const auto value = Value(codeText(json, fields, key)).convertedTo(column.valueType());
    if (!value)
        fields.fail(key, "不是 " + column.typeName() + " 类型的值");
    const Decimal *number = value->getIf<Decimal>();
    try {
        // A decimal is kept to the column's places, 12.346 as 12.35 with a size of 2. The rounding
        // can overflow, which is reported against the key like any other bad value.
        return number ? Value(number->rounded(column.size)) : *value;
    } catch (const std::overflow_error &) {
        fields.fail(key, "超出范围");
    }
}

Column readColumn(JsonFields &fields, bool hasUpdateTable)
{
    Column column;
    fields.readName("name", column.name);
    // Before "initial", whose reading depends on the type.
    readType(fields, column);
    column.dbName = column.name;
    fields.read("dbName", column.dbName);
    const QJsonValue initial = fields.take("initial");
    const bool holdsDates = column.type == ColumnType::Date || column.type == ColumnType::DateTime;
    // The word "today" is special only for a date or a datetime. In any other column it goes to
    // columnValue() like any value, so a char column starts with the word itself.
    column.initialToday = holdsDates && initial == "today";
    if (!column.initialToday)
        column.initial = columnValue(initial, column, fields, "initial");
    fields.read("key", column.key);
    fields.read("identity", column.identity);
    fields.read("identifying", column.identifying);
    // Columns can be written by default when the definition names a table to update; "updatable"
    // decides for the single column, either way.
    column.updatable = hasUpdateTable;
    fields.read("updatable", column.updatable);
    fields.read("validation", column.validation);
    fields.read("validationMessage", column.validationMessage);
    fields.read("codec", column.codec);
    fields.read("keepsLines", column.keepsLines);
    return column;
}

// What the element already holds serves as its defaults, and its kind has to be set beforehand, as
// readGeometry() goes by it.
void readElement(JsonFields fields, Element &element)
{
    fields.readName("name", element.name);
    fields.read("tag", element.tag);
    readGeometry(fields, element);
    readAppearance(fields, element);
    fields.read("text", element.text);
    fields.read("expression", element.expression);
    fields.read("picture", element.picture);
    fields.read("rowOffset", element.rowOffset, 0);
    fields.read("tab", element.tabOrder, 0);
    readPerRow(fields, "protect", element.protect);
    readEditStyle(fields, element.edit);
    fields.finish();
}

// The page range and the choice of even or odd pages are not read from the JSON and stay as they
// are in the settings passed in.
void readPrintSettings(JsonFields fields, PrintSettings &print)
{
    fields.read("documentName", print.documentName);
    fields.read("printer", print.printer);
    fields.read("paperSize", print.paperSize, 0);
    fields.read("customWidth", print.customWidth);
    fields.read("customLength", print.customLength);
    // In the order of the enum, whose values are stored as 0, 1 and 2.
    fields.readChoice("orientation", print.orientation, {"default", "landscape", "portrait"});
    fields.read("marginLeft", print.marginLeft, 0);
    fields.read("marginRight", print.marginRight, 0);
    fields.read("marginTop", print.marginTop, 0);
    fields.read("marginBottom", print.marginBottom, 0);
    fields.read("zoom", print.zoom, 1, 1000);
    fields.read("rowsPerPage", print.rowsPerPage, 0);
    fields.read("copies", print.copies, 1);
    fields.read("collate", print.collate);
    fields.finish();
}

} // namespace definition_json
