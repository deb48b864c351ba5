#include "platform/ui/printer_setup_dialog.h"

#include "platform/report/printers.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"

using Orientation = PrintSettings::Orientation;

PrinterSetupDialog::PrinterSetupDialog(const QString &printer) : Window(Kind::Modal)
{
    setWindowTitle("打印设置");
    units::resize(this, 2080, 1130);
    makeControls();

    // A printer that the settings insist on but that is missing is not silently swapped for another.
    printerList->setText(printer);
    if (printerList->selectedItem() == 0 && printer.isEmpty())
        printerList->selectItem(1);
    describePrinter();
    if (const QString failure = printers::service().listingFailure(); !failure.isEmpty())
        m_description->setText(failure);
    else if (printerList->selectedItem() == 0)
        m_description->setText(QString("找不到打印机“%1”，请另选一台。").arg(printer));
    printerList->onModified.replace([this] { describePrinter(); });

    for (const Paper::Standard &standard : Paper::standards()) {
        paperList->append(standard.name);
        paperList->setItemData(paperList->count() - 1, standard.size);
    }
    paperList->append("自定义");
    paperList->setItemData(paperList->count() - 1, PrintSettings::customPaper);
    showPaper(printers::paper());
    paperList->onModified.replace([this] { showPaper(chosenPaper()); });
}

void PrinterSetupDialog::makeControls()
{
    using units::make;
    make<GroupBox>({50, 36, 1980, 360}, this, "打印机");
    make<Picture>({110, 140, 220, 192}, this, "icon:printer");
    make<Label>({380, 146, 170, 72}, this, "名称：");
    printerList = make<DropDownList>({550, 140, 1420, 84}, this, printers::names());
    m_description = make<Label>({550, 256, 1420, 72}, this);

    make<GroupBox>({50, 424, 1340, 440}, this, "纸张");
    make<Label>({110, 526, 170, 72}, this, "大小：");
    paperList = make<DropDownList>({280, 520, 1050, 84}, this);
    make<Label>({110, 646, 170, 72}, this, "宽度：");
    paperWidth = make<MaskedEdit>({280, 640, 240, 84}, this, "", "####.0");
    make<Label>({536, 646, 130, 72}, this, "毫米");
    make<Label>({780, 646, 170, 72}, this, "高度：");
    paperLength = make<MaskedEdit>({950, 640, 240, 84}, this, "", "####.0");
    make<Label>({1206, 646, 130, 72}, this, "毫米");
    make<Label>({110, 756, 1230, 72}, this, "单据已指定纸张或方向时，以单据为准。")->setEnabled(false);

    make<GroupBox>({1430, 424, 600, 440}, this, "方向");
    portrait = make<RadioButton>({1520, 540, 420, 84}, this, "纵向(&O)");
    landscape = make<RadioButton>({1520, 680, 420, 84}, this, "横向(&A)");

    auto *ok = make<Button>({1270, 950, 360, 108}, this, "确定");
    auto *cancel = make<Button>({1670, 950, 360, 108}, this, "取消");
    ok->onClicked.replace([this] { confirm(); });
    cancel->onClicked.replace([this] { close(); });
    setDefaultButton(ok);
    setCancelButton(cancel);
}

void PrinterSetupDialog::showPaper(const Paper &paper)
{
    paperList->setCurrentIndex(paperList->findData(paper.size));
    paperWidth->setText(QString::number(paper.fedMillimetres().width(), 'f', 1));
    paperLength->setText(QString::number(paper.fedMillimetres().height(), 'f', 1));
    for (MaskedEdit *side : {paperWidth, paperLength})
        side->setEnabled(paper.size == PrintSettings::customPaper);
    (paper.orientation == Orientation::Landscape ? landscape : portrait)->setChecked(true);
}

Paper PrinterSetupDialog::chosenPaper() const
{
    return {paperList->currentData().toInt(),
            {paperWidth->text().toDouble(), paperLength->text().toDouble()},
            landscape->isChecked() ? Orientation::Landscape : Orientation::Portrait};
}

void PrinterSetupDialog::describePrinter()
{
    if (printerList->text() == printers::pdfOutput())
        m_description->setText("打印时选择要保存的文件");
    else
        m_description->setText(printerList->selectedItem() == 1 ? "系统默认打印机" : "");
}

void PrinterSetupDialog::confirm()
{
    if (!chosenPaper().isValid()) {
        dialogs::message("提示", "纸张的宽度和高度应在 10 到 5000 毫米之间。");
        paperWidth->setFocus();
    } else if (printerList->selectedItem() == 0) {
        dialogs::message("提示", "请选择打印机。");
    } else if (!printers::choose(printerList->text())) {
        dialogs::message("提示", "所选打印机已不可用。");
    } else {
        printers::setPaper(chosenPaper());
        closeWith(1);
    }
}

#include "moc_printer_setup_dialog.cpp"
