#include "platform/files/store_export.h"

#include "platform/core/waiting.h"
#include "platform/data/row_store.h"

namespace files {
namespace {

QString columnOf(const Element &element)
{
    return element.column.isEmpty() ? element.name : element.column;
}

bool showsItsOwnValue(const Element &element)
{
    const EditStyle &edit = element.edit;
    return !edit.password && (edit.kind == EditStyle::Kind::Edit || edit.kind == EditStyle::Kind::Mask);
}

Value shownValue(const RowStore &store, int row, const Element &element, Cells cells)
{
    if (cells == Cells::Typed && showsItsOwnValue(element)) {
        if (const Value value = store.item(row, columnOf(element)); !value.isText())
            return value;
    }
    return store.displayText(row, element.name);
}

Field shownField(const RowStore &store, const Element &element)
{
    const Element *heading = headingOf(store, element);
    const bool masked = element.edit.kind == EditStyle::Kind::Mask && element.format.isEmpty();
    return {.name = element.name,
            .title = heading ? heading->text : QString(),
            .format = masked ? element.edit.mask : element.format};
}

} // namespace

Table storedTable(const RowStore &store)
{
    Table table;
    QList<bool> secret;
    for (const Column &column : store.definition().columns) {
        const Element *element = store.object(column.name);
        table.fields << Field{column.name, column.name};
        secret << (element && element->edit.password);
    }
    for (int row = 1; row <= store.rowCount(); ++row) {
        waiting::meanwhile();
        ValueList &values = table.rows.emplace_back();
        for (int column = 1; column <= secret.size(); ++column)
            values << (secret[column - 1] ? Value() : store.item(row, column));
    }
    return table;
}

bool saveStore(const RowStore &store, const QString &path, Format format, const WriteOptions &options,
               QString *error)
{
    if (store.hasDefinition())
        return writeTable(path, storedTable(store), format, options, error);
    if (error)
        *error = "没有可导出的数据";
    return false;
}

QList<const Element *> detailElements(const RowStore &store)
{
    QList<const Element *> elements;
    for (const Element &element : store.definition().elements) {
        const bool holdsData =
            element.kind == Element::Kind::Column || element.kind == Element::Kind::Computed;
        if (holdsData && element.band == Band::Detail && element.rowOffset == 0)
            elements << &element;
    }
    return elements;
}

QList<const Element *> shownElements(const RowStore &store)
{
    QList<const Element *> elements = detailElements(store);
    elements.removeIf([](const Element *element) { return !element->visible.value; });
    const bool isForm = store.definition().style == Definition::Style::FreeForm;
    std::ranges::stable_sort(
        elements, {}, [&](const Element *element) { return std::pair(isForm ? element->y : 0, element->x); });
    return elements;
}

const Element *headingOf(const RowStore &store, const Element &element)
{
    return store.object(element.name + "_t");
}

Table shownTable(const RowStore &store, const QList<const Element *> &elements, Cells cells)
{
    Table table;
    for (const Element *element : elements)
        table.fields << shownField(store, *element);
    for (int row = 1; row <= store.rowCount(); ++row) {
        waiting::meanwhile();
        ValueList &values = table.rows.emplace_back();
        for (const Element *element : elements)
            values << shownValue(store, row, *element, cells);
    }
    return table;
}

} // namespace files
