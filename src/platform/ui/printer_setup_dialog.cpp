/*
 * Fills a printer list and a paper list, lets the user change both, and writes them to the run's
 * settings only on confirmation. The constructor builds the controls first, since the steps after
 * it fill them. The printer list then comes either directly or from a thread, and both ways end in
 * showPrinters(), which keeps the listing that descriptions and the final check are judged by.
 * Paper goes round between showPaper(), which writes the controls, and chosenPaper(), which reads
 * them back.
 */
#include "platform/ui/printer_setup_dialog.h"

#include "platform/report/printers.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"

#include <QThread>

#include <memory>

using Orientation = PrintSettings::Orientation;

PrinterSetupDialog::PrinterSetupDialog(const QString &printer) : Window(Kind::Modal), m_wanted(printer)
{
    setWindowTitle("打印设置");
    units::resize(this, 2080, 1130);
    makeControls();
    printerList->onModified.replace([this] { describePrinter(); });

    for (const Paper::Standard &standard : Paper::standards()) {
        paperList->append(standard.name);
        paperList->setItemData(paperList->count() - 1, standard.size);
    }
    paperList->append("自定义");
    // The custom entry carries its own size value as data, so showPaper() finds it by the same
    // search as the standard ones.
    paperList->setItemData(paperList->count() - 1, PrintSettings::customPaper);
    showPaper(printers::paper());
    // At a new choice chosenPaper() reads the new size with the old sides still in the fields, and
    // showPaper() then writes back the sides that belong to it. The handler is set after the list
    // is filled, so filling cannot run it.
    paperList->onModified.replace([this] { showPaper(chosenPaper()); });

    if (printers::service().answersAtOnce())
        showPrinters(printers::listing());
    else
        askPrintSystem();
}

// The print system is asked once, off the window's thread: the window paints and takes Esc meanwhile,
// and the answer, or the silence at the limit, comes within one limit.
void PrinterSetupDialog::askPrintSystem()
{
    m_asking = true;
    printerList->setEnabled(false);
    m_ok->setEnabled(false);
    m_description->setText("正在询问打印系统，请稍候……（Esc 取消）");
    // The listing is owned by the thread's function and the slot together, so it outlives a window
    // that is closed while the print system is still silent.
    auto listed = std::make_shared<printers::Listing>();
    QThread *asker = QThread::create([listed] { *listed = printers::listing(); });
    // With the window as context the slot runs on the window's thread and is dropped if the window
    // goes first. The signal comes after the function has returned, so the listing is read without
    // a lock.
    connect(asker, &QThread::finished, this, [this, listed] { showPrinters(*listed); });
    // The thread object has no parent and frees itself, whether or not the window still exists.
    connect(asker, &QThread::finished, asker, &QObject::deleteLater);
    asker->start();
}

// A printer that the settings insist on but that is missing is not silently swapped for another.
void PrinterSetupDialog::showPrinters(const printers::Listing &listed)
{
    m_asking = false;
    m_listed = listed;
    printerList->clear();
    for (const QString &name : listed.installed)
        printerList->append(name);
    printerList->append(printers::pdfOutput());
    printerList->setText(m_wanted);
    // Items count from 1, and 0 means that none is selected. With no printer wanted the first
    // entry is taken, which is the PDF output where nothing is installed.
    if (printerList->selectedItem() == 0 && m_wanted.isEmpty())
        printerList->selectItem(1);
    printerList->setEnabled(true);
    m_ok->setEnabled(true);
    describePrinter();
    // These texts come after describePrinter() because they replace what it wrote; the next change
    // of printer replaces them in turn.
    if (!listed.failure.isEmpty())
        m_description->setText(listed.failure);
    else if (printerList->selectedItem() == 0)
        m_description->setText(QString("找不到打印机“%1”，请另选一台。").arg(m_wanted));
}

bool PrinterSetupDialog::isAsking() const
{
    return m_asking;
}

void PrinterSetupDialog::makeControls()
{
    using units::make;
    make<GroupBox>({50, 36, 1980, 360}, this, "打印机");
    make<Picture>({110, 140, 220, 192}, this, "icon:printer");
    make<Label>({380, 146, 170, 72}, this, "名称：");
    printerList = make<DropDownList>({550, 140, 1420, 84}, this);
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

    m_ok = make<Button>({1270, 950, 360, 108}, this, "确定");
    auto *cancel = make<Button>({1670, 950, 360, 108}, this, "取消");
    m_ok->onClicked.replace([this] { confirm(); });
    cancel->onClicked.replace([this] { close(); });
    setDefaultButton(m_ok);
    setCancelButton(cancel);
}

void PrinterSetupDialog::showPaper(const Paper &paper)
{
    paperList->setCurrentIndex(paperList->findData(paper.size));
    // One decimal is kept, and chosenPaper() reads the sides from this text: 98.43 is shown and
    // read back as 98.4.
    paperWidth->setText(QString::number(paper.fedMillimetres().width(), 'f', 1));
    paperLength->setText(QString::number(paper.fedMillimetres().height(), 'f', 1));
    for (MaskedEdit *side : {paperWidth, paperLength})
        side->setEnabled(paper.size == PrintSettings::customPaper);
    (paper.orientation == Orientation::Landscape ? landscape : portrait)->setChecked(true);
}

Paper PrinterSetupDialog::chosenPaper() const
{
    // A side that is empty or no number reads as 0.
    return {paperList->currentData().toInt(),
            {paperWidth->text().toDouble(), paperLength->text().toDouble()},
            landscape->isChecked() ? Orientation::Landscape : Orientation::Portrait};
}

void PrinterSetupDialog::describePrinter()
{
    // An empty system default is ruled out first, since an empty choice would otherwise equal it
    // and be called the default.
    if (printerList->text() == printers::pdfOutput())
        m_description->setText("打印时选择要保存的文件");
    else
        m_description->setText(!m_listed.systemDefault.isEmpty() &&
                                       printerList->text() == m_listed.systemDefault
                                   ? "系统默认打印机"
                                   : "");
}

// The printer is held to what the print system listed when the window asked, not asked for again.
void PrinterSetupDialog::confirm()
{
    const QString printer = printerList->text();
    // Until the answer is in, the kept listing is empty and a printer cannot be checked against
    // it.
    if (m_asking)
        return;
    if (!chosenPaper().isValid()) {
        dialogs::message("提示", "纸张的宽度和高度应在 10 到 5000 毫米之间。");
        paperWidth->setFocus();
    } else if (printerList->selectedItem() == 0) {
        dialogs::message("提示", "请选择打印机。");
    } else if (!m_listed.installed.contains(printer) && printer != printers::pdfOutput()) {
        dialogs::message("提示", "所选打印机已不可用。");
    } else {
        // Both settings are written after the last check, so a refused confirmation leaves the
        // run's printer and paper as they were.
        printers::insistOn(printer);
        printers::setPaper(chosenPaper());
        closeWith(1);
    }
}

#include "moc_printer_setup_dialog.cpp"
