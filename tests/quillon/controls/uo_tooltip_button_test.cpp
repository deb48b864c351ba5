/*
 * Checks the tooltip control on two real child widgets: the number a registration returns, the tip
 * shown over a control, and when style, text and area are taken over. The fixture lays both
 * widgets on a visible host; shownOver passes showtip a mouse move and then reads the text from
 * the tip window. The tip delay is set on the class, so it outlives a test and TearDown sets it to
 * 700 again.
 */
#include "quillon/controls/uo_tooltip_button.h"

#include "platform/ui/tip_window.h"
#include "support/widgets.h"

#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

class ButtonTips : public testing::Test
{
protected:
    void SetUp() override
    {
        TipWindow::setDelay(0);
        host.resize(200, 100);
        first = new QWidget(&host);
        first->setGeometry(0, 0, 80, 30);
        second = new QWidget(&host);
        second->setGeometry(100, 0, 80, 30);
        widgets::show(&host);
    }
    void TearDown() override { TipWindow::setDelay(700); }

    QString shownOver(uo_tooltip_button &tips, QWidget *control)
    {
        const QPoint at(10, 10);
        QMouseEvent move(QEvent::MouseMove, at, control->mapToGlobal(at), Qt::NoButton, {}, {});
        tips.showtip(control, move);
        widgets::settle();
        return tips.window()->shownText();
    }

    QWidget host;
    QWidget *first = nullptr;
    QWidget *second = nullptr;
};

} // namespace

TEST_F(ButtonTips, idsCountFromOneAcrossControlsAndAFailureUsesOneUp)
{
    uo_tooltip_button tips;
    EXPECT_EQ(tips.controlregister(first, "甲", 0), 1);
    EXPECT_EQ(tips.controlregister(second, "乙", 0), 2);
    // The failed call returns -1 but takes number 3, so the next success gets 4 while toolCount
    // stays at 3.
    EXPECT_EQ(tips.controlregister(nullptr, "丙", 0), -1);
    EXPECT_EQ(tips.controlregister(first, "甲", 0), 4) << "the same control again is another tool";
    EXPECT_EQ(tips.toolCount(), 3);
    EXPECT_EQ(shownOver(tips, second), "乙");
}

TEST_F(ButtonTips, theStyleIsTakenAtTheFirstRegistrationAndTextsAreCut)
{
    uo_tooltip_button tips;
    tips.tipstyle = uo_tooltip_button::style_balloontip;
    // With the one appended below, 81 characters go in, and the last is the one to be cut.
    const QString chinese(80, QChar(0x8d27));
    const int id = tips.controlregister(first, chinese + "多", 0);
    // Changed between the two registrations; the tip window keeps the balloon style.
    tips.tipstyle = uo_tooltip_button::style_normal;
    tips.controlregister(second, QString(100, 'x'), 0);
    EXPECT_EQ(tips.window()->style(), TipWindow::Style::Balloon);
    EXPECT_EQ(shownOver(tips, first), chinese) << "80 characters, Chinese ones too";
    EXPECT_EQ(shownOver(tips, second), QString(80, 'x'));

    // The resize alone leaves the stored area 80 wide; controlupdate measures the control again
    // and gives 40.
    first->resize(40, 30);
    EXPECT_EQ(tips.window()->area(id), QRect(0, 0, 80, 30)) << "the area of the registration";
    EXPECT_TRUE(tips.controlupdate(id, "新"));
    EXPECT_EQ(tips.window()->area(id), QRect(0, 0, 40, 30));
    EXPECT_FALSE(tips.controlupdate(99, "无"));
}
