/*
 * Keeps derived columns in step with their source through two roads. While a cell is edited,
 * typed() sets the targets and remembers their earlier values, until takeBack() restores them or
 * keep() drops the memory. Once an item is set, itemSet() decides whether the target is made anew,
 * weighing the source text last seen and targets typed by hand. Cells are remembered by row id,
 * not by row number.
 */
#include "platform/ui/data_view/derived_columns.h"

#include "platform/ui/data_view.h"

#include <QScopedValueRollback>

namespace dataview {

void DerivedColumns::add(const QString &target, std::function<QString()> source, Make make, bool whileTyped)
{
    // A target has one rule, so adding it again, in whatever case, replaces the earlier one.
    std::erase_if(m_rules,
                  [&](const Rule &rule) { return rule.target.compare(target, Qt::CaseInsensitive) == 0; });
    m_rules.push_back({target, source, std::move(make), whileTyped});
}

void DerivedColumns::apply(int row, const QString &target, const Value &value)
{
    // itemSet() returns at once while this is set, so a derived value counts neither as typed by
    // hand nor as a changed source for another rule.
    const QScopedValueRollback applying(m_applying, true);
    m_view.setItem(row, target, value);
}

void DerivedColumns::typed(int row, const QString &column, const QString &text, const QString &stored)
{
    const quint64 id = m_view.rowId(row);
    for (const Rule &rule : m_rules) {
        const QString source = rule.source();
        if (source.isEmpty() || source.compare(column, Qt::CaseInsensitive) != 0 ||
            !m_view.column(rule.target))
            continue;
        auto before = std::ranges::find_if(
            m_before, [&](const Before &kept) { return kept.rowId == id && kept.target == rule.target; });
        // Kept at the first change alone; later keys find the entry, so takeBack() returns to the
        // value before the typing and not to that of the previous key.
        if (before == m_before.end())
            before = m_before.insert(m_before.end(), {id, rule.target, m_view.item(row, rule.target)});
        // Typing back to the stored text is taking the change back, by keys or by an undo.
        const Value value = text == stored ? before->value : rule.make(text);
        apply(row, rule.target, value);
        if (rule.whileTyped)
            before->made = value;
    }
}

void DerivedColumns::takeBack()
{
    // The list is emptied before any value is set, so that whatever the setting leads to finds no
    // typing pending.
    for (const Before &before : std::exchange(m_before, {})) {
        const int row = m_view.rowOfId(before.rowId);
        if (row > 0 && (!before.made || m_view.item(row, before.target) == *before.made))
            apply(row, before.target, before.value);
    }
}

void DerivedColumns::keep()
{
    m_before.clear();
}

void DerivedColumns::itemSet(int row, int column, bool byEditor)
{
    if (m_applying || m_rules.empty())
        return;
    const quint64 id = m_view.rowId(row);
    if (column == 0) {
        // A restored row has its original values again, so what was noted about its source texts
        // and hand-typed targets no longer holds.
        m_before.clear();
        for (const Rule &rule : m_rules) {
            m_sourceSeen.remove({id, rule.target});
            m_byHand.remove({id, rule.target});
        }
        return;
    }
    for (const Rule &rule : m_rules) {
        if (rule.whileTyped)
            continue;
        const Key key{id, rule.target};
        if (byEditor && column == m_view.columnNumber(rule.target))
            m_byHand.insert(key);
        const QString source = rule.source();
        if (source.isEmpty() || column != m_view.columnNumber(source))
            continue;
        const QString text = m_view.text(row, source);
        // Before the first change seen, the original item stands in: setting "Ann" over an
        // original "Ann" leaves the target alone.
        const QString before = m_sourceSeen.value(key, m_view.originalItem(row, source).toText());
        if (byEditor)
            m_byHand.remove(key);
        // A value set again as it was, such as a name put in its normal form, leaves a code typed by hand.
        if (byEditor || (text != before && !m_byHand.contains(key)))
            apply(row, rule.target, rule.make(text));
        // Noted even when the target was left alone, so that the next comparison is with the
        // latest text.
        m_sourceSeen.insert(key, text);
    }
}

void DerivedColumns::forget()
{
    m_before.clear();
    m_sourceSeen.clear();
    m_byHand.clear();
}

} // namespace dataview
