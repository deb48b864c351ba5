/*
 * Compares showing the last preview page of a grouped list of 20,000 rows with that of 2,000.
 * Report builds the list once, and showLastPage() gives the timed step together with the untimed
 * one that leaves the preview and changes a row. With ten times the rows, cost in proportion gives
 * a ratio near 10, so the limit of 12 leaves little room for anything steeper.
 */
#include "ratio.h"

#include "platform/ui/data_view.h"
#include "platform/ui/print_preview.h"
#include "support/numbered_list.h"

namespace {

// A list with groups and a grand total, so that every row has to be looked at.
class Report
{
public:
    explicit Report(int rows)
    {
        fillNumberedList(m_view, rows);
        Definition &definition = m_view.modifyDefinition();
        definition.groups.push_back({.by = {"int(amount / 25)"}, .headerHeight = 96, .trailerHeight = 96});
        definition.summaryHeight = 96;
        m_view.addObject({.kind = Element::Kind::Computed,
                          .name = "total",
                          .band = Band::Summary,
                          .width = 600,
                          .height = 96,
                          .expression = "sum(amount for all)"});
        m_view.resize(900, 1200);
    }

    bench::Work showLastPage()
    {
        const auto show = [this] {
            m_view.setPreview(true);
            m_view.scrollToRow(m_view.rowCount() + 1);
            m_view.grab();
            bench::require(m_view.preview().page() == m_view.preview().pageCount(), "the last page is shown");
        };
        const auto forgetPages = [this] {
            m_view.setPreview(false);
            // A new text each round, so that the data differs from what was last shown.
            m_view.setItem(1, "name", QString::number(++m_round));
        };
        // Both steps hold `this`, so the Report must outlive the Work.
        return {show, forgetPages};
    }

private:
    DataView m_view;
    int m_round = 0;
};

} // namespace

BENCH_RATIO(pages, 12)
{
    Report large(20'000), small(2'000);
    return bench::times(large.showLastPage(), small.showLastPage());
}
