/*
 * Translates between stored values and the texts shown for them, from an element's fixed codes or
 * from the rows of a drop-down list. Each drop-down column has its own store, which listOf creates
 * on first use and replaces when the list's definition changes. autoRetrieve fills the empty
 * stores and marks them, and retrieveAgain repeats just those. Revision numbers keep both the
 * automatic retrieval and the lookup table from being redone without a change.
 */
#include "platform/data/drop_down_lists.h"

#include "platform/data/store_state.h"

namespace {

// A list may have drop-down columns itself, even of its own definition.
constexpr int deepestAutoRetrieve = 1;

// The same for 1, 1.0 and "1".
QString lookupKey(const Value &value)
{
    return value.type() == Value::Type::Decimal ? value.toDecimal().normalized().toString() : value.toText();
}

std::optional<Value> codeDisplay(const EditStyle &style, const Value &value)
{
    for (const EditStyle::Code &code : style.codes) {
        // The code is converted to the value's type, so code "1" matches the number 1. A code that
        // cannot be converted becomes an empty Value, and display has already turned nulls away.
        // The first match wins.
        if (Value(code.data).convertedTo(value.type()).value_or(Value()) == value)
            return code.display;
    }
    return std::nullopt;
}

} // namespace

RowStore *DropDownLists::find(const Element &element)
{
    const List *list = listOf(element);
    return list ? list->store.get() : nullptr;
}

std::optional<Value> DropDownLists::display(const Element &element, const Value &value)
{
    const EditStyle &style = element.edit;
    if (value.isNull())
        return std::nullopt;
    if (style.kind == EditStyle::Kind::CodeList || style.kind == EditStyle::Kind::RadioButtons)
        return codeDisplay(style, value);
    // When both columns are the same there is nothing to translate, so no store is created for it.
    List *list = style.displayColumn == style.dataColumn ? nullptr : listOf(element);
    if (!list)
        return std::nullopt;
    const QHash<QString, Value> &known = displays(*list, style);
    const auto entry = known.find(lookupKey(value));
    return entry == known.end() ? std::nullopt : std::optional(*entry);
}

QHash<QString, QList<Value>> DropDownLists::valuesByShownText(const Element &element)
{
    const EditStyle &style = element.edit;
    QHash<QString, QList<Value>> values;
    const auto add = [&](const QString &shown, const Value &value) {
        // Creates the entry even for a null value, so a text that stands only for null maps to an
        // empty list. Several values can share one text: 1 and 2 both shown as "Open" give two
        // values.
        QList<Value> &those = values[shown];
        if (!value.isNull() && !those.contains(value))
            those << value;
    };
    if (style.kind == EditStyle::Kind::CodeList || style.kind == EditStyle::Kind::RadioButtons) {
        for (const EditStyle::Code &code : style.codes)
            add(code.display, code.data);
        return values;
    }
    List *list = style.displayColumn == style.dataColumn ? nullptr : listOf(element);
    if (!list)
        return values;
    const StoreState &source = *list->store->d;
    const int data = source.definition.columnNumber(style.dataColumn);
    const int display = source.definition.columnNumber(style.displayColumn);
    if (!data || !display)
        return values;
    // Column numbers start at 1 but value counts columns from 0.
    for (const auto slot : source.rows().live())
        add(source.rows().value(slot, display - 1).toText(), source.rows().value(slot, data - 1));
    return values;
}

void DropDownLists::autoRetrieve()
{
    // The revision is exchanged last, so a call without a transaction does not use up the attempt.
    // The depth test ends the chain for a list that contains itself.
    if (!m_owner.db || m_depth > deepestAutoRetrieve ||
        std::exchange(m_retrievedRevision, m_owner.layoutRevision) == m_owner.layoutRevision)
        return;
    // Collected first and retrieved afterwards, through weak pointers, so that a list that
    // disappears during an earlier retrieval is skipped.
    std::vector<std::weak_ptr<RowStore>> waiting;
    for (const Element &element : m_owner.definition.elements) {
        List *list = element.edit.autoRetrieve ? listOf(element) : nullptr;
        // The mark is set even if the list already has rows, so emptying it later does not trigger
        // a retrieval.
        if (list && !std::exchange(list->autoRetrieved, true) && list->store->d->rows().live().empty()) {
            list->readHere = true;
            waiting.push_back(list->store);
        }
    }
    retrieveEach(waiting);
}

void DropDownLists::retrieveAgain()
{
    std::vector<std::weak_ptr<RowStore>> lists;
    for (const auto &[name, list] : m_lists) {
        if (list.readHere)
            lists.push_back(list.store);
    }
    retrieveEach(lists);
}

void DropDownLists::retrieveEach(const std::vector<std::weak_ptr<RowStore>> &lists)
{
    for (const std::weak_ptr<RowStore> &entry : lists) {
        // Not held during the call: a list that is a widget must not outlive its parent.
        if (RowStore *store = entry.lock().get())
            store->retrieve();
    }
}

void DropDownLists::copyRowsFrom(const DropDownLists &other)
{
    for (const auto &[name, original] : other.m_lists) {
        const Element *element = m_owner.definition.element(name);
        // Rows are taken over only when both lists have the same definition. listOf creates the
        // store here if it was not used yet.
        if (List *list = element ? listOf(*element) : nullptr;
            list && list->definition == original.definition)
            list->store->cloneFrom(*original.store);
    }
}

void DropDownLists::setTransaction(Transaction *db)
{
    // Reaches the existing lists only; later ones get the owner's transaction in listOf.
    for (const auto &[name, list] : m_lists)
        list.store->setTransaction(db);
}

DropDownLists::List *DropDownLists::listOf(const Element &element)
{
    if (element.kind != Element::Kind::Column || element.edit.kind != EditStyle::Kind::DropDown)
        return nullptr;
    List &list = m_lists[element.name];
    if (!list.store || list.definition != element.edit.list) {
        // Assigning a whole new List also clears the marks and the lookup table of the old one.
        list = {element.edit.list, m_owner.store->createDropDownList()};
        // One level deeper than the owner, which is what autoRetrieve tests.
        list.store->d->lists.m_depth = m_depth + 1;
        list.store->setDefinition(list.definition);
        list.store->setTransaction(m_owner.db);
    }
    return &list;
}

const QHash<QString, Value> &DropDownLists::displays(List &list, const EditStyle &style) const
{
    const StoreState &source = *list.store->d;
    const RowSet &rows = source.rows();
    // The table is rebuilt when the newest of these revisions moves. The owner's layout counts
    // too, because the style that names the two columns belongs to it.
    const quint64 revision =
        std::max({rows.contentRevision(), source.sharingRevision, m_owner.layoutRevision});
    if (std::exchange(list.displaysRevision, revision) == revision)
        return list.displays;
    // If either column is missing, the table stays empty and is kept like that until the next
    // change.
    list.displays.clear();
    const int data = source.definition.columnNumber(style.dataColumn);
    const int display = source.definition.columnNumber(style.displayColumn);
    if (data && display) {
        // Backwards, so that the first of equal values wins.
        for (auto slot = rows.live().rbegin(); slot != rows.live().rend(); ++slot)
            list.displays.insert(lookupKey(rows.value(*slot, data - 1)), rows.value(*slot, display - 1));
    }
    return list.displays;
}
