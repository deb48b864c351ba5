#pragma once

#include "platform/core/value.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <optional>

class DataView;

namespace dataview {

// Columns whose value is worked out from another column's text, such as initials from a name. A derived
// value follows its source by every road: the typing as it goes, an undo, the typing taken back, a value
// that the program sets. What the user typed into the derived column by hand stands until the source is
// typed in again.
class DerivedColumns
{
public:
    using Make = std::function<Value(const QString &)>;

    explicit DerivedColumns(DataView &view) : m_view(view) {}

    // The source is asked each time, for a window whose name column is set after it is built. A rule
    // `whileTyped` follows the typing alone: what the program sets leaves the target alone, and taking the
    // typing back gives the target back only where nothing else has set it since.
    void add(const QString &target, std::function<QString()> source, Make make, bool whileTyped = false);
    bool isEmpty() const { return m_rules.empty(); }

    // The user's text in a cell of `column`, which showed `stored` before the typing began.
    void typed(int row, const QString &column, const QString &text, const QString &stored);
    // The typing is dropped: what was made from it goes back to what it was before.
    void takeBack();
    // The typing is stored; the item change that stored it follows.
    void keep();
    // Column 0: the whole row was restored. `byEditor` tells a value that the user typed into the cell.
    void itemSet(int row, int column, bool byEditor);
    void forget();

private:
    struct Rule {
        QString target;
        std::function<QString()> source;
        Make make;
        bool whileTyped = false;
    };
    struct Before {
        quint64 rowId = 0;
        QString target;
        Value value;
        std::optional<Value> made; // by the typing, for a rule that follows it alone
    };
    using Key = std::pair<quint64, QString>; // row id and target column

    void apply(int row, const QString &target, const Value &value);

    DataView &m_view;
    std::vector<Rule> m_rules;
    std::vector<Before> m_before;     // of the cell being typed in
    QHash<Key, QString> m_sourceSeen; // the source text that each derived value was last made from
    QSet<Key> m_byHand;
    bool m_applying = false;
};

} // namespace dataview
