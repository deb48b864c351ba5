#include "platform/ui/controls/button.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/sheets/category/category_function.h"
#include "quillon/sheets/category/w_lb_base.h"
#include "quillon/sheets/category/w_lb_edit_base.h"
#include "support/shop.h"
#include "support/side_program.h"
#include "support/toolbar.h"
#include "support/trees.h"
#include "support/views.h"
#include "support/widgets.h"

#include <QApplication>
#include <QClipboard>
#include <QTimer>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// 类别编辑 for 02 电料 over the list of product categories, with the cursor at the end of its name and a
// character that shows as nothing on the clipboard. It tells its window and where its 取消 lies, and once it
// has closed, the name stored.
const SideProgram::Entry categoryEdit("category edit with a blank on the clipboard", [] {
    Shop shop;
    addCategoryFunction(shop);
    shop.run(
        "insert into cp_lb_tbl (lb_bm, lb_mc, p_bm, endflag, levelid) values ('02', '电料', '', 'Y', 1)");
    auto created = std::make_unique<w_lb_base>();
    created->setKind(Window::Kind::Main);
    created->is_msg_name = "货品";
    w_lb_base *list = widgets::open(std::move(created));
    QTimer::singleShot(0, [&shop, list] {
        trees::click(list->tv_browse, "02 电料");
        auto *look = new QTimer(qApp);
        QObject::connect(look, &QTimer::timeout, [&shop, look] {
            auto *dialog = qobject_cast<w_lb_edit_base *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            look->stop();
            views::click(*dialog->dw_browse, 1, "lb_mc");
            QApplication::clipboard()->setText(QString(QChar(0xffa0)));
            const QPoint cancel = dialog->cb_2->mapTo(dialog, dialog->cb_2->rect().center());
            std::cout << "edit " << dialog->winId() << ' ' << cancel.x() << ' ' << cancel.y() << std::endl;
            QObject::connect(dialog, &Window::finished, [&shop] {
                std::cout
                    << "closed "
                    << shop.value("select lb_mc from cp_lb_tbl where lb_bm = '02'").toText().toStdString()
                    << std::endl;
            });
        });
        look->start(50);
        toolbar::click(*list->dw_toolbar, "修改");
    });
    windows::runUntilAllClosed();
    return EXIT_SUCCESS;
});

// With a window manager, a pasted character that shows as nothing is refused in a box, and Esc or 取消 then
// leaves 类别编辑 with nothing stored.
TEST(CategoryEditOnX, aRefusedPasteKeepsNeitherEscNorCancelFromLeavingUnderOpenbox)
{
    for (const bool byEscape : {true, false}) {
        SCOPED_TRACE(byEscape ? "Esc" : "取消");
        const VirtualDisplay display(VirtualDisplay::Desktop::Openbox);
        SideProgram side("category edit with a blank on the clipboard", display);
        const QStringList told = side.await("edit", 30'000);
        ASSERT_EQ(told.size(), 4) << side.silence().toStdString();
        const quint64 edit = told[1].toULongLong();
        ASSERT_TRUE(display.comesOnTop(edit));
        display.press("End");
        display.press("ctrl+v");
        ASSERT_TRUE(VirtualDisplay::waitUntil([&] { return display.focusedWindow() != edit; }))
            << "no box came up";
        if (const QString folder = qEnvironmentVariable("TABREL_SHOTS"); !folder.isEmpty())
            display.screen().save(folder + "/category_edit_paste_refused_on_x.png");
        display.press("Return");
        ASSERT_TRUE(VirtualDisplay::waitUntil([&] { return display.focusedWindow() == edit; }));
        if (const QString folder = qEnvironmentVariable("TABREL_SHOTS"); !folder.isEmpty())
            display.screen().save(folder + "/category_edit_after_refusal_on_x.png");
        if (byEscape)
            display.press("Escape");
        else
            display.click(display.placeOf(edit).topLeft() + QPoint(told[2].toInt(), told[3].toInt()));
        EXPECT_EQ(side.await("closed", 30'000), (QStringList{"closed", "电料"}));
    }
}

} // namespace
