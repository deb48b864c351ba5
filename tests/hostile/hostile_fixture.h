#pragma once

#include "platform/data/column_values.h"
#include "platform/ui/data_view.h"
#include "quillon/util/memory_code.h"
#include "support/hostile_texts.h"
#include "support/main_window_test.h"
#include "support/pdf.h"
#include "support/printers.h"
#include "support/toolbar.h"

#include <QRegularExpression>

namespace hostile {

// Runs the check for each text, and destroys the windows that it leaves.
inline void forEachText(const std::function<void(const QString &)> &check)
{
    for (const QString &text : texts()) {
        SCOPED_TRACE(label(text));
        check(text);
        widgets::destroyWindows();
    }
}

// The messages since the last call, none of which may hold an SQL error. A long one is shown whole, in a
// part of its box that scrolls (see the tests of the dialogs).
inline QStringList takeMessages(ScriptedDialogs &dialogs)
{
    const QStringList messages = dialogs.takeTexts();
    for (const QString &message : messages)
        EXPECT_FALSE(isSqlError(message)) << qPrintable(message.left(300));
    return messages;
}

// What a column keeps of a text: a memory code only what the picker searches.
inline QString keptIn(const QString &column, const QString &text)
{
    return column == "memory_code" ? memory_code::folded(text) : text;
}

// Pasting turns a line break into a blank, so an input method brings it wherever one is taken.
inline void pasteOver(QWidget *field, const QString &text)
{
    widgets::focus(field);
    widgets::press(Qt::Key_A, Qt::ControlModifier);
    if (text.contains('\n') && field->testAttribute(Qt::WA_InputMethodEnabled))
        widgets::commit(text);
    else
        widgets::paste(text);
}

// Pastes the text over a cell of the current row and presses Tab. Either the cell then holds it, or the user
// has been told why not: at once, where the paste holds a character that the cell never takes and is taken
// back, or else with the text still there to correct. Those give false, and the text is dropped.
inline bool enter(ScriptedDialogs &dialogs, DataView &view, const QString &column, QString text)
{
    SCOPED_TRACE(qPrintable(column));
    if (const EditStyle &style = view.object(column)->edit; style.password || !style.mask.isEmpty())
        text.replace('\n', ' '); // no line break gets into these
    const int row = view.currentRow();
    EXPECT_TRUE(view.setCurrentColumn(column));
    const QString shown = view.editText();
    pasteOver(&view, text);
    if (const Column &type = *view.column(column); !dialogs.messages.isEmpty() && !view.hasPendingText()) {
        const QStringList told = takeMessages(dialogs);
        EXPECT_EQ(told.size(), 1) << qPrintable(told.join('|').left(300));
        EXPECT_EQ(view.editText(), shown);
        EXPECT_TRUE(column_values::strayCharacter(type, QString(text).replace('\n', ' ')))
            << "taken back although it fits";
        return false;
    }
    widgets::press(Qt::Key_Tab);
    if (!view.hasPendingText() || (dialogs.messages.isEmpty() && view.acceptText())) {
        EXPECT_EQ(takeMessages(dialogs), QStringList());
        if (const Value held = view.item(row, column); held.isText())
            EXPECT_EQ(held.toText(), keptIn(column, text));
        else
            EXPECT_EQ(held, Value(text.normalized(QString::NormalizationForm_KC).toLongLong()));
        view.setCurrentRow(row);
        return true;
    }
    const QStringList told = takeMessages(dialogs);
    EXPECT_EQ(told.size(), 1) << qPrintable(told.join('|').left(300));
    EXPECT_TRUE(view.editText() == text);
    if (const Column &type = *view.column(column); type.type == ColumnType::Char) {
        EXPECT_TRUE(text.toUcs4().size() > type.size || column_values::strayCharacter(type, text) ||
                    keptIn(column, text).isEmpty())
            << "refused although it fits";
    }
    view.discardPendingText();
    return false;
}

// The same text into each of the columns; gives those that took it.
inline QStringList enter(ScriptedDialogs &dialogs, DataView &view, QStringList columns, const QString &text)
{
    columns.removeIf([&](const QString &column) { return !enter(dialogs, view, column, text); });
    return columns;
}

// The reader of PDF files is sure only of ASCII, and loses digits that follow letters.
inline void expectPrinted(const pdf::Page &page, const QString &text)
{
    static const QRegularExpression unsure("[0-9 ]");
    if (text.toUtf8().size() == text.size()) {
        EXPECT_TRUE(page.text().remove(unsure).contains(QString(text).remove(unsure)))
            << qPrintable(page.text());
    }
}

// The main window, in which to type hostile texts.
class Fixture : public MainWindowTest
{
protected:
    static void click(auto &sheet, const QString &caption) { toolbar::click(*sheet.dw_toolbar, caption); }
    QStringList messages() { return takeMessages(dialogs); }
    bool saysSaved() { return messages().join('|').startsWith("保存成功"); }

    // Some row has the text in all of the columns, byte for byte, as each column keeps it.
    void expectStored(const QString &table, const QStringList &columns, const QString &text)
    {
        const QString sql =
            "select count(*) from " + table + " where " + columns.join(" = binary ? and ") + " = binary ?";
        ValueList kept;
        for (const QString &column : columns)
            kept << keptIn(column, text);
        EXPECT_GE(value(sql, kept).toInteger(), 1) << qPrintable(table);
    }
};

} // namespace hostile
