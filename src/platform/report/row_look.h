#pragma once

#include "platform/data/row_store.h"

#include <QFont>

// The properties of a layout as they come out for one row.
class RowLook
{
public:
    RowLook(const RowStore &store, int row) : m_store(store), m_row(row) {}

    // False also for the empty places after the last row.
    bool isVisible(const Element &element) const;
    bool isProtected(const Element &element) const;
    QColor color(const PerRow<ColorCode> &color) const;
    QFont font(const Element &element) const;
    QString text(const Element &element) const;
    QString picture(const Element &element) const;
    Value item(const Element &element) const; // of a column
    // Whether the text is a number as it stands, not a label chosen for one.
    bool showsNumber(const Element &element) const;

private:
    Value evaluate(const QString &expression) const;
    template <class T>
    T resolve(const PerRow<T> &property) const;

    const RowStore &m_store;
    int m_row;
};

// The name of the result column that an element shows.
inline const QString &shownColumn(const Element &element)
{
    return element.column.isEmpty() ? element.name : element.column;
}
