#pragma once

#include "platform/data/definition.h"

#include <QHash>

// Keeps a grid in shape while its objects are moved, resized and hidden one at a time: the columns close
// up in the order of their x, and headers and totals stay with the column that they were first seen at.
class GridSettler
{
public:
    void settle(Definition &definition);
    // For an object that is removed or replaced.
    void forget(const QString &name);

private:
    struct Place {
        QString column;
        int x = 0;
    };
    struct Follower {
        QString column;                         // empty: it belongs to no single column
        std::optional<PerRow<bool>> ownVisible; // while it is hidden with its column
    };

    std::vector<Element *> orderedColumns(Definition &definition) const;
    static void follow(Element &element, Follower &follower, const Element &column);

    std::vector<Place> m_places; // as last settled
    QHash<QString, Follower> m_followers;
};
