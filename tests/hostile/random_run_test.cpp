/*
 * Lets a random user work in each function that has something to run, and checks that no handler
 * throws meanwhile. The test reads the functions from the database and gives each its own seed;
 * workIn then builds a fresh shop with a little business in it, opens the main window and tells
 * the user before each step which window to act on. The seed is printed first, so that a failed
 * run can be repeated.
 */
#include "platform/core/event.h"
#include "platform/core/ini.h"
#include "support/delivery_notes.h"
#include "support/random_user.h"
#include "support/scripted.h"
#include "support/scripted_printer.h"
#include "support/widgets.h"
#include "tabrel/main_window/w_main2.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

void addBusiness(Shop &shop)
{
    delivery_notes::addMasterData(shop);
    for (const QString table : {"cp_lb_tbl", "kh_lb_tbl"}) {
        shop.run("insert into " + table + " (lb_bm, lb_mc, p_bm, endflag, levelid) values " +
                 "('01', '五金', '', 'N', 1), ('0101', '紧固件', '01', 'Y', 2)");
    }
    shop.run("insert into vrn_main_tbl (main_id, bill_no, bill_date, kh_bm, kh_mc) values "
             "(1, 'A1', curdate(), 'KH0001', '张三商店'), (2, 'A2', curdate(), null, '过路客')");
    // There is no join condition on purpose: each note gets one line for every product, so the
    // products and both notes must be there before.
    shop.run("insert into sh_detail_tbl (main_id, cp_mc, quantity, price, je) "
             "select main_id, cp_mc, 2, price, 2 * price from vrn_main_tbl, cp_tbl");
    shop.run("insert into bill_tbl (bill_no, bill_date, kh_mc, je) values ('B1', curdate(), '张三商店', 10)");
}

// Signs in to a small business and works in one function, opening it again whenever it has closed.
void workIn(qint64 funcid, quint32 seed, int steps)
{
    Shop shop;
    addBusiness(shop);
    ScriptedDesktop desktop;
    ScriptedPrinter printer;
    RandomUser user(seed);
    user.words = {"zs\n\n\nls\n2\n", "zs\n", "ls\n", "l", "bs\t",   "张三商店", "螺",
                  "新名称",          "1",    "12\n", "0", "-3.5\t", "01",       "20240229"};
    user.declined = {"您真的要退出系统吗？"};
    // Declared after the shop, the desktop and the printer, so it runs before they are destroyed
    // and the windows go while these still exist.
    const QScopeGuard cleanUp(widgets::destroyWindows);

    ini::write(context().gs_inipath, "app_env", "tips", "0");
    const QPointer<w_main2> frame = widgets::open(std::make_unique<w_main2>());
    QPointer<Window> function;
    user.work(steps, [&]() -> Window * {
        if (!frame || !frame->isOpen())
            return nullptr;
        if (!function || !function->isOpen()) {
            frame->of_select_function(funcid);
            widgets::settle();
            function = windows::all().last();
        }
        if (function->kind() == Window::Kind::Document)
            frame->activateDocument(function);
        Window *workplace = function;
        // This step still gets the window, but forgetting it makes the next step select the
        // function again.
        if (function == frame->documents().value(0)) // the function was modal, or did not open
            function = nullptr;
        return workplace;
    });
}

} // namespace

// $TABREL_SEED repeats a run, and $TABREL_FUNCTION keeps it to one function.
TEST(RandomRun, ThroughEveryFunctionNothingThrowsOrShowsAnSqlError)
{
    const bool isLong = qEnvironmentVariableIsSet("TABREL_SOAK");
    const quint32 usualSeed = isLong ? std::random_device()() : 1;
    const quint32 seed = qEnvironmentVariable("TABREL_SEED", QString::number(usualSeed)).toUInt();
    std::cout << "TABREL_SEED=" << seed << std::endl;

    const int only = qEnvironmentVariableIntValue("TABREL_FUNCTION");
    // An unset variable gives 0, which matches every row; 206003 would match only its own.
    const QList<ValueList> functions = Shop().rows(
        "select funcid from pub_t_func where runwhat <> '' and ? in (0, funcid) order by funcid", {only});
    ASSERT_FALSE(functions.isEmpty());
    for (const ValueList &row : functions) {
        const qint64 funcid = row[0].toInteger();
        SCOPED_TRACE(testing::Message() << "TABREL_SEED=" << seed << " TABREL_FUNCTION=" << funcid);
        const int thrownBefore = failedHandlerCount();
        // The seed depends on the function's number, not on its turn, so a function run alone
        // repeats what it did among the others.
        workIn(funcid, seed ^ quint32(funcid << 8), isLong ? 1000 : 100);
        EXPECT_EQ(failedHandlerCount(), thrownBefore);
    }
}
