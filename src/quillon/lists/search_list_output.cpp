// A search list on paper and in files.

#include "platform/ui/printing.h"
#include "quillon/lists/list_export.h"
#include "quillon/lists/plain_look.h"
#include "quillon/lists/search_list.h"
#include "quillon/print/stored_paper.h"

void SearchList::of_setdatastore(RowStore *ads_column, RowStore *ads_bill_info)
{
    m_layout.setStore(ads_column);
    ids_bill_info = ads_bill_info;
}

void SearchList::loadLayout(qint64 kind)
{
    if (m_layout.load(kind) == StoredLayout::Loaded::NothingStored)
        ue_getvisibleobj(kind);
}

void SearchList::loadPaper(int &left, int &up, qint64 kind)
{
    if (!ids_bill_info)
        return;
    ids_bill_info->retrieve();
    const int row = ids_bill_info->findValue("bill_xh", kind);
    if (!stored_paper::isChosen(*ids_bill_info, row))
        return;
    const auto stored = [&](const char *field) { return ids_bill_info->item(row, field); };
    left = stored("page_left").toInt();
    up = stored("page_up").toInt();

    using Orientation = PrintSettings::Orientation;
    PrintSettings &print = modifyDefinition().print;
    const qint64 feed = stored("page_in").maybeInteger().value_or(-1);
    if (feed <= int(Orientation::Portrait))
        print.orientation = feed < 0 ? Orientation::Landscape : Orientation(feed);
    if (stored("page_size").isNull())
        return;
    print.paperSize = stored("page_size").toInt();
    if (print.paperSize == PrintSettings::customPaper) {
        print.customLength = stored("page_h").toDouble();
        print.customWidth = stored("page_w").toDouble();
    } else if (print.paperSize == 0) {
        print.customLength = 290;
        print.customWidth = 280;
    }
}

void SearchList::flatten()
{
    plain_look::flatten(*this);
}

void SearchList::printList()
{
    if (of_prn_pre() && printing::setUp())
        printing::print(printedStore());
}

void SearchList::of_export_wyswyg(const QString &ls_path)
{
    QString cause;
    list_export::report(list_export::writeAsShown(*this, ls_path, &cause), {ls_path}, cause);
}
