// The delivery note printed through a real print queue of a private CUPS server, as a shop prints it.
#include "platform/core/ini.h"
#include "platform/core/paths.h"
#include "platform/report/print_job.h"
#include "platform/report/printers.h"
#include "platform/ui/controls/drop_down_list.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/print_wait_dialog.h"
#include "platform/ui/printer_setup_dialog.h"
#include "platform/ui/printing.h"
#include "quillon/lists/dw_keysearch.h"
#include "sordin/printing/w_print_select.h"
#include "support/delivery_notes.h"
#include "support/numbered_list.h"
#include "support/pdf.h"
#include "support/print_queue.h"
#include "support/shop_test.h"
#include "support/toolbar.h"

#include "platform/core/settings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPrinter>
#include <QScopeGuard>
#include <QTransform>

namespace {

using dialogs::Answer;

constexpr int dpi = 100;

// The real print system is asked off the window's thread; its list comes within one limit.
void waitForPrinters(const PrinterSetupDialog &setUp)
{
    EXPECT_TRUE(widgets::waitUntil([&] { return !setUp.isAsking(); }, 30'000));
}

// The share of the ink of one page that has no ink of the other within `reach` dots: small when both
// put the same lines and glyphs in the same places, whatever fonts drew them.
double strayInk(const QImage &one, const QImage &other, int reach)
{
    const auto dark = [](const QImage &page, int x, int y) {
        return x >= 0 && y >= 0 && x < page.width() && y < page.height() && page.constScanLine(y)[x] < 128;
    };
    qint64 ink = 0, stray = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            if (!dark(one, x, y))
                continue;
            ++ink;
            bool near = false;
            for (int dy = -reach; dy <= reach && !near; ++dy)
                for (int dx = -reach; dx <= reach && !near; ++dx)
                    near = dark(other, x + dx, y + dy);
            stray += !near;
        }
    return ink ? double(stray) / ink : 1;
}

class RealPrintQueue : public ShopTest
{
protected:
    static void SetUpTestSuite()
    {
        if (PrintQueue::unavailable().isEmpty())
            queue = new PrintQueue;
    }
    static void TearDownTestSuite() { delete std::exchange(queue, nullptr); }

    void SetUp() override
    {
        if (!queue)
            GTEST_SKIP() << qPrintable(PrintQueue::unavailable());
        queue->reset();
        delivery_notes::addMasterData(*this);
        note = delivery_notes::open(*this);
    }

    void click(const QString &caption) { toolbar::click(*note->dw_toolbar, caption); }

    // Prints by the toolbar, choosing the printer in the set-up dialog that it opens.
    void print(const QString &printer)
    {
        widgets::inNextModal<PrinterSetupDialog>([printer](PrinterSetupDialog &setUp) {
            waitForPrinters(setUp);
            const int item = setUp.printerList->findText(printer) + 1;
            ASSERT_GT(item, 0) << qPrintable(printer) << " is not in the list";
            setUp.printerList->selectItem(item);
            widgets::clickButton(&setUp, "确定");
        });
        click("打印");
    }

    // The file that the queue writes for the next print, once it has written `count` files in all.
    QString printedThroughQueue(int count)
    {
        print(queue->name());
        const QStringList files = queue->waitForOutput(count);
        EXPECT_EQ(files.size(), count);
        return files.size() == count ? files.last() : QString();
    }

    QString printedAsPdf()
    {
        const QString file = folder.path("own.pdf");
        dialogs.pickFile(file);
        print(printers::pdfOutput());
        return file;
    }

    void saveNote()
    {
        delivery_notes::fill(*note, "张三商店", 1);
        click("保存");
        ASSERT_EQ(delivery_notes::withoutAdded(dialogs.takeTexts()), QStringList{"保存成功"});
    }

    static inline PrintQueue *queue = nullptr;
    w_delivery_note *note = nullptr;
};

// The queue draws the text again in fonts of its own, so where it lies is seen on the drawn page.
// A sheet printed across comes out of the queue as the sheet is fed, its drawing turned a quarter to the
// left.
void expectDrawnAlike(const QString &own, int ownPage, const QString &queued, int queuedPage,
                      bool turned = false)
{
    const QImage drawn = pdf::render(own, ownPage, dpi), there = pdf::render(queued, queuedPage, dpi);
    const QImage here = turned ? drawn.transformed(QTransform().rotate(-90)) : drawn;
    const QRectF ink = pdf::inkBox(here, dpi), queuedInk = pdf::inkBox(there, dpi);
    ASSERT_FALSE(ink.isNull());
    for (const auto edge : {&QRectF::left, &QRectF::top, &QRectF::right, &QRectF::bottom})
        EXPECT_NEAR((queuedInk.*edge)(), (ink.*edge)(), 0.5) << "page " << queuedPage;
    EXPECT_LT(strayInk(here, there, 2), 0.02) << "page " << queuedPage;
    EXPECT_LT(strayInk(there, here, 2), 0.02) << "page " << queuedPage;
}

TEST_F(RealPrintQueue, aNoteComesOutOnItsPaperTurnedAsItsSettingsSayWithItsTextWhereThePdfHasIt)
{
    delivery_notes::fill(*note, "张三商店", 3);
    click("保存");
    const struct {
        QString settings;
        QSizeF fed; // millimetres, as the sheet goes through the printer
        bool turned;
    } papers[] = {
        {R"("paperSize": 256, "customWidth": 241, "customLength": 140,)", {241, 140}, false},
        {R"("paperSize": 9, "orientation": "landscape",)", {210, 297}, true},
        {R"("paperSize": 9, "orientation": "portrait",)", {210, 297}, false},
    };
    const QString path = paths::resolve("报表/送货单.psr"); // which the first print writes
    int printed = 0;
    QByteArray written = papers[0].settings.toUtf8();
    for (const auto &paper : papers) {
        if (printed > 0) {
            const QByteArray settings = paths::readFile(path).value_or("");
            ASSERT_TRUE(settings.contains(written)) << settings.constData();
            ASSERT_TRUE(
                paths::writeFile(path, QByteArray(settings).replace(written, paper.settings.toUtf8())));
            written = paper.settings.toUtf8();
        }
        const QString own = printedAsPdf();
        const QString queued = printedThroughQueue(++printed);
        const QList<pdf::Page> ownPages = pdf::read(own), queuedPages = pdf::read(queued);
        ASSERT_FALSE(ownPages.isEmpty());
        ASSERT_EQ(queuedPages.size(), ownPages.size());
        for (int page = 1; page <= queuedPages.size(); ++page) {
            EXPECT_NEAR(queuedPages[page - 1].size.width(), paper.fed.width(), 0.5)
                << qPrintable(paper.settings);
            EXPECT_NEAR(queuedPages[page - 1].size.height(), paper.fed.height(), 0.5)
                << qPrintable(paper.settings);
            expectDrawnAlike(own, page, queued, page, paper.turned);
        }
        if (const QString shots = qEnvironmentVariable("TABREL_SHOTS"); !shots.isEmpty())
            pdf::render(queued, 1, dpi)
                .save(QDir(shots).filePath(QString("print_queue_%1.png").arg(printed)));
    }
}

TEST_F(RealPrintQueue, copiesAndPagesComeOutInTheirOrder)
{
    delivery_notes::fill(*note, "李四超市", 23);
    click("保存");
    const QString own = printedAsPdf();
    ASSERT_EQ(pdf::read(own).size(), 3);
    const QString queued = printedThroughQueue(1);
    ASSERT_EQ(pdf::read(queued).size(), 3);
    for (int page = 1; page <= 3; ++page)
        expectDrawnAlike(own, page, queued, page);

    const QString path = paths::resolve("报表/送货单.psr");
    QByteArray settings = paths::readFile(path).value();
    ASSERT_TRUE(paths::writeFile(path, settings.replace(R"("paperSize")", R"("copies": 2, "paperSize")")));
    const QString twice = printedThroughQueue(2);
    ASSERT_EQ(pdf::read(twice).size(), 6);
    for (int page = 1; page <= 6; ++page)
        expectDrawnAlike(own, (page - 1) % 3 + 1, twice, page);
}

TEST_F(RealPrintQueue, theSettingsPrinterIsUsedAndAMissingOneIsNotSwappedForAnother)
{
    saveNote();
    printers::insistOn(queue->name());
    widgets::inNextModal<PrinterSetupDialog>([this](PrinterSetupDialog &setUp) {
        waitForPrinters(setUp);
        EXPECT_EQ(setUp.printerList->text(), queue->name());
        widgets::clickButton(&setUp, "确定");
    });
    click("打印");
    EXPECT_EQ(queue->waitForOutput(1).size(), 1);

    printers::insistOn("仓库的旧打印机");
    widgets::inNextModal<PrinterSetupDialog>([](PrinterSetupDialog &setUp) {
        waitForPrinters(setUp);
        EXPECT_EQ(setUp.printerList->selectedItem(), 0);
        const QList<Label *> labels = setUp.findChildren<Label *>();
        EXPECT_TRUE(std::ranges::any_of(labels, [](const Label *label) {
            return label->text() == "找不到打印机“仓库的旧打印机”，请另选一台。";
        }));
        widgets::screenshot(&setUp, "printer_setup_missing");
        widgets::clickButton(&setUp, "确定");
        EXPECT_EQ(setUp.printerList->selectedItem(), 0);
        widgets::clickButton(&setUp, "取消");
    });
    click("打印");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"请选择打印机。"});
    RowStore list;
    fillNumberedList(list, 3);
    PrintJob job(list);
    EXPECT_FALSE(job.printOn(printers::current()));
    EXPECT_EQ(job.error(), "找不到打印机“仓库的旧打印机”");
    EXPECT_EQ(queue->waitForOutput(2, 2000).size(), 1);
}

TEST_F(RealPrintQueue, aQueueThatWillNotTakeTheJobSaysSoAndNothingIsPrinted)
{
    saveNote();
    queue->stop();
    print(queue->name());
    EXPECT_EQ(dialogs.takeTexts(), QStringList{QString("打印机“%1”已暂停").arg(queue->name())});
    queue->start();
    queue->refuse();
    print(queue->name());
    EXPECT_EQ(dialogs.takeTexts(), QStringList{QString("打印机“%1”不接受打印作业").arg(queue->name())});
    queue->accept();

    // The set-up takes the queue as the print system listed it; that it has gone since is told by the
    // print, which asks again.
    widgets::inNextModal<PrinterSetupDialog>([this](PrinterSetupDialog &setUp) {
        waitForPrinters(setUp);
        setUp.printerList->selectItem(setUp.printerList->findText(queue->name()) + 1);
        queue->remove();
        widgets::clickButton(&setUp, "确定");
    });
    click("打印");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{QString("找不到打印机“%1”").arg(queue->name())});
    EXPECT_EQ(queue->waitForOutput(1, 2000).size(), 0);
    EXPECT_EQ(queue->pendingJobs(), 0);
}

// The system's print service, whose queue is removed while the job's pages are painted, before the job
// reaches the print system.
class QueueRemovedDuringTheJob : public printers::Service
{
public:
    QueueRemovedDuringTheJob(printers::Service &system, PrintQueue &queue) : m_system(system), m_queue(queue)
    {}

    QStringList installed() override { return m_system.installed(); }
    QString listingFailure() override { return m_system.listingFailure(); }
    std::unique_ptr<QPrinter> open(const QString &name) override { return m_system.open(name); }
    QString refusal(const QString &name) override { return m_system.refusal(name); }
    QString print(const QString &name, const QString &documentName, const printers::Painting &paint) override
    {
        return m_system.print(name, documentName, [&](QPagedPaintDevice &device) {
            m_queue.remove();
            return paint(device);
        });
    }

private:
    printers::Service &m_system;
    PrintQueue &m_queue;
};

// A queue that goes while its job is on the way, and a print system that is gone (ended, not frozen): each
// is told, nothing is counted as printed, and CUPS is left without a job.
TEST_F(RealPrintQueue, aQueueOrPrintSystemGoneDuringTheJobIsToldAndNothingCountsAsPrinted)
{
    saveNote();
    RowStore list;
    fillNumberedList(list, 3);
    const auto notPrinted = [&](const QString &told) {
        PrintJob job(list);
        EXPECT_FALSE(job.printOn(queue->name()));
        EXPECT_TRUE(job.error().startsWith(told)) << qPrintable(job.error());
        queue->reset();
        EXPECT_EQ(queue->waitForOutput(1, 2000).size(), 0);
        EXPECT_EQ(queue->pendingJobs(), 0);
    };

    QueueRemovedDuringTheJob removing(printers::service(), *queue);
    printers::setService(&removing);
    const auto system = qScopeGuard([] { printers::setService(nullptr); });
    const QString gone = QString("找不到打印机“%1”").arg(queue->name());
    print(queue->name());
    const QStringList told = dialogs.takeTexts();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(gone)) << qPrintable(told[0]);
    queue->reset();
    notPrinted(gone);
    printers::setService(nullptr);

    queue->kill();
    widgets::inNextModal<PrinterSetupDialog>([&](PrinterSetupDialog &setUp) {
        waitForPrinters(setUp);
        EXPECT_EQ(setUp.printerList->findText(queue->name()), -1);
        const QList<Label *> labels = setUp.findChildren<Label *>();
        EXPECT_TRUE(std::ranges::any_of(
            labels, [](const Label *label) { return label->text() == "无法连接打印系统，请检查打印服务"; }));
        widgets::clickButton(&setUp, "取消");
    });
    click("打印");
    EXPECT_EQ(dialogs.takeTexts(), QStringList());
    PrintJob job(list);
    EXPECT_FALSE(job.printOn(queue->name()));
    EXPECT_EQ(job.error(), "无法连接打印系统（CUPS），打印没有完成。");
    queue->revive();
    queue->reset();
    EXPECT_EQ(queue->waitForOutput(1, 2000).size(), 0);
    EXPECT_EQ(queue->pendingJobs(), 0);
}

TEST_F(RealPrintQueue, aJobThatThePrintSystemRefusesIsToldInItsWordsAndNotCountedAsPrinted)
{
    saveNote();
    queue->limitRequests(2000); // as a full spool refuses it
    const auto unlimited = qScopeGuard([] { queue->limitRequests(0); });
    RowStore list;
    fillNumberedList(list, 3);
    PrintJob job(list);
    EXPECT_FALSE(job.printOn(queue->name()));
    EXPECT_TRUE(job.error().startsWith(QString("打印机“%1”没有接受打印作业，没有打印。").arg(queue->name())))
        << qPrintable(job.error());
    EXPECT_TRUE(job.error().contains("打印系统（CUPS）回答：")) << qPrintable(job.error());

    print(queue->name());
    EXPECT_EQ(dialogs.takeTexts(), QStringList{job.error()});
    EXPECT_EQ(queue->waitForOutput(1, 2000).size(), 0);
    EXPECT_EQ(queue->pendingJobs(), 0);
}

TEST_F(RealPrintQueue, aPrintSystemThatDoesNotAnswerIsToldAtItsLimit)
{
    saveNote();
    const Setting limit{"printing", "timeout"};
    ASSERT_TRUE(limit.set("2"));
    const QString silent = "打印系统（CUPS）在 2 秒内没有回答";
    queue->freeze();
    const auto thawed = qScopeGuard([&] {
        queue->thaw();
        (void)limit.set({});
        printers::setService(nullptr);
    });
    widgets::inNextModal<PrinterSetupDialog>([&](PrinterSetupDialog &setUp) {
        waitForPrinters(setUp);
        EXPECT_EQ(setUp.printerList->findText(queue->name()), -1);
        const QList<Label *> labels = setUp.findChildren<Label *>();
        EXPECT_TRUE(std::ranges::any_of(labels, [&](const Label *label) {
            return label->text() == "打印系统在 2 秒内没有回答，请检查打印服务";
        }));
        widgets::screenshot(&setUp, "printer_setup_silent");
        widgets::clickButton(&setUp, "取消");
    });
    click("打印");
    RowStore list;
    fillNumberedList(list, 3);
    PrintJob job(list);
    EXPECT_FALSE(job.printOn(queue->name()));
    EXPECT_TRUE(job.error().startsWith(silent)) << qPrintable(job.error());
    EXPECT_EQ(dialogs.takeTexts(), QStringList());
}

// While the print system keeps silent the window says that it waits and Esc closes it at once; a queue
// chosen before the silence is taken by 确定 without asking again.
TEST_F(RealPrintQueue, aFrozenPrintSystemHoldsTheSetUpForOneLimitAtMostAndEscEndsTheWait)
{
    const Setting limit{"printing", "timeout"};
    ASSERT_TRUE(limit.set("30"));
    const auto thawed = qScopeGuard([&] {
        queue->thaw();
        (void)limit.set({});
        printers::setService(nullptr);
    });
    queue->freeze();
    widgets::inNextModal<PrinterSetupDialog>([&](PrinterSetupDialog &setUp) {
        EXPECT_TRUE(setUp.isAsking());
        EXPECT_FALSE(setUp.printerList->isEnabled());
        const QList<Label *> labels = setUp.findChildren<Label *>();
        EXPECT_TRUE(std::ranges::any_of(labels, [](const Label *label) {
            return label->text() == "正在询问打印系统，请稍候……（Esc 取消）";
        }));
        widgets::screenshot(&setUp, "printer_setup_asking");
        widgets::press(Qt::Key_Escape);
        EXPECT_TRUE(setUp.hasClosed());
    });
    EXPECT_FALSE(printing::setUp());
    queue->thaw();
    printers::setService(nullptr);

    widgets::inNextModal<PrinterSetupDialog>([&](PrinterSetupDialog &setUp) {
        waitForPrinters(setUp);
        setUp.printerList->selectItem(setUp.printerList->findText(queue->name()) + 1);
        queue->freeze();
        widgets::clickButton(&setUp, "确定");
        EXPECT_TRUE(setUp.hasClosed());
    });
    EXPECT_TRUE(printing::setUp());
    EXPECT_EQ(dialogs.takeTexts(), QStringList());
    EXPECT_EQ(printers::current(), queue->name());
}

// Paints of a window and of what lies in it.
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget *window) : m_window(window) { qApp->installEventFilter(this); }
    ~PaintCount() override { qApp->removeEventFilter(this); }
    int count = 0;

private:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Paint && widget &&
            (widget == m_window || m_window->isAncestorOf(widget)))
            ++count;
        return false;
    }
    QWidget *m_window;
};

// The print system freezes once the queue is chosen: the job is handed over off the window's thread, the
// note paints meanwhile under a box that says that it waits, and the box goes with the message within one
// limit; Esc gives up at once, and nothing is printed after the thaw.
TEST_F(RealPrintQueue, aPrintSystemFrozenAtPrintingHoldsTheNoteOneLimitAtMostWhileItPaints)
{
    saveNote();
    const Setting limit{"printing", "timeout"};
    ASSERT_TRUE(limit.set("3"));
    const auto thawed = qScopeGuard([&] {
        queue->thaw();
        (void)limit.set({});
        printers::setService(nullptr);
    });
    QElapsedTimer waited;
    const auto printFrozen = [&](std::function<void(PrintWaitDialog &)> inBox) {
        widgets::inNextModal<PrinterSetupDialog>([&](PrinterSetupDialog &setUp) {
            waitForPrinters(setUp);
            setUp.printerList->selectItem(setUp.printerList->findText(queue->name()) + 1);
            queue->freeze();
            waited.start();
            widgets::clickButton(&setUp, "确定");
        });
        widgets::inNextModal<PrintWaitDialog>(inBox);
        click("打印");
    };

    PaintCount painted(note);
    printFrozen([&](PrintWaitDialog &box) {
        widgets::screenshot(&box, "print_waiting");
        const int before = painted.count;
        note->update();
        EXPECT_TRUE(widgets::waitUntil([&] { return painted.count > before; }, 2000));
        EXPECT_FALSE(box.hasClosed());
        EXPECT_TRUE(widgets::waitUntil([&] { return box.hasClosed(); }, 10'000));
    });
    EXPECT_LT(waited.elapsed(), 3000 + 2500);
    EXPECT_EQ(dialogs.takeTexts(),
              QStringList{"打印系统（CUPS）在 3 秒内没有回答，打印没有完成。请检查打印服务是否在运行。"});

    queue->thaw();
    printers::setService(nullptr);
    printFrozen([&](PrintWaitDialog &box) {
        widgets::press(Qt::Key_Escape);
        EXPECT_TRUE(box.hasClosed());
    });
    EXPECT_LT(waited.elapsed(), 3000);
    EXPECT_EQ(dialogs.takeTexts(),
              QStringList{QString("已取消打印，打印作业没有交给打印机“%1”。").arg(queue->name())});
    queue->thaw();
    EXPECT_EQ(queue->waitForOutput(1, 3000).size(), 0);
    EXPECT_EQ(queue->pendingJobs(), 0);
}

// With no printer chosen, the print system is asked for its default off the window's thread as well: a box
// says so while the window paints, Esc gives up before anything goes to the queue, and a silence to the limit
// is told, not taken for a system without printers.
TEST_F(RealPrintQueue, theDefaultQueueIsAskedWhileTheWindowPaintsAndEscGivesUp)
{
    RowStore list;
    fillNumberedList(list, 3);
    const Setting limit{"printing", "timeout"};
    ASSERT_TRUE(limit.set("3"));
    printers::setService(nullptr);
    const auto thawed = qScopeGuard([&] {
        queue->thaw();
        (void)limit.set({});
        printers::setService(nullptr);
    });
    queue->freeze();
    QElapsedTimer waited;
    waited.start();
    PaintCount painted(note);
    widgets::inNextModal<PrintWaitDialog>([&](PrintWaitDialog &box) {
        widgets::screenshot(&box, "print_asking");
        const QList<Label *> labels = box.findChildren<Label *>();
        EXPECT_TRUE(std::ranges::any_of(labels, [](const Label *label) {
            return label->text() == "正在询问打印系统，请稍候……\n（Esc 取消）";
        }));
        const int before = painted.count;
        note->update();
        EXPECT_TRUE(widgets::waitUntil([&] { return painted.count > before; }, 2000));
        widgets::press(Qt::Key_Escape);
        EXPECT_TRUE(box.hasClosed());
    });
    EXPECT_EQ(printing::print(list), printing::Outcome::Cancelled);
    EXPECT_LT(waited.elapsed(), 3000);
    EXPECT_EQ(dialogs.takeTexts(), QStringList{});

    // Kept waiting to the limit, it says that the print system did not answer; no file is asked for.
    queue->thaw();
    printers::setService(nullptr);
    queue->freeze();
    waited.start();
    widgets::inNextModal<PrintWaitDialog>([](PrintWaitDialog &box) {
        EXPECT_TRUE(widgets::waitUntil([&] { return box.hasClosed(); }, 10'000));
    });
    EXPECT_EQ(printing::print(list), printing::Outcome::Failed);
    EXPECT_LT(waited.elapsed(), 3000 + 2500);
    EXPECT_EQ(dialogs.takeTexts(),
              QStringList{"找不到默认打印机，打印没有完成。\n打印系统在 3 秒内没有回答，请检查打印服务"});

    queue->thaw();
    printers::setService(nullptr);
    EXPECT_EQ(printing::print(list), printing::Outcome::Printed);
    EXPECT_EQ(queue->waitForOutput(1).size(), 1);
}

TEST_F(RealPrintQueue, thePrintDialogOffersTheQueueAndOpensOnTheRememberedPrinterIfItIsThere)
{
    auto *host = widgets::open(std::make_unique<Window>());
    auto *list = new dw_keysearch(host);
    fillNumberedList(*list, 3);
    const auto inDialog = [&](std::function<void(w_print_select &)> action) {
        widgets::inNextModal<w_print_select>(action);
        windows::open("w_print_select", Parcel::of<RowStore *>(list), host);
    };

    ini::write("config.ini", "boot", "printer_defalut", queue->name());
    inDialog([this](w_print_select &dialog) {
        EXPECT_EQ(dialog.ddplb_printer->text(), queue->name());
        widgets::clickButton(&dialog, "确定");
    });
    EXPECT_EQ(queue->waitForOutput(1).size(), 1);

    ini::write("config.ini", "boot", "printer_defalut", "仓库的旧打印机");
    inDialog([](w_print_select &dialog) {
        EXPECT_EQ(dialog.ddplb_printer->selectedItem(), 0);
        widgets::clickButton(&dialog, "确定");
        widgets::clickButton(&dialog, "取消");
    });
    EXPECT_EQ(dialogs.takeTexts(),
              (QStringList{"找不到打印机“仓库的旧打印机”，请另选一台。", "请选择打印机。"}));
    EXPECT_EQ(queue->waitForOutput(2, 2000).size(), 1);
}

} // namespace
