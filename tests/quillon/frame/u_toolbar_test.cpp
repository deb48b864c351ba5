/*
 * Checks how a toolbar turns the items of a window's menu into a row of buttons and keeps the two
 * in step. The fixture opens a window with an empty menu and hangs a toolbar on it; a test adds
 * items, has the toolbar read the menu, then compares the buttons with what the items ask for.
 * Mouse tests send events to the window and read the button's look, its capture and the list of
 * clicked names, which the items' own handlers fill. The last test stands apart: it checks a file
 * record and its times and needs no window.
 */
#include "platform/ui/controls/label.h"
#include "platform/ui/geometry.h"
#include "platform/ui/menu.h"
#include "quillon/frame/s_win32_find_data.h"
#include "quillon/frame/u_space.h"
#include "quillon/frame/u_toolbar.h"
#include "quillon/frame/u_toolbutton.h"
#include "support/widgets.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using Look = u_toolbutton::Look;

struct Item {
    QString name;
    int order = 0;
    int space = 0;
    bool visible = true;
    QString picture = "Save!";
};

class FrameToolbar : public testing::Test
{
protected:
    FrameToolbar()
    {
        auto made = std::make_unique<Window>();
        units::resize(made.get(), 3000, 1200);
        made->setMenu(std::make_unique<Menu>("m_test"));
        window = widgets::open(std::move(made));
        toolbar = new u_toolbar(window);
        // The delay belongs to TipWindow as a whole, so tips come up at once throughout this
        // fixture and the destructor has to set 700 again.
        TipWindow::setDelay(0);
    }
    ~FrameToolbar() override
    {
        TipWindow::setDelay(700);
        widgets::destroyWindows();
    }

    // Puts the item under the given one, or on the window's own menu when none is given. The name
    // a gives the text "a,a的提示", so caption and tip differ and a test can tell which one is shown.
    Menu &add(const Item &item, Menu *under = nullptr)
    {
        Menu &made = (under ? *under : *window->menu()).add(item.name, item.name);
        made.toolbar = {.picture = item.picture,
                        .text = item.name + ',' + item.name + "的提示",
                        .order = item.order,
                        .space = item.space,
                        .visible = item.visible};
        made.onClicked.replace([this, name = item.name] { clicked << name; });
        return made;
    }
    void build(const QList<Item> &items)
    {
        for (const Item &item : items)
            add(item);
        toolbar->of_readfrommenu();
        widgets::settle();
    }
    // The items in the order of their buttons.
    QStringList order() const
    {
        QStringList names;
        // Buttons are numbered from 1 up to and including ii_buttontotal, and gaps likewise up to
        // ii_spacetotal.
        for (int index = 1; index <= toolbar->ii_buttontotal; ++index)
            names << toolbar->button(index)->imenu->name;
        return names;
    }
    // The shown buttons from left to right, "|" for a gap.
    QStringList row() const
    {
        QList<std::pair<int, QString>> placed;
        for (int index = 1; index <= toolbar->ii_buttontotal; ++index) {
            // Hidden buttons keep their number, so they are skipped here while order() still lists
            // them.
            if (const u_toolbutton *held = toolbar->button(index); held->isVisible())
                placed << std::pair(held->x(), held->imenu->name);
        }
        for (int index = 1; index <= toolbar->ii_spacetotal; ++index)
            placed << std::pair(toolbar->space(index)->x(), QString("|"));
        std::ranges::sort(placed);
        QStringList names;
        for (const auto &[x, name] : placed)
            names << name;
        return names;
    }
    u_toolbutton *button(const QString &name) const
    {
        for (int index = 1; index <= toolbar->ii_buttontotal; ++index) {
            if (toolbar->button(index)->imenu->name == name)
                return toolbar->button(index);
        }
        return nullptr;
    }
    // Pixels of the window, wherever the mouse is held.
    void moveTo(const QPoint &at) { QTest::mouseMove(window->windowHandle(), at); }
    // Without offsets this is the point (width, height), one pixel right of and below the button's
    // last pixel.
    QPoint corner(const u_toolbutton *held, int dx = 0, int dy = 0) const
    {
        return held->mapTo(window, QPoint(held->width() + dx, held->height() + dy));
    }

    Window *window;
    u_toolbar *toolbar;
    QStringList clicked;
};

TEST_F(FrameToolbar, ordersItsButtonsAsItsQuicksortAlwaysHas)
{
    // The sort does not keep equal keys in menu order, and its exact outcome is pinned. With the
    // keys 2, 1, 2, 1 for A to D, key 1 gives D before B and key 2 gives C before A, hence "D B C
    // A".
    const std::pair<QList<int>, QString> cases[] = {
        {{1, 1, 1}, "C A B"},      {{1, 1, 1, 1}, "C D A B"}, {{1, 1, 1, 1, 1}, "A D E B C"},
        {{2, 1, 2, 1}, "D B C A"}, {{1, 0, 0}, "C B A"},      {{5, 1, 4, 2, 3}, "B D E C A"},
        {{2, 1}, "B A"},           {{1, 1}, "A B"},           {{-1, 32767, 0}, "A C B"},
    };
    for (const auto &[keys, expected] : cases) {
        // Each round reads a new menu into a new toolbar and deletes the toolbar before the next
        // round replaces the menu that its buttons refer to.
        auto *fresh = new u_toolbar(window);
        window->setMenu(std::make_unique<Menu>());
        for (qsizetype index = 0; index < keys.size(); ++index)
            add({QString(QChar(char16_t(u'A' + index))), keys[index]});
        fresh->of_readfrommenu();
        QStringList names;
        for (int index = 1; index <= fresh->ii_buttontotal; ++index)
            names << fresh->button(index)->imenu->name;
        EXPECT_EQ(names.join(' '), expected) << expected.toStdString();
        delete fresh;
    }
}

TEST_F(FrameToolbar, opensAButtonForEveryItemWithAPictureAtAnyDepth)
{
    // Keys run across levels: open (1) and hidden (2) lie under file (3) but come before it. An
    // item with only spaces as its picture gets no button, while hidden gets one that is not
    // shown. A space of 7 opens a gap in front of its button, a space of -1 opens none.
    Menu &file = add({"file", 3});
    add({"open", 1}, &file);
    add({"blank", 0, 0, true, "   "}, &file);
    add({"hidden", 2, 0, false}, &file);
    add({"gap", 4, 7});
    add({"gap2", 5, -1});
    toolbar->of_readfrommenu();
    widgets::settle();
    EXPECT_EQ(order(), (QStringList{"open", "hidden", "file", "gap", "gap2"}));
    EXPECT_EQ(row(), (QStringList{"open", "file", "|", "gap", "gap2"}));
    EXPECT_TRUE(toolbar->isVisible());
    EXPECT_EQ(toolbar->height(), button("open")->height() + 5);
    EXPECT_EQ(button("open")->x(), toolbar->x() + 10);
    EXPECT_EQ(button("open")->y(), toolbar->y() + 2);
    EXPECT_EQ(button("open")->st_text->text(), "open");
    widgets::screenshot(window, "frame_toolbar");

    // A second reading must take over the changes of items that already have buttons: file goes
    // from 3 to 0 and so to the front.
    file.toolbar.order = 0;
    file.toolbar.picture = "Open!";
    button("hidden")->imenu->toolbar.visible = true;
    toolbar->of_readfrommenu();
    EXPECT_EQ(button("file")->is_picname, "Open!");
    EXPECT_EQ(row(), (QStringList{"file", "open", "hidden", "|", "gap", "gap2"}));
}

TEST_F(FrameToolbar, staysHiddenWithoutMenuOrPictures)
{
    window->setMenu(nullptr);
    toolbar->of_readfrommenu();
    EXPECT_FALSE(toolbar->isVisible());
    window->setMenu(std::make_unique<Menu>());
    add({"plain", 0, 0, true, ""});
    toolbar->of_readfrommenu();
    EXPECT_FALSE(toolbar->isVisible());
    EXPECT_EQ(toolbar->ii_buttontotal, 0);
}

TEST_F(FrameToolbar, opensClosesAndReusesGapsAsTheRowNeedsThem)
{
    build({{"a", 1, 1}, {"b", 2, 1}, {"c", 3, 1}});
    EXPECT_EQ(toolbar->ii_spacetotal, 3);
    // The guarded pointer turns null if the gap is destroyed, so the comparison below shows that
    // the first gap was kept and not replaced.
    const QPointer<u_space> first = toolbar->space(1);
    toolbar->of_menusetvisible(*button("a")->imenu, false); // the item's own visibility keeps its room
    EXPECT_FALSE(button("a")->isVisible());
    // b and c give up their room, while a is hidden only by its own visibility and keeps its gap:
    // one of three is left.
    button("b")->imenu->toolbar.visible = button("c")->imenu->toolbar.visible = false;
    toolbar->pf_copymenuproperties();
    toolbar->pf_positionbuttons();
    EXPECT_EQ(toolbar->ii_spacetotal, 1);
    EXPECT_EQ(toolbar->space(1), first);
    button("b")->imenu->toolbar.visible = button("c")->imenu->toolbar.visible = true;
    toolbar->of_readfrommenu();
    EXPECT_EQ(toolbar->ii_spacetotal, 3);
}

TEST_F(FrameToolbar, captionAndTipSplitAtTheFirstComma)
{
    const std::tuple<QString, QString, QString> cases[] = {
        {"退出,退出本软件", "退出", "退出本软件"},
        {"凭证号整理", "凭证号整理", "凭证号整理"},
        {"a,b,c", "a", "b,c"},
        {",只有提示", "", "只有提示"},
        {"只有标题,", "只有标题", ""},
        {"", "", ""},
    };
    for (const auto &[text, caption, tip] : cases) {
        EXPECT_EQ(u_toolbar::captionOf(text), caption);
        EXPECT_EQ(u_toolbar::tipOf(text), tip);
    }
    // A tip is cut at a width of 79, in which 汉 counts as two: 39 of them take 78, and a fortieth
    // would need 80.
    EXPECT_EQ(u_toolbar::tipOf(QString(100, 'x')), QString(79, 'x'));
    EXPECT_EQ(u_toolbar::tipOf(QString(50, u'汉')), QString(39, u'汉'));

    // Positions count from 1, and 0 means not found. Matches may overlap: the last aaa in aaaa
    // starts at 2.
    const std::tuple<QString, QString, int> positions[] = {
        {"a,b,c,d", ",", 6}, {"abc", ",", 0}, {"aaaa", "aaa", 2}, {QString(), ",", 0}};
    for (const auto &[text, wanted, position] : positions)
        EXPECT_EQ(u_toolbar::pf_lastpos(text, wanted), position);
}

TEST_F(FrameToolbar, followsItsItemsStateBothWays)
{
    build({{"a", 1}, {"b", 2}});
    Menu &a = *button("a")->imenu;
    toolbar->of_menusetenabled(a, false);
    EXPECT_FALSE(a.enabled);
    EXPECT_FALSE(button("a")->st_text->isEnabled());
    toolbar->of_menusetchecked(a, true);
    EXPECT_EQ(button("a")->ii_type, Look::Sunken);
    toolbar->of_menusetchecked(a, false);
    EXPECT_EQ(button("a")->ii_type, Look::Flat);

    // Changed on the item itself, and announced.
    Menu &b = *button("b")->imenu;
    b.enabled = false;
    b.checked = true;
    b.changed();
    EXPECT_FALSE(button("b")->st_text->isEnabled());
    EXPECT_EQ(button("b")->ii_type, Look::Sunken);
    b.toolbar.visible = false;
    b.changed();
    EXPECT_FALSE(button("b")->isVisible());
    EXPECT_EQ(row(), QStringList{"a"});

    // Without buttons the item stays as it is.
    auto *empty = new u_toolbar(window);
    // The other toolbar disabled this item above. This one has read no menu, so its call must
    // leave the item disabled.
    empty->of_menusetenabled(a, true);
    EXPECT_FALSE(a.enabled);
}

TEST_F(FrameToolbar, aButtonRisesSinksAndChoosesItsItemOnARelease)
{
    build({{"a", 1}, {"b", 2}});
    u_toolbutton *a = button("a");
    const QPoint centre = a->mapTo(window, a->rect().center());
    // Hovering alone raises the button and captures the mouse, so that the button also hears of
    // moves and releases outside its own area.
    widgets::hover(a);
    EXPECT_EQ(a->ii_type, Look::Raised);
    EXPECT_TRUE(a->ib_mousecaptured);
    EXPECT_EQ(toolbar->tips().shownText(), "a的提示");
    widgets::screenshot(window, "frame_toolbar_hovered");

    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, centre);
    widgets::settle();
    EXPECT_EQ(a->ii_type, Look::Sunken);
    widgets::screenshot(window, "frame_toolbar_pressed");
    // The point just past the last pixel still counts as on the button, so this release chooses
    // the item.
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, corner(a));
    widgets::settle();
    EXPECT_EQ(clicked, QStringList{"a"});
    EXPECT_EQ(a->ii_type, Look::Flat);
    EXPECT_FALSE(a->ib_mousecaptured);

    // Dragged off before the release.
    moveTo(centre);
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, centre);
    // At 30 pixels off the corner the pressed button goes back to raised. The release there only
    // flattens it: the list still holds the single a of the first click.
    moveTo(corner(a, 30, 30));
    widgets::settle();
    EXPECT_EQ(a->ii_type, Look::Raised);
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, corner(a, 30, 30));
    widgets::settle();
    EXPECT_EQ(clicked, QStringList{"a"});
    EXPECT_EQ(a->ii_type, Look::Flat);

    // Hidden under the pointer, it lets the mouse go.
    widgets::hover(a);
    EXPECT_EQ(QWidget::mouseGrabber(), a);
    // A grab left on a hidden button would keep mouse input from the other widgets, so hiding has
    // to end it.
    a->imenu->toolbar.visible = false;
    a->imenu->changed();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_FALSE(a->ib_mousecaptured);
}

TEST_F(FrameToolbar, aCheckedOrDisabledItemsButtonKeepsItsLook)
{
    build({{"a", 1}, {"b", 2}});
    u_toolbutton *a = button("a");
    toolbar->of_menusetchecked(*a->imenu, true);
    widgets::hover(a);
    EXPECT_EQ(a->ii_type, Look::Sunken);
    // Leaving a checked button must not flatten it, since the sunken look shows the check and not
    // the pointer.
    moveTo(corner(a, 40, 40));
    widgets::settle();
    EXPECT_EQ(a->ii_type, Look::Sunken);
    EXPECT_FALSE(a->ib_mousecaptured);

    u_toolbutton *b = button("b");
    toolbar->of_menusetenabled(*b->imenu, false);
    widgets::click(b);
    widgets::settle();
    EXPECT_EQ(b->ii_type, Look::Flat);
    EXPECT_TRUE(clicked.isEmpty());

    b->of_highlight(5);
    EXPECT_EQ(b->ii_type, 5);
    b->of_highlight(Look::Sunken);
    EXPECT_TRUE(b->edgeShown());
    EXPECT_EQ(b->of_releasemouse(), -1);
}

TEST_F(FrameToolbar, aNewButtonIsHiddenAndFlatWithoutEdge)
{
    // Lives on the stack with the window as its parent. It goes at the end of the test, before the
    // fixture destroys the window, so the parent has no such child left to delete.
    u_toolbutton made(window);
    EXPECT_FALSE(made.isVisibleTo(window));
    EXPECT_EQ(made.ii_type, Look::None);
    EXPECT_FALSE(made.edgeShown());
    const QPoint text = made.st_text->pos();
    made.of_highlight(Look::Sunken);
    EXPECT_EQ(made.st_text->pos(), text + QPoint(1, 1));
    EXPECT_FALSE(u_space(window).isVisibleTo(window));
}

TEST(FindData, keepsAFileNameWithinItsRecordAndOrdersTimes)
{
    s_win32_find_data found;
    // Fills the other name field with a marker that a file name running over its own field could
    // overwrite.
    std::memset(found.calternatefilename, 'x', sizeof found.calternatefilename);
    // The longest name that fits whole: 259 bytes at 0 to 258, and the closing zero at 259.
    found.setFileName(QString(259, 'a'));
    EXPECT_EQ(found.fileName(), QString(259, 'a'));
    EXPECT_EQ(found.cfilename[259], '\0');
    EXPECT_EQ(found.calternatefilename[0], 'x');
    // These 130 characters take 390 bytes in UTF-8. The cut falls between characters: 86 take 258
    // bytes, and one more would need 261, above the 259 there is room for.
    found.setFileName(QString(130, u'汉'));
    EXPECT_EQ(found.fileName(), QString(86, u'汉'));

    const QDateTime time(QDate(2026, 3, 5), QTime(7, 8, 9), Qt::UTC);
    EXPECT_EQ(filetime::of(time).toDateTime(), time);
    // Ticks count from the start of 1601, so an empty filetime lies one day before this date.
    EXPECT_EQ(comparefiletime(filetime{}, filetime::of(QDateTime(QDate(1601, 1, 2), QTime(), Qt::UTC))), -1);
    EXPECT_EQ(comparefiletime(filetime::of(time), filetime::of(time)), 0);
    EXPECT_EQ(comparefiletime(filetime::of(time.addSecs(1)), filetime::of(time)), 1);
    EXPECT_EQ(filetime::of(QDateTime()).ticks(), 0u);
}

} // namespace
