/*
 * Sets up the window that the view tests share and records what happens in it. The constructor
 * places the controls and installs logging handlers; a test then calls start(), sends keys or
 * clicks, and compares takeLog() and cursor(). Definitions or sizes can be changed before start().
 */
#pragma once

#include "support/printers.h"
#include "support/scripted.h"
#include "support/views.h"
#include "support/widgets.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

// A grid, a form and a plain edit in one window, with the events of the grid written down.
class ViewFixture : public testing::Test
{
protected:
    // Notes the keys that no control used.
    struct Host : QWidget {
        void keyPressEvent(QKeyEvent *event) override
        {
            // Shift, Control, Meta and Alt are consecutive key codes. Skipping them keeps a
            // combination such as Alt+S down to one entry.
            if (event->key() < Qt::Key_Shift || event->key() > Qt::Key_Alt)
                unusedKeys << event->key();
        }
        QList<int> unusedKeys;
    };

    ViewFixture()
    {
        host.resize(560, 420);
        grid->setGeometry(10, 10, 540, 190);
        other->setGeometry(10, 385, 200, 24);
        form->setGeometry(10, 210, 540, 165);
        form->setKeysChangeRow(false);
        grid->onEditChanged.extend(
            [this](int, const QString &, const QString &text) { log << "edit " + text; });
        // Replaced rather than extended because the handler gives an answer, read from itemAnswer
        // at each call so that a test can change it midway.
        grid->onItemChanged.replace([this](int row, const QString &column, const QString &text) {
            log << QString("changed %1 %2 %3").arg(row).arg(column, text);
            return itemAnswer;
        });
        grid->onItemError.replace([this](int, const QString &, const QString &text) {
            log << "error " + text;
            return errorAnswer;
        });
    }

    void fill(int rows)
    {
        for (int row = 1; row <= rows; ++row) {
            // The view starts empty, so the appended row has the number of the loop. setItem()
            // from code does not trigger onItemChanged, and the log stays empty.
            grid->setItem(grid->insertRow(), "id", row);
            grid->setItem(row, "name", QString("产品%1").arg(row));
            grid->setItem(row, "qty", row);
        }
    }

    void start(int rows = 3)
    {
        fill(rows);
        form->shareFrom(*grid);
        widgets::show(&host);
        // Comes after showing, as a hidden window can't give its controls the focus.
        widgets::focus(grid);
    }

    QString cursor() const { return QString("%1 %2").arg(grid->currentRow()).arg(grid->currentColumn()); }
    QStringList takeLog() { return std::exchange(log, {}); }

    ScriptedDialogs dialogs;
    // The log and the answers stand before host and so are destroyed after it and its children,
    // whose handlers use them.
    QStringList log;
    DataView::ItemAnswer itemAnswer = DataView::ItemAnswer::Accept;
    DataView::ErrorAnswer errorAnswer = DataView::ErrorAnswer::RejectWithMessage;
    Host host;
    // The host owns the three controls as their parent. Their order of creation is also Qt's tab
    // order: grid, other, form.
    DataView *grid = new DataView(&host, "d_test_view_lines");
    QLineEdit *other = new QLineEdit(&host);
    DataView *form = new DataView(&host, "d_test_view_form");
};
