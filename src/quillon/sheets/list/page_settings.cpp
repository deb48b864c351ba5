/*
 * Keeps a list's orientation, paper size and margins in the d_bill_info row whose bill_dw is the
 * name of its definition. save() fills that row, adding it if need be, and reports the outcome;
 * load() changes the list only if stored_paper::isChosen() accepts the row found. Both directions
 * walk the margins table, so an entry added there is stored and loaded alike.
 */
#include "quillon/sheets/list/page_settings.h"

#include "context/context.h"
#include "platform/data/row_store.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/unanswered_commit.h"
#include "quillon/print/stored_paper.h"

namespace page_settings {
namespace {

const std::pair<const char *, int PrintSettings::*> margins[] = {
    {"page_left", &PrintSettings::marginLeft},
    {"page_right", &PrintSettings::marginRight},
    {"page_up", &PrintSettings::marginTop},
    {"page_bottom", &PrintSettings::marginBottom}};

CommitOutcome store(const RowStore &list)
{
    const CommitOutcome refused(CommitOutcome::Kind::NotStored);
    RowStore rows("d_bill_info", &sqlca());
    if (rows.retrieve().failed())
        return refused;
    int row = rows.findValue("bill_dw", list.definitionName());
    if (row < 1) {
        // A new row takes the number after the greatest: 42 after 41, and 1 when there are no
        // rows.
        const qint64 greatest = std::max<qint64>(rows.evaluate("max(bill_xh for all)").toInteger(), 0);
        row = rows.insertRow();
        // A row lacking its number or its name could not be found again, so it is not saved.
        if (!rows.setItem(row, "bill_xh", greatest + 1) ||
            !rows.setItem(row, "bill_dw", list.definitionName()))
            return refused;
    }
    const PrintSettings &print = list.definition().print;
    rows.setItem(row, "page_in", int(print.orientation));
    rows.setItem(row, "page_size", print.paperSize);
    for (const auto &[field, margin] : margins)
        rows.setItem(row, field, print.*margin);
    return rows.save();
}

} // namespace

void load(RowStore &list)
{
    RowStore rows("d_bill_info", &sqlca());
    rows.retrieve();
    const int row = rows.findValue("bill_dw", list.definitionName());
    if (!stored_paper::isChosen(rows, row))
        return;

    using Orientation = PrintSettings::Orientation;
    PrintSettings &print = list.modifyDefinition().print;
    // The stored number may be neither orientation; the list then keeps its own.
    const auto orientation = Orientation(rows.item(row, "page_in").toInt());
    if (orientation == Orientation::Landscape || orientation == Orientation::Portrait)
        print.orientation = orientation;
    // A stored size below the a4 constant is raised to it.
    print.paperSize = std::max(rows.item(row, "page_size").toInt(), PrintSettings::a4);
    // A margin stored as 0 stays 0; the default stands in where no integer is stored.
    for (const auto &[field, margin] : margins)
        print.*margin = int(rows.item(row, field).maybeInteger().value_or(stored_paper::defaultMargin));
}

bool save(const RowStore &list)
{
    return unanswered_commit::tell(store(list), sqlca(), {}, "保存失败！");
}

} // namespace page_settings
