/*
 * Builds the elements and band heights of the definition that it holds by reference. The
 * constructor reads fonts, defaults and bands; reserveCaption must then see all captions before
 * addColumn places fields one after another, and finish fits the bands once every element is
 * there. A free form stacks its fields downwards with captions on their left, while the other
 * styles run from left to right with titles in the header. An element starts from computed
 * defaults, then takes shared defaults and its own fields, and enters the list through add, which
 * checks it. The running position carries over between columns, so the order of calls decides the
 * places.
 */
#include "platform/data/definition_layout.h"

#include "platform/core/encodings.h"
#include "platform/data/definition_fields.h"

#include <algorithm>

namespace definition_json {
namespace {

using Kind = Element::Kind;

constexpr int rowHeight = 96;
constexpr int titleHeight = 104;
constexpr int fieldHeight = 88;
constexpr int formSpacing = 24;
constexpr int captionGap = 14;
// Tab orders run 10, 20, 30, which leaves numbers free between two fields.
constexpr int tabStep = 10;
constexpr ColorCode headerTint = colors::rgb(234, 240, 248);

// Estimated, because this layer has no fonts: half a Chinese character takes a little over 3 units a point.
int widthOf(const QString &text, const FontSpec &font)
{
    // A negative height is a size in points; others are scaled by 3/16, so 96 counts as 18 points.
    const qint64 points = font.height.value < 0 ? -font.height.value : font.height.value * 3 / 16;
    // Eight bytes at 10 points give 800 / 3 = 266, plus 28, so 294. The sum is made in 64 bits and
    // capped before it is narrowed to int.
    return int(std::min<qint64>(encodings::byteLength(text) * points * 10 / 3 + 28, JsonFields::largest));
}

// A decimal of size 2 gets "#,##0.00", one of size 0 gets "#,##0". A date-time shows only its date
// by default.
QString defaultFormat(const Column &column)
{
    switch (column.type) {
    case ColumnType::Decimal:
        return column.size > 0 ? "#,##0." + QString(column.size, u'0') : "#,##0";
    case ColumnType::Date:
    case ColumnType::DateTime:
        return "yyyy-mm-dd";
    case ColumnType::Time:
        return "hh:mm:ss";
    default:
        return {};
    }
}

bool showsNumber(const Column *column, const JsonFields &entry)
{
    // A computed field has no column type, so its format decides: "0.00" holds a digit place,
    // "yyyy-mm-dd" does not.
    if (!column) {
        const QString format = entry.peek("format").toString();
        return format.contains(u'0') || format.contains(u'#');
    }
    // Relies on the order of ColumnType: whatever stands between Long and Decimal is treated as a
    // number.
    const bool numeric = column->type >= ColumnType::Long && column->type <= ColumnType::Decimal;
    // With these edit styles the user sees a text instead of the number, so it is not aligned as
    // one.
    return numeric && !entry.has("codes") && !entry.has("dropDown") && !entry.has("radio");
}

Kind kindOf(JsonFields &fields)
{
    // The first field present decides, so "column" beats "expression". An explicit "kind"
    // overrides the guess.
    Kind kind = fields.has("column")       ? Kind::Column
                : fields.has("picture")    ? Kind::Picture
                : fields.has("expression") ? Kind::Computed
                                           : Kind::Text;
    fields.readChoice("kind", kind, {"column", "text", "computed", "line", "rectangle", "picture", "button"});
    return kind;
}

// A bare text stands for an object that has this one field.
JsonFields expanded(const QJsonValue &json, const QString &key, const QString &path)
{
    return {json.isString() ? QJsonObject{{key, json}} : json, path};
}

template <class Color>
void readBand(JsonFields &fields, const QString &key, int &height, Color &color)
{
    // Stays unset if no height is given, which tells finish to fit the band. The band may be a
    // bare height or an object with height and color.
    height = unsetHeight;
    if (!fields.peek(key).isObject())
        return fields.read(key, height, 0);
    JsonFields band = fields.object(key);
    band.read("height", height, 0);
    readColor(band, "color", color);
    band.finish();
}

} // namespace

Layout::Layout(JsonFields &fields, Definition &definition)
    : m_definition(definition), m_columnDefaults(fields.object("columnDefaults")),
      m_titleDefaults(fields.object("titleDefaults")), m_editable(!definition.updateTable.isEmpty())
{
    readFont(fields.object("font"), m_font);
    // Editable by default when there is an update table. This and titleY must be read before
    // readBands, which picks default colors by them.
    fields.read("editable", m_editable);
    fields.read("titleY", m_titleY, 0);
    readBands(fields);
}

void Layout::readBands(JsonFields &fields)
{
    Definition &d = m_definition;
    if (isForm() && m_editable)
        d.background = colors::buttonFace;
    // The tint applies only when titles begin at the top of the header. The fields read below can
    // still replace it.
    if (!isForm() && m_titleY == 0)
        d.headerColor = headerTint;
    readColor(fields, "background", d.background);
    readColor(fields, "gridLineColor", d.gridLineColor);
    readBand(fields, "header", d.headerHeight, d.headerColor);
    readBand(fields, "detail", d.detailHeight, d.detailColor);
    readBand(fields, "summary", d.summaryHeight, d.summaryColor);
    readBand(fields, "footer", d.footerHeight, d.footerColor);
}

void Layout::reserveCaption(const QString &text)
{
    // Measured in the layout's font, even if the title later gets one of its own.
    m_captionRoom = std::max(m_captionRoom, widthOf(text, m_font) + captionGap);
}

Element Layout::plainElement(Kind kind) const
{
    Element element;
    element.kind = kind;
    element.font = m_font;
    // A line keeps its default height; fitBand takes its y2 into account as well.
    if (kind != Kind::Line)
        element.height = isForm() ? fieldHeight : rowHeight;
    return element;
}

// The object that shows a column, or without one a computed field, before the entry's own fields apply.
Element Layout::fieldFor(const Column *column, const JsonFields &entry) const
{
    Element field = plainElement(column ? Kind::Column : Kind::Computed);
    // "checkBox" may be true or an object with details; both count. A check box outranks the
    // number test, so a ticked Long column is not set to the right.
    const bool ticked = entry.peek("checkBox").isObject() || entry.peek("checkBox").toBool();
    if (ticked)
        field.alignment = isForm() ? Alignment::Left : Alignment::Center;
    else if (showsNumber(column, entry))
        field.alignment = Alignment::Right;
    // Entry fields of a form look like sunken white boxes; check boxes and radio buttons are left
    // plain.
    if (isForm() && !ticked && !entry.has("radio")) {
        field.border = Border::Lowered;
        field.background = colors::white;
    }
    if (column) {
        // Except for a Char column, the input mask also serves as the display format.
        field.format = entry.has("mask") && column->type != ColumnType::Char ? entry.peek("mask").toString()
                                                                             : defaultFormat(*column);
        // Only a Char column's size is a text length; for a decimal it is the number of decimals.
        field.edit.limit = column->type == ColumnType::Char ? column->size : 0;
    }
    return field;
}

void Layout::place(Element &field, const JsonFields &entry) const
{
    if (!isForm()) {
        // Starts at the right edge of the previous field: after x 100 and width 300 comes x 400.
        // The empty rectangle at the start has width 0, so the first field is at 0.
        field.x = m_previous.x() + m_previous.width();
        field.y = m_previous.y();
        // An unset height is -1 and fails this test like 0 does, which leaves the default row
        // height.
        if (m_definition.detailHeight > 0)
            field.height = m_definition.detailHeight;
        return;
    }
    // Later fields line up with the first one, wherever its own "x" put it.
    field.x = m_firstX.value_or(formSpacing + m_captionRoom);
    // A field stays on the line only if its given x lies to the right of the previous field.
    // Otherwise it goes 24 below the line: a first field at y 24 with height 88 ends at 112, and
    // the next is at 136.
    const bool sameLine = m_firstX && entry.has("x") && entry.peek("x").toInt() > m_previous.x();
    field.y = sameLine ? m_previous.y() : m_lineBottom + formSpacing;
}

void Layout::advancePast(const Element &field)
{
    // A grid closes up by itself, and keeps the place for when the column is shown.
    if (!field.visible.value && m_definition.style != Definition::Style::Grid)
        return;
    const int bottom = field.y + field.height;
    // On the same line the tallest field so far sets the bottom; a new y starts afresh. The
    // comparison needs the old m_previous, so that is replaced afterwards.
    m_lineBottom = field.y == m_previous.y() ? std::max(m_lineBottom, bottom) : bottom;
    m_previous = {field.x, field.y, field.width, field.height};
    m_firstX = m_firstX.value_or(field.x);
}

void Layout::addColumn(const QString &name, JsonFields entry)
{
    const int number = m_definition.columnNumber(name);
    // The number is valid here because readColumns has stored a column for each entry without an
    // expression.
    const Column *column = entry.has("expression") ? nullptr : &m_definition.columns[number - 1];
    // Without a width the column is data only and gets no element, so no layout fields may be left
    // over. A computed entry without a width goes on and becomes a hidden element.
    if (!entry.has("width") && column)
        return entry.finish("未知的字段，或该列缺少 width");

    Element field = fieldFor(column, entry);
    field.name = name;
    field.visible = entry.has("width");
    if (m_editable && column && !column->identity)
        field.tabOrder = m_lastTab += tabStep;
    place(field, entry);
    // Title and total become elements of their own. They are taken out here because readElement
    // reads everything that is left in the entry.
    const bool titled = entry.has("title");
    const bool totalled = entry.has("total");
    const QJsonValue title = entry.take("title");
    const QJsonValue total = entry.take("total");
    // Read after place, so a given position wins over the computed one, and the entry wins over
    // the column defaults.
    readElement(m_columnDefaults, field);
    readElement(entry, field);
    // Must follow the reads, which can still change position, size and visibility.
    advancePast(field);

    if (titled)
        addTitle(field, expanded(title, "text", entry.pathOf("title")));
    add(field, entry);
    if (!totalled)
        return;
    int count = 0;
    for (const QJsonValue &item : total.isArray() ? total.toArray() : QJsonArray{total})
        addTotal(field, expanded(item, "band", entry.pathOf("total")), ++count);
}

void Layout::addTitle(const Element &field, JsonFields fields)
{
    Element title = plainElement(Kind::Text);
    title.name = field.name + "_t";
    if (m_definition.style != Definition::Style::Grid)
        title.visible = field.visible.value;
    if (isForm()) {
        title.band = field.band;
        title.group = field.group;
        title.y = field.y;
        // Beside a tall field the caption is at most one row high, level with the field's top.
        title.height = std::min(field.height, rowHeight);
        title.alignment = Alignment::Right;
    } else {
        title.band = Band::Header;
        title.x = field.x;
        title.y = m_titleY;
        title.width = field.width;
        // With a header of 200 and titleY 60, the title fills the remaining 140. An unset or too
        // small header gives the standard height.
        title.height =
            m_definition.headerHeight > m_titleY ? m_definition.headerHeight - m_titleY : titleHeight;
        title.alignment = Alignment::Center;
    }
    readElement(m_titleDefaults, title);
    readElement(fields, title);
    if (isForm()) {
        // Done after the title's fields are read, because its text, font, x and width matter. With
        // the field at 200, right is 186: a caption 120 wide starts at 66, and one of 250 is cut
        // to 186 and starts at 0. A caption with its own x stays there and, lacking a width,
        // stretches to the gap.
        const int right = std::max(field.x - captionGap, 0);
        if (title.width == 0)
            title.width = fields.has("x") ? std::max(right - title.x, 0) : widthOf(title.text, title.font);
        if (!fields.has("x")) {
            title.width = std::min(title.width, right);
            title.x = right - title.width;
        }
    }
    add(title, fields);
}

void Layout::addTotal(const Element &field, JsonFields fields, int number)
{
    Element total = plainElement(fields.has("text") ? Kind::Text : Kind::Computed);
    // Read before the lines below, so that the field's place, format and alignment override the
    // defaults; the total's own fields come last.
    readElement(m_columnDefaults, total);
    total.name = field.name + "_sum" + (number > 1 ? QString::number(number) : QString());
    total.band = Band::Summary;
    total.x = field.x;
    total.width = field.width;
    total.format = field.format;
    total.alignment = field.alignment;
    total.tabOrder = 0;
    if (m_definition.style != Definition::Style::Grid)
        total.visible = field.visible.value;
    readElement(fields, total);
    // Needs the band that was just read: a total of amount in group 2 becomes "sum(amount for
    // group 2)", elsewhere "sum(amount for all)".
    if (total.kind == Kind::Computed && total.expression.isEmpty()) {
        const QString range = total.group > 0 ? QString("group %1").arg(total.group) : "all";
        total.expression = QString("sum(%1 for %2)").arg(field.name, range);
    }
    add(total, fields);
}

void Layout::addObject(JsonFields fields)
{
    const Kind kind = kindOf(fields);
    Element element = plainElement(kind);
    if (kind == Kind::Column) {
        // Without "column", the object's own name serves as the column name.
        QString name = fields.peek("name").toString();
        fields.readName("column", name);
        const int number = m_definition.columnNumber(name);
        if (number == 0)
            fields.fail("column", "没有列 " + name);
        element = fieldFor(&m_definition.columns[number - 1], fields);
        element.column = name;
    } else if (kind == Kind::Button) {
        element.alignment = Alignment::Center;
    } else if (kind == Kind::Computed && showsNumber(nullptr, fields)) {
        element.alignment = Alignment::Right;
    }
    // Taken before readElement, so the object's own x or width still wins. The pointer is used up
    // before add, which may move the elements.
    if (fields.has("under")) {
        const Element *above = m_definition.element(fields.take("under").toString());
        if (!above)
            fields.fail("under", "没有这个对象");
        element.x = above->x;
        element.width = above->width;
    }
    element.name = QString("obj_%1").arg(m_definition.elements.size() + 1);
    readElement(fields, element);
    // An empty column means that the element shows the column it is named after, which is the form
    // add expects for such a name.
    if (element.column == element.name)
        element.column.clear();
    // A width given as 0 is respected; only a missing one is estimated.
    if (element.width == 0 && !element.text.isEmpty() && !fields.has("width"))
        element.width = widthOf(element.text, element.font);
    add(element, fields);
}

void Layout::add(Element element, const JsonFields &origin)
{
    // A column's name is reserved for the element that shows it directly. A text named like a
    // column fails, and so does a second view of the column unless it has another name.
    const bool isColumnName = m_definition.columnNumber(element.name) > 0;
    const bool showsOwnColumn = element.kind == Kind::Column && element.column.isEmpty();
    if (element.name.isEmpty() || m_definition.element(element.name) || isColumnName != showsOwnColumn)
        origin.fail("name", "名称为空或重复 " + element.name);
    if (element.group > std::ssize(m_definition.groups))
        origin.fail("band", "没有这个分组");
    if (element.kind == Kind::Computed && element.expression.isEmpty())
        origin.fail("expression", "缺少表达式");
    m_definition.elements.push_back(std::move(element));
}

void Layout::fitBand(int &height, Band band, int group) const
{
    if (height != unsetHeight)
        return;
    height = 0;
    for (const Element &element : m_definition.elements) {
        // Hidden elements take up no room. A line may reach lower with y2 than with y plus height.
        if (element.band == band && element.group == group && element.visible.value)
            height = std::max({height, element.y + element.height, element.y2});
    }
    // A form keeps 24 free below its last field, so a bottom at 112 gives 136. In other styles an
    // empty detail band gets one row, while other empty bands close to 0.
    if (band == Band::Detail && isForm())
        height += formSpacing;
    else if (band == Band::Detail && height == 0)
        height = rowHeight;
}

void Layout::finish()
{
    Definition &d = m_definition;
    // Rectangles move to the front, and both parts keep their order.
    std::ranges::stable_partition(d.elements, [](const Element &e) { return e.kind == Kind::Rectangle; });
    fitBand(d.headerHeight, Band::Header);
    fitBand(d.detailHeight, Band::Detail);
    fitBand(d.summaryHeight, Band::Summary);
    fitBand(d.footerHeight, Band::Footer);
    int number = 0;
    for (Group &group : d.groups) {
        // Groups count from 1, since 0 means no group. The header's call advances the number and
        // the trailer's call reuses it.
        fitBand(group.headerHeight, Band::GroupHeader, ++number);
        fitBand(group.trailerHeight, Band::GroupTrailer, number);
    }
}

} // namespace definition_json
