/*
 * Shows a modal print dialog and turns its controls into the print settings of one list. The
 * constructor builds the controls and connects their handlers; opened() then resets them, takes
 * the list from the window's parameter and fills the printer box. showCollation() keeps the sample
 * pictures in step with the collate box. ok() makes the chosen printer current first, then writes
 * the settings into the list, remembers the printer and prints. opened() and ok() share the list
 * pointer, and OK is disabled while that pointer is null.
 */
#include "sordin/printing/w_print_select.h"

#include "platform/core/ini.h"
#include "platform/data/row_store.h"
#include "platform/report/fonts.h"
#include "platform/report/pagination.h"
#include "platform/report/printers.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/printing.h"

#include <QShortcut>

REGISTER_WINDOW(w_print_select);

namespace {

// rememberedPrinter() and ok() share this key, so the name that OK writes is the one the next
// opening reads.
constexpr auto remembered = "printer_defalut";

QString rememberedPrinter()
{
    return ini::read("config.ini", "boot", remembered);
}

} // namespace

w_print_select::w_print_select() : Window(Kind::Modal)
{
    setWindowTitle("打印");
    setIcon("RunReport5!");
    setOuterSize(2299, 1252);
    makeControls();

    // The range field takes input only while its own radio button is chosen, so each of the three
    // page buttons has to set the field's enabled state.
    rb_pageall->onClicked.replace([this] {
        rb_pageall->setChecked(true);
        sle_pagerange->setEnabled(false);
    });
    rb_currentpage->onClicked.replace([this] {
        rb_currentpage->setChecked(true);
        sle_pagerange->setEnabled(false);
    });
    rb_pagerange->onClicked.replace([this] { sle_pagerange->setEnabled(rb_pagerange->isChecked()); });
    cbx_pagecollate->onClicked.replace([this] { showCollation(); });
    cb_printer_property->onClicked.replace([this] { showPrinterProperties(); });
    cb_ok->onClicked.replace([this] { ok(); });
    cb_cancel->onClicked.replace([this] { close(); });
    setDefaultButton(cb_ok);
    setCancelButton(cb_cancel);
}

// Must run before anything else touches a control: the pointers have no initial value, and the
// constructor connects handlers through them straight after this call. The pictures overlap, so
// their stacking is settled at the end by raising them one by one; the last one raised lies on
// top, as p_3 (page 1) does over p_2 and p_1.
void w_print_select::makeControls()
{
    using units::make;
    p_12 = make<Picture>({1573, 804, 96, 96}, this, "page3.bmp");
    p_11 = make<Picture>({1600, 768, 96, 96}, this, "page3.bmp");
    p_10 = make<Picture>({1426, 804, 96, 96}, this, "page2.bmp");
    p_9 = make<Picture>({1458, 768, 96, 96}, this, "page2.bmp");
    p_8 = make<Picture>({1298, 764, 96, 96}, this, "page1.bmp");
    p_6 = make<Picture>({1595, 736, 96, 96}, this, R"(d:\torvane_vrn_new\printbmp\page3.bmp)");
    p_3 = make<Picture>({1294, 832, 96, 96}, this, R"(d:\torvane_vrn_new\printbmp\page1.bmp)");
    p_2 = make<Picture>({1326, 780, 96, 96}, this, R"(d:\torvane_vrn_new\printbmp\page2.bmp)");
    p_1 = make<Picture>({1358, 732, 96, 96}, this, R"(d:\torvane_vrn_new\printbmp\page3.bmp)");
    st_8 = make<Label>({59, 1052, 402, 48}, this, "打印范围(R):");
    st_6 = make<Label>({55, 916, 617, 48}, this, "（例如：1, 3, 5-12）。");
    st_5 = make<Label>({69, 860, 974, 48}, this, "请键入页码和/或用逗号分割的页码范围");
    sle_pagerange = make<LineEdit>({494, 756, 649, 84}, this);
    // The order of the entries matters, because ok() derives the PrintSettings::Pages value from
    // the position: the second entry gives 2 - 1 = 1.
    ddlb_printselect =
        make<DropDownList>({494, 1036, 654, 300}, this, QStringList{"所选页面", "偶数页", "奇数页"});
    cb_cancel = make<Button>({1824, 1028, 370, 84}, this, "取消");
    cb_ok = make<Button>({1417, 1028, 370, 84}, this, "确定");
    cbx_pagecollate = make<CheckBox>({1801, 792, 411, 80}, this, "逐份打印(&O)", true);
    st_7 = make<Label>({1262, 584, 370, 64}, this, "打印份数(F):");
    em_pagecopy = make<MaskedEdit>({1705, 568, 485, 84}, this, "1", "###");
    em_pagecopy->setSpin(1, 1, 999);
    rb_pagerange = make<RadioButton>({69, 764, 439, 80}, this, "页码范围(&G):");
    rb_currentpage = make<RadioButton>({69, 664, 402, 80}, this, "当前页(&E)");
    rb_pageall = make<RadioButton>({69, 572, 402, 80}, this, "全部(&A)", true);
    cb_printer_property = make<Button>({1765, 64, 398, 84}, this, "属性(&P)...");
    ddplb_printer = make<DropDownList>({361, 60, 1266, 472}, this);
    st_1 = make<Label>({110, 92, 229, 48}, this, "名称(N):");
    gb_1 = make<GroupBox>({1202, 504, 1047, 480}, this, "份数");
    gb_2 = make<GroupBox>({55, 12, 2194, 184}, this, "打印机");
    gb_3 = make<GroupBox>({23, 504, 1147, 484}, this, "页面范围");
    p_5 = make<Picture>({1563, 784, 96, 96}, this, R"(d:\torvane_vrn_new\printbmp\page2.bmp)");
    p_4 = make<Picture>({1531, 836, 96, 96}, this, R"(d:\torvane_vrn_new\printbmp\page1.bmp)");
    p_7 = make<Picture>({1266, 804, 96, 96}, this, "page1.bmp");

    const QFont song = fonts::font("宋体", -9);
    // The loop covers every direct child, so a control that needs another font, such as the copies
    // field, must get it afterwards.
    for (QWidget *control : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        control->setFont(song);
    em_pagecopy->setFont(fonts::font("宋体", -10));
    // Each cascade shows its first page in front.
    for (Picture *page : {p_1, p_2, p_3, p_6, p_5, p_4, p_8, p_7, p_9, p_10, p_11, p_12})
        page->raise();
    // A label names the key that takes Alt to the field beside it.
    for (const auto &[keys, field] : {std::pair<const char *, QWidget *>{"Alt+N", ddplb_printer},
                                      {"Alt+R", ddlb_printselect},
                                      {"Alt+F", em_pagecopy}})
        connect(new QShortcut(QKeySequence(keys), this), &QShortcut::activated, field,
                [field] { field->setFocus(Qt::ShortcutFocusReason); });
    setTabSequence({ddplb_printer, cb_printer_property, rb_pageall, rb_currentpage, rb_pagerange,
                    sle_pagerange, ddlb_printselect, em_pagecopy, cbx_pagecollate, cb_ok, cb_cancel});
}

// The order counts: the printer box has to be filled before the remembered name is looked up in
// it, and that lookup then overrides the system default chosen while filling.
void w_print_select::opened()
{
    wf_initwindowscontrols();
    // If the parameter holds no list, the pointer stays null and OK is disabled. ok() relies on
    // this, since it uses the pointer without a test of its own.
    if (const auto *list = parameter().get<RowStore *>())
        idw_datawindowtoprint = *list;
    cb_ok->setEnabled(idw_datawindowtoprint);
    of_getprinterslist();

    const QString wanted = rememberedPrinter().trimmed();
    // With nothing remembered, the selection made by of_getprinterslist() stands.
    if (wanted.isEmpty())
        return;
    // Positions count from 1 and itemText() from 0, so 0 is free to mean "not found". For a box
    // with A and B and the wanted name B, item 2 reads itemText(1) and found becomes 2. Names are
    // compared without outer blanks, and the last match wins.
    int found = 0;
    for (int item = 1; item <= ddplb_printer->count(); ++item) {
        if (ddplb_printer->itemText(item - 1).trimmed() == wanted)
            found = item;
    }
    ddplb_printer->selectItem(found);
    // The remembered printer has gone: another one is chosen by the user, not in their place.
    if (found == 0)
        dialogs::message("提示", QString("找不到打印机“%1”，请另选一台。").arg(wanted),
                         dialogs::Icon::Warning);
}

void w_print_select::of_getprinterslist()
{
    ddplb_printer->clear();
    const QString systemDefault = printers::systemDefault();
    // Stays 0 when the system default is not among the names, so no real entry is passed to
    // selectItem().
    int selected = 0;
    for (const QString &name : printers::names()) {
        const bool isDefault = name == systemDefault;
        const int item = ddplb_printer->append(name, isDefault ? "Custom074!" : "Print!");
        if (isDefault)
            selected = item;
    }
    ddplb_printer->selectItem(selected);
}

// Puts the controls into their starting state. The range field and the pictures depend on the page
// buttons and the collate box, so they are brought into line here as well.
void w_print_select::wf_initwindowscontrols()
{
    rb_pageall->setChecked(true);
    rb_currentpage->setChecked(false);
    rb_pagerange->setChecked(false);
    sle_pagerange->setEnabled(false);
    em_pagecopy->setText("1");
    cbx_pagecollate->setChecked(true);
    ddlb_printselect->selectItem(1);
    showCollation();
}

// Swaps two sets of six pictures that share the same space. Collated shows two cascades of pages
// 1, 2, 3; otherwise there are three pairs: page 1 twice, page 2 twice, page 3 twice.
void w_print_select::showCollation()
{
    const bool collated = cbx_pagecollate->isChecked();
    for (Picture *page : {p_1, p_2, p_3, p_6, p_5, p_4})
        page->setVisible(collated);
    for (Picture *page : {p_7, p_8, p_9, p_10, p_11, p_12})
        page->setVisible(!collated);
}

// The sheet sets up the printer's paper. Which printer takes the run's jobs is for OK alone to change, so
// that a cancel after it leaves everything as it was.
void w_print_select::showPrinterProperties()
{
    // Has to be read before the sheet opens, so that there is a name to go back to afterwards.
    const QString runsPrinter = printers::current();
    printing::setUp(ddplb_printer->text());
    printers::insistOn(runsPrinter);
}

// A printer that cannot be made current gets no job, and neither does any other; after a failure the
// window stays, so that the user can choose again.
void w_print_select::ok()
{
    const QString printer = ddplb_printer->text();
    // Comes before any setting is written, so a refused printer leaves both the list and
    // config.ini unchanged.
    if (!printers::choose(printer)) {
        dialogs::message("提示",
                         printer.isEmpty() ? "请选择打印机。" : QString("打印机“%1”不可用。").arg(printer),
                         dialogs::Icon::Warning);
        return;
    }
    RowStore &list = *idw_datawindowtoprint;
    // These are the list's own settings, so what is written below stays with it even when the
    // print does not end as Printed.
    PrintSettings &print = list.modifyDefinition().print;
    // Turns a position counted from 1 into a value counted from 0: entry 3 gives 2. With nothing
    // selected, 0 - 1 is raised to 0, the same value as the first entry.
    print.pages = PrintSettings::Pages(std::max(ddlb_printselect->selectedItem() - 1, 0));
    // An empty range stands for all pages. The current page is worked out from the list's current
    // row, and a typed range is passed on as it was entered.
    if (rb_pageall->isChecked())
        print.pageRange.clear();
    else if (rb_currentpage->isChecked())
        print.pageRange = QString::number(Pagination(list).pageOfRow(list.currentRow()));
    else if (rb_pagerange->isChecked())
        print.pageRange = sle_pagerange->text();
    // An empty field keeps the number of copies the list already had.
    if (!em_pagecopy->text().isEmpty())
        print.copies = em_pagecopy->text().toInt();
    print.collate = cbx_pagecollate->isChecked();
    // Only a list that already names a printer gets the new name; one without a name keeps none
    // and relies on the current printer set by choose().
    if (!print.printer.isEmpty())
        print.printer = printer;
    // Written before printing, so the choice is remembered whatever the outcome.
    ini::write("config.ini", "boot", remembered, printer);
    if (printing::print(list) == printing::Outcome::Printed)
        close();
}

#include "moc_w_print_select.cpp"
