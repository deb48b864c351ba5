#pragma once

#include "business/editable_list.h"
#include "support/main_window_test.h"
#include "support/toolbar.h"
#include "support/views.h"

// A seeded list function in the real main window.
class EditableListFixture : public MainWindowTest
{
protected:
    void open(qint64 funcid)
    {
        sheet = &launch<EditableList>(funcid);
        list = sheet->dw_browse;
    }

    void command(const QString &caption) { toolbar::click(*sheet->dw_toolbar, caption); }

    // Gives what the user was told.
    QString save()
    {
        command("保存");
        return dialogs.takeTexts().join('|');
    }

    void retype(int row, const QString &column, const QString &text)
    {
        views::click(*list, row, column);
        widgets::press(Qt::Key_A, Qt::ControlModifier);
        widgets::type(text);
    }

    // The committed rows of a table: "a b|c d".
    QString stored(const QString &columns, const QString &table)
    {
        return value(QString("select group_concat(concat_ws(' ', %1) order by %1 separator '|') from %2")
                         .arg(columns, table))
            .toText();
    }

    QPointer<EditableList> sheet;
    dw_keysearch *list = nullptr;
};
