/*
 * Gives a list its reactions to clicks, its register of drop-down columns and a readable name for
 * each row. Construction publishes events by name, so that they can be raised without the member
 * at hand. A click sets the current row first and is then offered to sorting and highlighting. The
 * register in st_keysearch is derived from the definition and has to be rebuilt when that changes;
 * refreshing the drop-down lists reads the definition afresh instead.
 */
#include "quillon/lists/search_list.h"

#include "context/context.h"
#include "platform/ui/events.h"
#include "platform/ui/geometry.h"

#include <algorithm>

namespace {

// Gives copies, so callers hold no pointers into the definition. A column without an object of its
// own name is left out.
QList<Element> dropDownColumns(const RowStore &list)
{
    QList<Element> found;
    for (const Column &column : list.definition().columns) {
        const Element *element = list.object(column.name);
        if (element && element->edit.kind == EditStyle::Kind::DropDown)
            found << *element;
    }
    return found;
}

} // namespace

SearchList::SearchList(QWidget *parent, RowSelection::PlainClick plainClick)
    : DataView(parent), m_selection(plainClick)
{
    units::resize(this, 2217, 908);
    setScrollBars(true, true);

    // Each name raises the member itself, held by reference, so a handler replaced later is
    // reached too. Events that take arguments are not published.
    const std::pair<const char *, Event<void()> &> commands[] = {{"ue_ddkeysrch", ue_ddkeysrch},
                                                                 {"ue_dddwrefresh", ue_dddwrefresh},
                                                                 {"ue_rowdelete", ue_rowdelete},
                                                                 {"ue_rowimport", ue_rowimport},
                                                                 {"ue_retrieve", ue_retrieve},
                                                                 {"ue_edit", ue_edit},
                                                                 {"ue_rowmodify", ue_rowmodify},
                                                                 {"ue_rowreset", ue_rowreset},
                                                                 {"ue_rowfilter", ue_rowfilter},
                                                                 {"ue_toquerymode", ue_toquerymode},
                                                                 {"ue_cleararg", ue_cleararg},
                                                                 {"ue_print", ue_print},
                                                                 {"ue_export", ue_export},
                                                                 {"ue_printpreview", ue_printpreview},
                                                                 {"ue_preprint", ue_preprint},
                                                                 {"ue_afterprint", ue_afterprint},
                                                                 {"ue_setcolorborder", ue_setcolorborder}};
    for (const auto &[name, event] : commands)
        publish(name, event);
    // These return a value, which is dropped when they are raised by name.
    publish("ue_rowappend", ue_rowappend);
    publish("ue_beforedelete", ue_beforedelete);
    publish("ue_afterdelete", ue_afterdelete);
    publish("ue_save_pre", ue_save_pre);
    publish("ue_setpk", ue_setpk);
    publish("ue_save", ue_save);
    publish("ue_beforeclose", ue_beforeclose);
}

void SearchList::publish(const char *name, std::function<void()> raise)
{
    events::add(this, name, std::move(raise));
}

void SearchList::clicked(const Hit &hit)
{
    if (hit.row > 0)
        setCurrentRow(hit.row);
    // In query mode a click still moves to the row, but neither sorts nor highlights.
    if (of_isquerymode())
        return;
    sortByClick(hit);
    highlightByClick(hit.row);
}

void SearchList::sortByClick(const Hit &hit)
{
    if (ib_sort)
        m_sort.click(*this, hit);
}

void SearchList::highlightByClick(int row)
{
    if (ib_manyrows && row > 0)
        m_selection.click(*this, row);
}

void SearchList::uf_setdddwcol()
{
    // Cleared first, or columns of the former definition would stay registered.
    st_keysearch.clear();
    for (const Element &column : dropDownColumns(*this))
        uf_setkeysrch(column.name, column.edit.displayColumn, column.edit.dataColumn);
}

void SearchList::uf_setkeysrch(const QString &as_textcol, const QString &as_srchcol,
                               const QString &as_datacol)
{
    st_keysearch.add({as_textcol, as_srchcol, as_datacol});
}

int SearchList::uf_dddwrefresh()
{
    int result = 1;
    for (const Element &column : dropDownColumns(*this)) {
        RowStore *list = column.edit.autoRetrieve ? dropDownList(column.name) : nullptr;
        if (!list)
            continue;
        list->setTransaction(&sqlca());
        // A failure does not end the loop: if the second of three lists fails, the third is still
        // retrieved and the result is -1.
        if (list->retrieve().failed())
            result = -1;
    }
    return result;
}

void SearchList::of_creat_dstore()
{
    // Needs a definition, and builds the stores once; a later call leaves them as they are.
    if (!of_isuseful() || ids_visible_attr)
        return;
    ids_visible_attr = std::make_unique<RowStore>("d_sys_dwcolvisible_attr", &sqlca());
    Definition &attributes = ids_visible_attr->modifyDefinition();
    // columnNumber() counts from 1, the columns from 0. The initial values equal the retrieval
    // arguments below, so that added rows belong to the same user and definition.
    attributes.columns.at(attributes.columnNumber("operator") - 1).initial = context().gs_userid;
    attributes.columns.at(attributes.columnNumber("dataobject") - 1).initial = definitionName();
    ids_visible_attr->retrieve({context().gs_userid, definitionName()});
    ids_prn_attr = std::make_unique<RowStore>("d_sys_prn_attr", &sqlca());
}

QString SearchList::rowNamed(int row) const
{
    constexpr int namingColumns = 4;
    std::vector<const Element *> shown;
    for (const Element &element : definition().elements) {
        // An object without width counts as hidden. One whose visibility is an expression counts
        // as shown, whatever the expression gives for this row.
        if (element.kind == Element::Kind::Column && element.band == Band::Detail && element.width > 0 &&
            (element.visible || !element.visible.expression.isEmpty()))
            shown.push_back(&element);
    }
    // Reading order, by y and then x: objects at y 10 x 500, y 10 x 20 and y 90 x 5 come out as
    // second, first, third.
    std::ranges::stable_sort(shown, {},
                             [](const Element *element) { return std::pair(element->y, element->x); });
    QStringList texts;
    for (const Element *element : shown) {
        // Empty texts take no place among the four: A1, an empty text, B2, C3 and D4 give "A1 B2
        // C3 D4".
        if (const QString text = displayText(row, element->name).simplified(); !text.isEmpty())
            texts << text;
        if (texts.size() == namingColumns)
            break;
    }
    return texts.isEmpty() ? QString("第%1行").arg(row) : texts.join(' ');
}

#include "moc_search_list.cpp"
