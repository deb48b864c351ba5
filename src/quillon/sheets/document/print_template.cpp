/*
 * Finds a print template by name in the database, loads its layout into a report and retrieves the
 * document through it. The two free functions then adjust the layout that the report holds: paper
 * and margins, or one field's font. They have to run after retrieve(), because setDefinition()
 * there replaces the whole layout and would drop their changes.
 */
#include "quillon/sheets/document/print_template.h"

#include "context/context.h"
#include "platform/data/row_store.h"
#include "platform/ui/dialogs.h"
#include "quillon/print/stored_paper.h"
#include "quillon/sheets/document/f_create_psr.h"

#include <QFileInfo>

int PrintTemplate::find(const QString &type)
{
    const SingleRow setting =
        sqlca().selectRow("select cvalue from sys_tbl where ctype = ? and cpreperty = 'default_id'", {type});
    const int id = setting[0].toInt();
    if (id < 1)
        return -1;
    const SingleRow found = sqlca().selectRow("select reportdw, pagerows from dwsyntax where id = ?", {id});
    // The members are assigned only once both selects have succeeded, so a failed find() leaves
    // the former template in place.
    if (!found.ok())
        return found.noRow() ? 100 : -1;
    *this = {found[0].toText(), found[1].toInt(), id};
    return 0;
}

Retrieved PrintTemplate::retrieve(qint64 documentId, RowStore &report) const
{
    // An existing file is used as it is; f_create_psr() is asked for one only when there is none.
    // An empty path from it leaves error empty, which picks the first of the two messages below.
    QString path = templatePath(is_report_dw);
    if (!QFileInfo(path).isFile())
        path = f_create_psr(is_report_dw);
    QString error;
    std::optional<Definition> layout = path.isEmpty() ? std::nullopt : Definition::load(path, &error);
    if (!layout) {
        dialogs::message("提示", error.isEmpty() ? "打印模板不存" : "打印模板有误：\n" + error);
        return Retrieved::failure();
    }
    report.setDefinition(std::move(*layout));
    report.setTransaction(&sqlca());
    return report.retrieve({documentId});
}

void wf_loadprinter(RowStore &report, qint64 kind)
{
    RowStore stored("d_bill_info", &sqlca());
    if (!stored.retrieve({kind}).any() || !stored_paper::isChosen(stored, 1))
        return;
    PrintSettings &print = report.modifyDefinition().print;
    const auto orientation = PrintSettings::Orientation(stored.item(1, "page_in").toInt());
    // The stored number is cast unchecked, so a value other than these two is ignored and the
    // template's own orientation stays.
    if (orientation == PrintSettings::Orientation::Landscape ||
        orientation == PrintSettings::Orientation::Portrait)
        print.orientation = orientation;
    print.paperSize = std::max(stored.item(1, "page_size").toInt(), PrintSettings::a4);

    const std::pair<const char *, int &> margins[] = {{"page_left", print.marginLeft},
                                                      {"page_right", print.marginRight},
                                                      {"page_up", print.marginTop},
                                                      {"page_bottom", print.marginBottom}};
    // The pairs hold references into the report's definition, so this writes straight to it. A
    // stored 0 stays 0; only a missing number gives the default margin.
    for (const auto &[field, margin] : margins)
        margin = int(stored.item(1, field).maybeInteger().value_or(stored_paper::defaultMargin));
}

void wf_auto_fontsize(RowStore &report, const QString &field)
{
    // With a width of 3600 after division by gd_x and a lena() of 20, this is int(3600 / 100 / 10
    // * 2.78) = 10.
    const QString fitting = QString("int(long(describe('%1.width')) / %2 / 100 / (lena(%1) / 2) * 2.78)")
                                .arg(field, context().gd_x.toString());
    const QString largest =
        QString("if(long(describe('%1.tag')) > 0, long(describe('%1.tag')), 10)").arg(field);
    // A negative height counts in points. With a tag of 9, a fit of 12 gives -9 and a fit of 5
    // gives -7.
    report.modify(field).font.height = {
        -10, QString("-1 * case(%1 when is > %2 then %2 when is < 7 then 7 else %1)").arg(fitting, largest)};
}
