/*
 * Tests the helpers that act on windows: sorting a list by its headers, the progress window,
 * centring and opening help. Widgets are really shown and clicked, and their state is read back
 * from the controls or from the list of open windows. The desktop is replaced by a recording one,
 * so help opens no browser.
 */
#include "platform/ui/controls.h"
#include "platform/ui/data_view.h"
#include "platform/ui/geometry.h"
#include "quillon/transfer/pub_w_process.h"
#include "quillon/util/n_public_function.h"
#include "support/printers.h"
#include "support/program_folder.h"
#include "support/scripted.h"
#include "support/widgets.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowUtilities, HeaderClicksSortAndMoveTheMark)
{
    DataView list;
    list.setDefinition(Definition::fromJson(R"json({"columns": [
        {"name": "code", "type": "long", "title": "it's", "width": 400},
        {"name": "name", "type": "char(10)", "title": "名称", "width": 400}],
        "rows": [[2, "a"], [1, "c"], [3, "b"]]})json",
                                            "test", nullptr)
                           .value());
    // Lives outside the handler because each click compares its column with the previous order to
    // choose between ascending and descending.
    QString sort;
    list.onClicked.extend([&](const Hit &) { gnu_pubfunc.wf_sort(list, sort); });
    list.resize(400, 200);
    widgets::show(&list);

    // Clicks the middle of an object and joins the order, the code now in the first row and both
    // titles.
    const auto afterClicking = [&](int row, const char *object) {
        widgets::click(&list, units::toPixels(list.cellRect(row, object)).center());
        return QStringList{sort, list.text(1, "code"), list.object("code_t")->text,
                           list.object("name_t")->text}
            .join('|');
    };
    EXPECT_EQ(afterClicking(0, "code_t"), "code A|1|it's▲|名称");
    // A click on a data cell changes nothing; only headers sort.
    EXPECT_EQ(afterClicking(1, "name"), "code A|1|it's▲|名称");
    EXPECT_EQ(afterClicking(0, "code_t"), "code D|3|it's▼|名称");
    // By name, a comes first and belongs to code 2. The mark leaves the old header, whose title
    // comes back with its apostrophe intact.
    EXPECT_EQ(afterClicking(0, "name_t"), "name A|2|it's|名称▲");
}

TEST(WindowUtilities, TheFirstStepOpensTheProgressWindowAndStopClosesIt)
{
    gnu_pubfunc.pub_f_process_stop();
    // Five units with one decimal are 0.5, which the bar shows as 50.
    gnu_pubfunc.pub_f_process("准备写入", Decimal::fromUnits(5, 1));
    const auto *progress = dynamic_cast<pub_w_process *>(windows::find("pub_w_process"));
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->st_title->text(), "准备写入");
    EXPECT_TRUE(gnu_pubfunc.pub_f_process_init("导入"));
    EXPECT_EQ(progress->st_title->text(), "导入");
    // A new title does not reset the progress already made.
    EXPECT_EQ(progress->hpb_progress->value(), 50);
    gnu_pubfunc.pub_f_process_stop();
    EXPECT_FALSE(windows::find("pub_w_process"));
}

TEST(WindowUtilities, AWindowWiderThanTheScreenIsCentredInTwoWays)
{
    Window window;
    units::resize(&window, units::screenSize().width() + 200, units::screenSize().height() - 101);
    gnu_pubfunc.uf_window_center(window);
    // The window is 200 wider than the screen, so half of that hangs over on the left. The 101
    // left in height halve to 50 in whole numbers.
    EXPECT_EQ(units::geometry(&window).topLeft(), QPoint(-100, 50));
    EXPECT_EQ(f_setwincenter(window), 1);
    // This variant never lets the left edge go below 1, so the title's beginning stays visible.
    EXPECT_EQ(units::geometry(&window).topLeft(), QPoint(1, 50));
}

TEST(WindowUtilities, HelpOpensAFileThatExistsAtItsTopic)
{
    const TempProgramFolder folder;
    const ScriptedDesktop desktop;
    Window window;
    ASSERT_TRUE(paths::writeFile(folder.path("帮助.html"), "<p>帮助</p>"));
    EXPECT_EQ(gnu_pubfunc.wf_htmlhelp(&window, "missing.html"), -1);
    EXPECT_EQ(gnu_pubfunc.wf_htmlhelp(nullptr, "帮助.html"), -1);
    // Neither the missing file nor the missing window may reach the desktop.
    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_EQ(gnu_pubfunc.wf_htmlhelp(&window, "帮助.html", "送货单"), 1);
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened[0].toLocalFile(), folder.path("帮助.html"));
    // The topic travels as the fragment of the address, apart from the file name.
    EXPECT_EQ(desktop.opened[0].fragment(), "送货单");
}

} // namespace
