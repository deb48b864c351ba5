/*
 * Sets up a fruit table and a three-row basket table, then a list retrieved over the basket, shown
 * and focused before a derived fixture's constructor body runs. The helpers read back the list's
 * edit text, drop-down and highlighted rows, or query the stored rows, and the destructor rolls
 * the transaction back.
 */
#pragma once

#include "platform/data/store_helpers.h"
#include "platform/ui/events.h"
#include "platform/ui/geometry.h"
#include "support/shop_test.h"
#include "support/views.h"

// A shown list over three rows of a basket, whose name and price drop down a table of fruit.
template <class List>
class ListFixture : public ShopTest
{
protected:
    ListFixture()
    {
        run("create table fruit (id int auto_increment primary key, name varchar(40), code varchar(20), "
            "price decimal(8,2))");
        run("insert into fruit (name, code, price) values ('Apple', 'AP', 12.75), ('apricot', 'APR', 12.8), "
            "('O''Neil', 'ON', 3), ('苹果汁', 'PGZ', 4), ('青苹果', 'QPG', 5), ('100%橙', 'CHENG', 6)");
        run("create table basket (id int primary key, name varchar(40), amount int, price decimal(8,2))");
        run("insert into basket values (1, 'Apple', 5, null), (2, 'O''Neil', 9, null), (3, null, 7, null)");
        list = units::make<List>({0, 0, 2400, 900}, &window, "d_test_basket");
        list->setTransaction(&sqlca());
        list->retrieve();
        units::resize(&window, 2400, 900);
        widgets::show(&window);
        widgets::focus(list);
    }
    ~ListFixture() override { sqlca().rollback(); }

    void goTo(int row, const QString &column)
    {
        // The assertion leaves just this helper, so the calling test runs on after a failed move.
        ASSERT_TRUE(list->setCurrentRow(row) && list->setCurrentColumn(column));
    }
    // The cell's text with the selection in brackets: "A[pple]".
    QString cell() const
    {
        const QString selected = list->selectedEditText();
        // Counts the selection off the end of the text, so it must reach that end: "Apple" with
        // "pple" selected loses four characters and becomes "A[pple]".
        return list->editText().chopped(selected.size()) + (selected.isEmpty() ? "" : '[' + selected + ']');
    }
    QString offered(const QString &column = "name") const
    {
        return columnText(*list->dropDownList("name"), column);
    }
    QList<int> highlighted() const
    {
        QList<int> rows;
        // Rows count from 1, so a result of 0 or less ends the walk.
        for (int row = list->nextHighlighted(); row > 0; row = list->nextHighlighted(row))
            rows << row;
        return rows;
    }
    Value storedIds() { return value("select group_concat(id order by id) from basket"); }

    Window window;
    List *list;
};
