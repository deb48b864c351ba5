// The window manager's close of the main window, asked while a statement waits for the server, is carried out
// once the box that follows the wait has been answered, with the main window's own question.

#include "context/context.h"
#include "platform/core/ini.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialogs.h"
#include "support/shop.h"
#include "support/side_program.h"
#include "support/widgets.h"
#include "tabrel/main_window/w_main2.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Tells of each box, by its text, once the window manager has given it the keyboard, so that a key that
// the test then presses goes to the box.
void tellOfEachBox()
{
    auto *look = new QTimer(qApp);
    auto *told = new QPointer<QWidget>;
    QObject::connect(look, &QTimer::timeout, [told] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box || !box->isVisible() || !box->isActiveWindow() || *told == box)
            return;
        *told = box;
        QString texts;
        for (const QLabel *label : box->findChildren<QLabel *>())
            texts += label->text();
        SideProgram::tell("box " + texts.simplified().remove(' '));
    });
    look->start(50);
}

// The real main window; a statement that keeps the server busy for two seconds, and then a box, as a failed
// statement's is.
const SideProgram::Entry closeWhileWaiting("a close while a statement waits", [] {
    Shop shop;
    ini::write(context().gs_inipath, "app_env", "tips", "0");
    auto *frame = widgets::open(std::make_unique<w_main2>());
    tellOfEachBox();
    // Once the window manager has given it the keyboard, as its Alt+F4 goes to that window.
    auto *start = new QTimer(frame);
    QObject::connect(start, &QTimer::timeout, frame, [frame, start] {
        if (!frame->isActiveWindow()) {
            frame->activateWindow();
            return;
        }
        start->stop();
        SideProgram::tell("waiting " + QString::number(frame->winId()));
        sqlca().selectRow("select sleep(2)");
        dialogs::message("提示", "等待结束");
    });
    start->start(200);
    windows::runUntilAllClosed();
    SideProgram::tell("ended");
    return EXIT_SUCCESS;
});

TEST(CloseDuringWaitOnX, theMainWindowsCloseAskedWhileAStatementWaitsIsCarriedOutAfterItsBox)
{
    const VirtualDisplay display(VirtualDisplay::Desktop::Openbox);
    SideProgram side("a close while a statement waits", display);
    const QStringList waiting = side.await("waiting");
    ASSERT_EQ(waiting.size(), 2) << side.silence().toStdString();
    ASSERT_EQ(display.activeWindow(), waiting[1].toULongLong());
    QThread::msleep(300);
    display.press("alt+F4");
    EXPECT_EQ(side.await("box", 10000), (QStringList{"box", "等待结束"})) << side.silence().toStdString();
    display.press("Return");
    EXPECT_EQ(side.await("box", 10000), (QStringList{"box", "您真的要退出系统吗？"}))
        << side.silence().toStdString();
    display.press("Return");
    EXPECT_EQ(side.await("ended", 10000), QStringList{"ended"}) << side.silence().toStdString();
}

} // namespace
