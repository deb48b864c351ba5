#include "quillon/lists/stored_layout.h"

#include "context/context.h"
#include "platform/ui/data_view.h"
#include "platform/ui/unanswered_commit.h"

#include <algorithm>
#include <limits>

namespace {

constexpr ColorCode unprinted = colors::rgb(255, 0, 0);

const std::pair<const char *, int Element::*> geometry[] = {
    {"col_x", &Element::x}, {"col_y", &Element::y}, {"col_w", &Element::width}, {"col_h", &Element::height}};

// A figure too large for 32 bits stops at their end rather than coming back from the other.
int quotientRoundedUp(qint64 dividend, int divisor)
{
    using Int = std::numeric_limits<int>;
    return int(
        std::clamp<qint64>(dividend / divisor + (dividend % divisor > 0 ? 1 : 0), Int::min(), Int::max()));
}

// A stored unit is 1.7 layout units. Both ways round up, as the layouts in existence were made so.
int toLayoutUnits(int stored)
{
    return quotientRoundedUp(qint64(stored) * 17, 10);
}

int toStoredUnits(int units)
{
    return quotientRoundedUp(qint64(units) * 10, 17);
}

// A line has two ends in place of a position and a size, and a row cannot hold those.
bool isBox(const Element &element)
{
    return element.kind != Element::Kind::Line;
}

bool isUnprinted(const Element &element)
{
    return element.color.expression.isEmpty() && element.color.value == unprinted;
}

void applyRow(const RowStore &rows, int row, Element &element)
{
    // A field without a value leaves its property alone.
    const auto given = [&](const char *field, auto apply) {
        if (const Value value = rows.item(row, field); !value.isNull())
            apply(value);
    };
    element.visible = true;
    if (!isBox(element))
        return;
    for (const auto &entry : geometry)
        given(entry.first, [&](const Value &value) { element.*entry.second = toLayoutUnits(value.toInt()); });
    given("col_align", [&](const Value &value) {
        if (value.toInt() >= int(Alignment::Left) && value.toInt() <= int(Alignment::Center))
            element.alignment = Alignment(value.toInt());
    });
    given("col_font", [&](const Value &value) { element.font.face = value.toText(); });
    if (element.name != "upper_je") // the amount in words sizes its own font
        given("col_fontheight", [&](const Value &value) { element.font.height = value.toInt(); });
    given("col_bold", [&](const Value &value) { element.font.weight = value.toInt(); });
    given("col_ita", [&](const Value &value) { element.font.italic = value.toInt() != 0; });
    element.color = rows.item(row, "print_flag") == Value(0) ? unprinted : colors::black;
}

bool appendRow(RowStore &rows, qint64 kind, const Element &element)
{
    QList<std::pair<const char *, Value>> fields = {{"bill_xh", kind},
                                                    {"col_en", element.name},
                                                    {"col_cn", element.name},
                                                    {"col_align", int(element.alignment)},
                                                    {"col_font", element.font.face},
                                                    {"col_fontheight", element.font.height.value},
                                                    {"col_bold", element.font.weight.value},
                                                    {"col_ita", element.font.italic ? 1 : 0},
                                                    {"print_flag", isUnprinted(element) ? 0 : 1}};
    for (const auto &[field, property] : geometry)
        fields.append({field, isBox(element) ? toStoredUnits(element.*property) : 0});
    const int row = rows.insertRow();
    return std::ranges::all_of(
        fields, [&](const auto &field) { return rows.setItem(row, field.first, field.second); });
}

} // namespace

StoredLayout::Loaded StoredLayout::load(qint64 kind)
{
    const Retrieved read = ids_column ? ids_column->retrieve({kind}) : Retrieved::failure();
    if (!read.any())
        return read.none() ? Loaded::NothingStored : Loaded::Failed;
    const int count = read.count();
    is_visibleobject = storedNames();
    const RedrawLock lock(&m_view);
    for (int row = 1; row <= count; ++row)
        applyRow(*ids_column, row, m_view.modify(is_visibleobject[row - 1]));
    return Loaded::Applied;
}

bool StoredLayout::capture(qint64 kind)
{
    if (!ids_column || ids_column->retrieve({kind}).failed())
        return false;
    for (int row = ids_column->rowCount(); row > 0; --row)
        ids_column->deleteRow(row);
    m_view.modify("r_select").visible = false;

    is_visibleobject.clear();
    bool complete = true;
    for (const Element &element : m_view.definition().elements) {
        if (!element.visible && element.visible.expression.isEmpty())
            continue;
        is_visibleobject << element.name;
        complete = appendRow(*ids_column, kind, element) && complete;
    }
    const bool saved = complete && unanswered_commit::tell(ids_column->save(), sqlca(), {}, {});
    ids_column->setSort("col_y asc, col_x asc");
    return saved;
}

void StoredLayout::hideUnprinted()
{
    for (const QString &name : storedNames()) {
        Element &element = m_view.modify(name);
        if (isUnprinted(element))
            element.visible = false;
        element.border = Border::None;
        element.background = colors::transparent;
    }
}

void StoredLayout::showAll()
{
    for (const QString &name : storedNames())
        m_view.modify(name).visible = true;
}

QStringList StoredLayout::storedNames() const
{
    QStringList names;
    for (int row = 1; ids_column && row <= ids_column->rowCount(); ++row)
        names << ids_column->text(row, "col_en");
    return names;
}
