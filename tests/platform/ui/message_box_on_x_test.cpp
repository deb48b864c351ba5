#include "context/context.h"
#include "platform/core/ini.h"
#include "platform/ui/dialogs.h"
#include "quillon/admin/catalogue_window.h"
#include "support/shop.h"
#include "support/side_program.h"
#include "support/views.h"
#include "support/widgets.h"
#include "tabrel/main_window/w_main2.h"
#include <QThread>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// Tells of the first box that comes up: its window and the window that it is transient for.
// Once it has closed, tells how many functions the list shows.
void tellOfTheBox(const DataView &functions)
{
    auto *look = new QTimer(qApp);
    QObject::connect(look, &QTimer::timeout, [look, &functions] {
        auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        look->stop();
        const QWindow *beneath = box->windowHandle()->transientParent();
        std::cout << "box " << box->winId() << ' ' << (beneath ? beneath->winId() : 0) << std::endl;
        QObject::connect(box, &QDialog::finished, [&functions] {
            QTimer::singleShot(0,
                               [&functions] { std::cout << "closed " << functions.rowCount() << std::endl; });
        });
    });
    look->start(50);
}

// 菜单管理, a window of its own, opened from the real main window as its navigation opens it. It tells where
// a module lies in it, and once that is clicked, where its first function lies; where 删除二级 lies, and then
// of the box that a click there brings up.
const SideProgram::Entry menuManager("a question from the menu manager", [] {
    Shop shop;
    ini::write(context().gs_inipath, "app_env", "tips", "0");
    auto *frame = widgets::open(std::make_unique<w_main2>());
    frame->of_select_function(207000);
    widgets::settle();
    auto *manager = static_cast<CatalogueWindow *>(windows::find("w_menu_manager"));
    if (!manager)
        return EXIT_FAILURE;
    const auto at = [manager](const DataView &list, int row, const QString &column) {
        return list.mapTo(manager, views::centreOf(list, row, column));
    };
    const QPoint module = at(*manager->dw_1, 3, "modulename");
    std::cout << "module " << module.x() << ' ' << module.y() << std::endl;
    auto *shown = new QTimer(qApp);
    QObject::connect(shown, &QTimer::timeout, [=] {
        if (manager->dw_2->rowCount() == 0)
            return;
        shown->stop();
        const QPoint function = at(*manager->dw_2, 1, "funcname");
        std::cout << "function " << function.x() << ' ' << function.y() << ' ' << manager->dw_2->rowCount()
                  << std::endl;
    });
    shown->start(50);
    QPoint deleteButton;
    for (const QAbstractButton *button : manager->findChildren<QAbstractButton *>()) {
        if (button->text() == "删除二级")
            deleteButton = button->mapTo(manager, button->rect().center());
    }
    std::cout << "windows " << frame->winId() << ' ' << manager->winId() << ' ' << deleteButton.x() << ' '
              << deleteButton.y() << std::endl;
    tellOfTheBox(*manager->dw_2);
    windows::runUntilAllClosed();
    return EXIT_SUCCESS;
});

// The box that 删除二级 brings up for a function that the clerk has clicked is over 菜单管理, and 菜单管理
// stays over the main window while it asks; Esc answers 取消, and the function stays.
TEST(MessageBoxOnX, aQuestionFromAWindowOfItsOwnRaisesNothingAboveThatWindowUnderOpenbox)
{
    const VirtualDisplay display(VirtualDisplay::Desktop::Openbox);
    SideProgram side("a question from the menu manager", display);
    const QStringList module = side.await("module");
    ASSERT_EQ(module.size(), 3) << side.silence().toStdString();
    const QStringList told = side.await("windows");
    ASSERT_EQ(told.size(), 5) << side.silence().toStdString();
    const quint64 main = told[1].toULongLong(), manager = told[2].toULongLong();
    ASSERT_TRUE(display.comesOnTop(manager));
    const QPoint corner = display.placeOf(manager).topLeft();
    display.click(corner + QPoint(module[1].toInt(), module[2].toInt()));
    const QStringList function = side.await("function");
    ASSERT_EQ(function.size(), 4) << side.silence().toStdString();
    display.click(corner + QPoint(function[1].toInt(), function[2].toInt()));
    QThread::msleep(300);
    display.click(corner + QPoint(told[3].toInt(), told[4].toInt()));
    const QStringList box = side.await("box");
    ASSERT_EQ(box.size(), 3) << side.silence().toStdString();
    EXPECT_EQ(box[2].toULongLong(), manager);
    EXPECT_TRUE(display.comesOnTop(box[1].toULongLong()));
    const QList<quint64> order = display.stackingOrder();
    EXPECT_LT(order.indexOf(main), order.indexOf(manager))
        << "from the bottom up: " << testing::PrintToString(order);
    if (const QString folder = qEnvironmentVariable("TABREL_SHOTS"); !folder.isEmpty())
        display.screen().save(folder + "/question_over_menu_manager.png");
    display.press("Escape");
    EXPECT_EQ(side.await("closed"), (QStringList{"closed", function[3]}));
    EXPECT_TRUE(display.comesOnTop(manager));
}

} // namespace
