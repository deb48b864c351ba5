#include "quillon/sheets/list/w_column_set.h"
#include "support/delivery_notes.h"
#include "support/shop_test.h"
#include "support/toolbar.h"
#include "support/views.h"

#include <algorithm>

namespace {

using dialogs::Answer;

// The figures of the lines' layout that do not fit a screen or a sheet of paper.
class DeliveryNoteColumnFigures : public ShopTest
{
protected:
    DeliveryNoteColumnFigures() { delivery_notes::addMasterData(*this); }

    void SetUp() override { note = delivery_notes::open(*this); }
    void reopen()
    {
        widgets::destroyWindows();
        SetUp();
    }

    // As the dialog stored them once a width of 2147483647 had been accepted: the places after it went past
    // the 32 bits of the column and came back negative. A width of -5 and one of 0 are there as well.
    void breakLayout()
    {
        m_seeded = rows("select col_en, col_x, col_w from columnset_tbl where bill_xh = 2021110");
        run("update columnset_tbl set col_x = case col_en when 'cp_mc' then 0 when 'cp_gg' then 1100 "
            "when 'cp_unit' then -2147482549 when 'quantity' then -2147482249 when 'price' then -2147481829 "
            "when 'je' then -2147481409 else -2147480909 end, "
            "col_w = case col_en when 'cp_gg' then 2147483647 when 'je' then 0 when 'bz' then -5 else col_w "
            "end "
            "where bill_xh = 2021110");
    }
    void mendLayout()
    {
        for (const ValueList &row : std::as_const(m_seeded))
            run("update columnset_tbl set col_x = ?, col_w = ? where bill_xh = 2021110 and col_en = ?",
                {row[1], row[2], row[0]});
    }

    QString storedWidths()
    {
        return value("select group_concat(concat(col_en, ':', col_x, '+', col_w) order by col_en) "
                     "from columnset_tbl where bill_xh = 2021110")
            .toText();
    }

    // The shown columns of the lines from left to right, each with its width.
    QString shownColumns() const
    {
        std::vector<const Element *> columns;
        for (const Element &element : note->dw_detail->definition().elements) {
            if (element.kind == Element::Kind::Column && element.band == Band::Detail &&
                element.visible.value)
                columns.push_back(&element);
        }
        std::ranges::stable_sort(columns, {}, &Element::x);
        QStringList shown;
        for (const Element *column : columns)
            shown << QString("%1:%2").arg(column->name).arg(column->width);
        return shown.join(' ');
    }

    // The columns that the keys go through, in their order.
    QString keyedColumns() const
    {
        std::vector<const Element *> columns;
        for (const Element &element : note->dw_detail->definition().elements) {
            if (element.kind == Element::Kind::Column && element.tabOrder > 0)
                columns.push_back(&element);
        }
        std::ranges::stable_sort(columns, {}, &Element::tabOrder);
        QStringList keyed;
        for (const Element *column : columns)
            keyed << column->name;
        return keyed.join(' ');
    }

    w_delivery_note *note = nullptr;

private:
    QList<ValueList> m_seeded;
};

TEST_F(DeliveryNoteColumnFigures, AWidthBeyondTheRangeIsRefusedAndNothingIsStored)
{
    const QString before = storedWidths();
    widgets::press(Qt::Key_N, Qt::ControlModifier);
    widgets::chooseInNextMenu({"栏目和公式(C)..."});
    widgets::inNextModal<w_column_set>([this](w_column_set &dialog) {
        DataView &columns = *dialog.dw_1;
        const int row = columns.findValue("col_en", "cp_gg");
        for (const QString typed : {"2147483647", "-5"}) {
            views::click(columns, row, "col_w");
            widgets::press(Qt::Key_A, Qt::ControlModifier);
            widgets::type(typed + "\n");
            EXPECT_EQ(dialogs.takeTexts(), QStringList{"宽度应在 0 到 9999 之间"}) << typed.toStdString();
            widgets::press(Qt::Key_O, Qt::AltModifier);
            EXPECT_TRUE(dialog.isVisible()) << typed.toStdString();
            dialogs.takeTexts();
        }
        // The first Esc may only let go of the refused text; none may reach the note beneath.
        for (int tries = 0; tries < 2 && dialog.isOpen(); ++tries)
            widgets::press(Qt::Key_Escape);
        EXPECT_TRUE(dialog.hasClosed());
    });
    widgets::rightClick(note->dw_detail);
    EXPECT_EQ(storedWidths(), before);
    EXPECT_EQ(note->dw_detail->object("cp_gg")->width, 700);
}

// An edit that is finished in a layout dialog is not dropped without a question: 取消 keeps it in the open
// dialog, 否 drops it, 是 stores it; Esc and the window's close both ask.
TEST_F(DeliveryNoteColumnFigures, TheLayoutDialogsAskBeforeDroppingAFinishedEdit)
{
    const struct {
        QString item, column, typed;
    } cases[] = {{"栏目和公式(C)...", "col_w", "900"}, {"表头默认值(&D)...", "default_value", "现金"}};
    for (const auto &each : cases) {
        for (const Answer last : {Answer::No, Answer::Yes}) {
            SCOPED_TRACE(each.item.toStdString() + (last == Answer::Yes ? " 是" : " 否"));
            widgets::press(Qt::Key_N, Qt::ControlModifier);
            QString name;
            widgets::chooseInNextMenu({each.item});
            widgets::inNextModal<w_column_set>([&](w_column_set &dialog) {
                DataView &columns = *dialog.dw_1;
                name = columns.text(1, "col_en");
                views::click(columns, 1, each.column);
                widgets::press(Qt::Key_A, Qt::ControlModifier);
                widgets::type(each.typed + "\t");
                dialogs.answer(Answer::Cancel);
                widgets::press(Qt::Key_Escape);
                dialogs.answer(Answer::Cancel);
                dialog.close();
                EXPECT_TRUE(dialog.isOpen());
                EXPECT_EQ(columns.text(1, each.column), each.typed);
                dialogs.answer(last);
                widgets::press(Qt::Key_Escape);
                EXPECT_TRUE(dialog.hasClosed());
            });
            widgets::rightClick(note->dw_detail);
            QStringList told(3, "数据已修改，是否需要保存");
            if (last == Answer::Yes && each.column == "col_w")
                told << "栏目和公式已生效，各行已按新的计算公式重新计算";
            EXPECT_EQ(dialogs.takeTexts(), told);
            const Value stored =
                value(QString("select %1 from columnset_tbl where bill_xh in (202111, 2021110) "
                              "and col_en = ? and %1 = ?")
                          .arg(each.column),
                      {name, each.typed});
            EXPECT_EQ(stored.isNull(), last == Answer::No) << stored.toText().toStdString();
            reopen();
        }
    }
}

TEST_F(DeliveryNoteColumnFigures, AStoredLayoutWithWrappedFiguresShowsEveryColumnInItsOrder)
{
    breakLayout();
    reopen();
    delivery_notes::fill(*note, "甲", 2);
    toolbar::click(*note->dw_toolbar, "保存");
    EXPECT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()), QStringList{"保存成功"});
    widgets::screenshot(note->window(), "note_wrapped_layout");
    EXPECT_EQ(shownColumns(), "cp_mc:1100 cp_gg:500 cp_unit:300 quantity:420 price:420 je:500 bz:500");
    EXPECT_EQ(keyedColumns(), "cp_mc cp_gg cp_unit quantity price bz");
}

// An administrator mends the rows while a note is open; the next note shows them as they are then.
TEST_F(DeliveryNoteColumnFigures, MendedRowsTakeEffectWhenTheNoteOpensAgain)
{
    const QString seeded = storedWidths();
    breakLayout();
    reopen();
    mendLayout();
    toolbar::click(*note->dw_toolbar, "关闭");
    reopen();
    EXPECT_EQ(storedWidths(), seeded);
    EXPECT_EQ(shownColumns(), "cp_mc:1100 cp_gg:700 cp_unit:300 quantity:420 price:420 je:520 bz:900");
}

TEST_F(DeliveryNoteColumnFigures, AHeadFieldWithFiguresBeyondTheFormKeepsItsPlace)
{
    const Element designed = *note->dw_main->object("bill_date");
    run("update columnset_tbl set col_x = -2147481194, col_y = 2147483647, col_w = -5 "
        "where bill_xh = 202111 and col_en = 'bill_date'");
    reopen();
    const Element &shown = *note->dw_main->object("bill_date");
    EXPECT_EQ(std::tuple(shown.x, shown.y, shown.width), std::tuple(designed.x, designed.y, designed.width));
    EXPECT_GT(note->dw_main->height(), 0);
    EXPECT_LT(note->dw_main->height(), note->height());
}

} // namespace
