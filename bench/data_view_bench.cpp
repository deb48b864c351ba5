/*
 * Measures what paging, moving and typing cost in a grid of 100,000 rows against one of 100, so
 * that work which grows with the number of rows shows in the ratio. A Session fills its view once,
 * untimed, and work() then runs on that same view in all rounds. The edits stay in the grid from
 * round to round.
 */
#include "ratio.h"
#include "support/views.h"

#include <QImage>

namespace {

constexpr int columnCount = 12;

// A grid of mixed columns in which the user pages, moves and types near the end of the rows.
class Session
{
public:
    explicit Session(int rows)
    {
        const char *const types[] = {"char(20)", "decimal(2)", "long", "date"};
        QStringList columns;
        for (int i = 0; i < columnCount; ++i)
            columns << QString(R"({"name": "c%1", "type": "%2", "title": "栏目%1", "width": 380})")
                           .arg(i)
                           .arg(types[i % 4]);
        m_view.setDefinition(
            views::definition(R"({"editable": true, "columns": [)" + columns.join(',') + "]}"));
        for (int row = 1; row <= rows; ++row) {
            const Value values[] = {QString("客户%1").arg(row % 100), Decimal::fromUnits(row % 100 * 37, 2),
                                    row % 100, QDate(2024, 1, 1).addDays(row % 100)};
            m_view.insertRow();
            for (int i = 0; i < columnCount; ++i)
                m_view.setItem(row, i + 1, values[i % 4]);
        }
        m_view.markSaved();
        m_view.resize(m_page.size());
    }

    void work()
    {
        // Both grids have 90 rows below the starting point: row 10 of 100, and row 99,910 of
        // 100,000. A session therefore needs more than 90 rows.
        m_view.scrollToRow(m_view.rowCount() - 90);
        for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_PageUp}) {
            const int row = m_view.currentRow();
            // A fresh number each time, so that the check below cannot be met by text from an
            // earlier edit.
            const QString text = QString::number(++m_edits);
            m_view.setEditText(text);
            m_view.pressKey(key);
            m_view.render(&m_page);
            bench::require(m_view.currentRow() != row && m_view.text(row, 1) == text, "editing and moving");
        }
    }

private:
    DataView m_view;
    QImage m_page{1050, 680, QImage::Format_RGB32};
    int m_edits = 0;
};

} // namespace

BENCH_RATIO(scroll, 1.3)
{
    Session many(100'000), few(100);
    return bench::times({.run = [&] { many.work(); }}, {.run = [&] { few.work(); }}, 15);
}
