#include "quillon/sheets/layout/form_layout.h"

#include "platform/ui/input.h"
#include "quillon/sheets/lookup/column_tags.h"

namespace {

void setShown(RowStore &form, const QString &column, bool shown)
{
    form.modify(column).visible = shown;
    form.modify(column + "_t").visible = shown;
    // The lookup lays a name column over its code column again, wherever that is then.
    if (column_tags::hasConfiguredList(form, column))
        form.modify(column + "_mc").visible = false;
}

// Farther than any screen or sheet of paper reaches, in layout units.
constexpr qint64 farthest = 99999;

// A figure beyond what a form can show, such as a sum that went past 32 bits, counts as not stored.
Value inRange(const Value &stored, qint64 least = 0)
{
    const std::optional<qint64> figure = stored.maybeInteger();
    return figure && *figure >= least && *figure <= farthest ? stored : Value();
}

void setIfStored(int &property, const Value &stored, int offset = 0)
{
    if (!stored.isNull())
        property = stored.toInt() - offset;
}

} // namespace

bool FormLayout::store(const RowStore &form, qint64 kind) const
{
    ColumnSet stored;
    if (const WaitPointer waiting; stored.read(kind)) {
        for (int row = stored.rowCount(); row > 0; --row)
            stored.deleteRow(row);
        for (const Element &column : form.definition().elements) {
            if (column.kind != Element::Kind::Column || column.tag == "n")
                continue;
            const int row = stored.describe(form, column, missingCaption);
            stored.setItem(row, "sys_flag", column.tag == "0" || column.tag == "2" ? 1 : 0);
            stored.setItem(row, "database_flag", column_tags::hasAuxiliaryValues(form, column.name) ? 1 : 0);
            if (m_widths == Widths::AsDesigned)
                continue;
            stored.setItem(row, "col_w", column.width);
            if (const Column *data = form.column(column.name); data && column.band == Band::Detail)
                stored.setItem(row, "db_col", data->dbName);
        }
    }
    return stored.store();
}

FormLayout::Outcome FormLayout::load(RowStore &form, qint64 kind, int captionWidth, int captionGap)
{
    if (!apply(form, kind, captionWidth, captionGap))
        return Outcome::Failed;
    if (rows.rowCount() == 0) {
        store(form, kind);
        return Outcome::Stored;
    }
    return Outcome::Applied;
}

bool FormLayout::apply(RowStore &form, qint64 kind, int captionWidth, int captionGap)
{
    // What is said of the last layout is of this one, also when it places nothing.
    is_tab_col.clear();
    is_fz_column.clear();
    lastY = 0;
    bottomY.reset();
    m_lowest.reset();
    m_placed = false;
    if (!rows.read(kind))
        return false;
    if (rows.rowCount() == 0)
        return true;
    QList<Place> freePlaces;
    for (int row = 1; row <= rows.rowCount(); ++row) {
        const Place own{inRange(rows.item(row, "col_x")), inRange(rows.item(row, "col_y")),
                        inRange(rows.item(row, "col_w"), 1)};
        if (own.x == Value(0))
            continue;
        // A column without a whole place keeps the one it has, and frees none.
        const bool movesUp = !own.x.isNull() && !own.y.isNull();
        if (movesUp)
            freePlaces << own;
        if (rows.item(row, "print_flag") == Value(0))
            setShown(form, rows.text(row, "col_en"), false);
        else
            show(form, row, movesUp ? freePlaces.takeFirst() : own, captionWidth + captionGap);
    }
    if (m_placed)
        bottomY = m_lowest;
    return true;
}

void FormLayout::show(RowStore &form, int row, const Place &place, int captionOffset)
{
    const QString name = rows.text(row, "col_en");
    const bool isAuxiliary = rows.integer(row, "database_flag") == 1;
    setShown(form, name, true);

    Element &column = form.modify(name);
    setIfStored(column.x, place.x);
    setIfStored(column.y, place.y);
    if (m_widths == Widths::Stored)
        setIfStored(column.width, place.width);
    if (isAuxiliary && column_tags::isUntagged(column.tag))
        column.tag = "1";

    Element &caption = form.modify(name + "_t");
    setIfStored(caption.x, place.x, captionOffset);
    setIfStored(caption.y, place.y);
    caption.text = rows.item(row, "col_cn").maybeText().value_or(caption.text);

    setIfStored(lastY, place.y);
    // A column that keeps its designed place is shown there, and counts as low as it lies.
    m_lowest = std::max(m_lowest.value_or(column.y), column.y);
    m_placed = m_placed || !place.y.isNull();
    is_tab_col << name;
    if (isAuxiliary)
        is_fz_column << name;
}
