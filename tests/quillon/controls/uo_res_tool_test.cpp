/*
 * Tests a bar of command buttons, each known by one letter, inside a window that records the
 * events it receives. Set-up gives the window a handler for each of the bar's events except
 * ue_sort, and each handler appends its event's name to raised. wf_ini then chooses and places the
 * buttons by their letters, wf_setenable switches them, and the tests read positions and states
 * from the live buttons or click them and compare raised.
 */
#include "quillon/controls/uo_res_tool.h"

#include "platform/ui/controls/button.h"
#include "platform/ui/events.h"
#include "platform/ui/geometry.h"
#include "platform/ui/window.h"
#include "support/widgets.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

class CommandBar : public testing::Test
{
protected:
    void SetUp() override
    {
        auto window = std::make_unique<Window>();
        units::resize(window.get(), 5400, 400);
        bar = new uo_res_tool(window.get());
        units::move(bar, 40, 40);
        // ue_sort is left out on purpose, so that one button has an event its window does not
        // know. The handlers copy the name and append it, which also keeps the order of the
        // clicks.
        for (const auto &command : uo_res_tool::commands)
            if (QString(command.event) != "ue_sort")
                events::add(window.get(), command.event,
                            [this, name = QString(command.event)] { raised << name; });
        host = widgets::open(std::move(window));
    }
    void TearDown() override { widgets::destroyWindows(); }

    // The letters of the shown buttons from left to right, and their x positions.
    QString shownLetters() const
    {
        // The position comes first in the pair so that sorting puts the letters in order from left
        // to right.
        std::vector<std::pair<int, char>> shown;
        for (const char letter : std::string_view(uo_res_tool::placementOrder))
            if (bar->button(letter)->isVisible())
                shown.emplace_back(units::geometry(bar->button(letter)).x(), letter);
        std::ranges::sort(shown);
        QString letters;
        for (const auto &[x, letter] : shown)
            letters += letter;
        return letters;
    }
    int x(char letter) const { return units::geometry(bar->button(letter)).x(); }

    QPointer<Window> host;
    uo_res_tool *bar = nullptr;
    QStringList raised;
};

} // namespace

TEST_F(CommandBar, showsTheNamedButtonsPackedFromTheLeftInItsOwnOrder)
{
    EXPECT_EQ(shownLetters(), "GQSADRIEVPCOBTF") << "all of them at their design places";

    bar->wf_ini("CQ", 0);
    EXPECT_EQ(shownLetters(), "QC");
    EXPECT_EQ(x('Q'), 0);
    // Buttons stand edge to edge, so the x of C is the width of the button before it: 329 after Q,
    // 384 after F.
    EXPECT_EQ(x('C'), 329);
    EXPECT_EQ(bar->button('Q')->text(), "查询条件&Q");
    widgets::screenshot(host, "uo_res_tool-CQ");

    bar->wf_ini("FC", 9999);
    EXPECT_EQ(std::pair(x('F'), x('C')), std::pair(0, 384)) << "the width argument plays no part";

    // The order given does not matter, repeated letters count once, and small letters, digits,
    // commas and blanks are ignored. With all fifteen letters the order is that of the design
    // except for C, which moves to the end.
    const std::pair<QString, QString> cases[] = {
        {"SG", "GS"},    {"GS", "GS"}, {"gs", ""},        {"", ""},
        {QString(), ""}, {"GGG", "G"}, {"G, 1X S", "GS"}, {"ABCDEFGIOPQRSTV", "GQSADRIEVPOBTFC"},
    };
    for (const auto &[letters, shown] : cases) {
        bar->wf_ini(letters, 0);
        EXPECT_EQ(shownLetters(), shown) << qPrintable(letters);
        for (const QChar letter : shown)
            EXPECT_TRUE(bar->button(letter.toLatin1())->isEnabled());
    }
    EXPECT_EQ(units::geometry(bar->button('C')).y(), 0);
    widgets::screenshot(host, "uo_res_tool-all");
    bar->wf_ini("GS", 0);
    EXPECT_EQ(x('S') - x('G'), units::geometry(bar->button('G')).width()) << "without a gap";
}

TEST_F(CommandBar, tabGoesByTheDesignOrder)
{
    // wf_ini has not been called, so all the buttons are visible and Tab has none to skip.
    widgets::focus(bar->button('A'));
    QStringList visited;
    for (int i = 0; i < 5; ++i) {
        widgets::press(Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, (QStringList{"cb_retrieve", "cb_querymode", "cb_save", "cb_import", "cb_del"}));
}

TEST_F(CommandBar, enablesByLetterWithoutShowingOrHiding)
{
    bar->wf_ini("GS", 0);
    bar->wf_setenable(false, "S");
    EXPECT_FALSE(bar->button('S')->isEnabled());
    EXPECT_TRUE(bar->button('S')->isVisible());
    EXPECT_TRUE(bar->button('G')->isEnabled());

    // Q is not among the shown letters, so enabling it must leave it hidden.
    bar->wf_setenable(true, "Q");
    EXPECT_TRUE(bar->button('Q')->isEnabled());
    EXPECT_FALSE(bar->button('Q')->isVisible());
    // Empty and null text name no button; they do not mean all of them.
    bar->wf_setenable(false, "");
    bar->wf_setenable(false, QString());
    EXPECT_TRUE(bar->button('G')->isEnabled());

    bar->wf_ini("S", 0);
    EXPECT_TRUE(bar->button('S')->isEnabled()) << "shown again means enabled again";
}

TEST_F(CommandBar, aClickTriggersTheButtonsEventOnTheWindow)
{
    bar->wf_ini("ADQFTRC", 0);
    for (const char letter : std::string_view("ADQFT"))
        widgets::click(bar->button(letter));
    EXPECT_EQ(raised, (QStringList{"ue_rowappend", "ue_rowdelete", "ue_toquerymode", "ue_phset", "ue_ph"}));
    raised.clear();

    // A click whose event the window lacks does nothing, and the bar goes on working, as the next
    // key shows.
    widgets::click(bar->button('R'));
    EXPECT_TRUE(raised.isEmpty()) << "the window has no ue_sort";
    // The access key comes from the ampersand before the letter in the caption.
    widgets::press(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(raised, QStringList{"ue_close"}) << "the letter is the access key";
}
