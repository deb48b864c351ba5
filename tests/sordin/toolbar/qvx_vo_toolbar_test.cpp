#include "sordin/toolbar/qvx_vo_toolbar.h"

#include "platform/ui/events.h"
#include "platform/ui/geometry.h"
#include "platform/ui/menu.h"
#include "platform/ui/tip_window.h"
#include "platform/ui/window.h"
#include "sordin/drawing/edges.h"
#include "sordin/drawing/qvx_nvo_api.h"
#include "sordin/toolbar/qvx_nvo_toolbar_button.h"
#include "support/widgets.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class Toolbar : public testing::Test
{
protected:
    // The window owns the edit field and the bar, and host has to be set before moveTo(), which
    // sends through its handle. With ib_autosize off the bar keeps its thickness, so the tests can
    // count on a client height of 43.
    void SetUp() override
    {
        auto window = std::make_unique<Window>();
        window->resize(600, 300);
        edit = units::make<QLineEdit>({1000, 800, 600, 100}, window.get());
        bar = new qvx_vo_toolbar(window.get());
        bar->move(20, 30);
        bar->ib_autosize = false;
        const QStringList commands{"ue_save", "ue_print"};
        bar->forwardToWindow(commands);
        // ue_sort gets a handler at the window but is not among the forwarded names, so a button
        // with that event shows that the bar passes on the listed names alone.
        for (const QString &name : commands + QStringList{"ue_sort"})
            events::add(window.get(), name, [this, name] { raised << name; });
        host = widgets::open(std::move(window));
        widgets::focus(edit);
        // Parks the pointer below the bar, so that no button starts out hovered. The tests use the
        // same point as "off the bar".
        moveTo({200, 150});
    }

    void TearDown() override { widgets::destroyWindows(); }

    // Gives 1 = save with Alt+S and a tip, 2 = separator, 3 = print with Alt+P and an empty tip,
    // with the captions under the pictures.
    void addStandardItems()
    {
        bar->of_add("Save!", "保存(&S)", "ue_save", "保存单据");
        bar->of_addline();
        bar->of_add("Print!", "打印(&P)", "ue_print", "");
        bar->of_settextmode(qvx_vo_toolbar::CaptionBelow);
        bar->of_setcache(true);
    }

    // Choosing the item records its name. order is its place among the buttons, and a space above
    // 0 puts a separator before it. The returned reference lets a test change the item afterwards.
    Menu &addCommand(Menu &parent, const QString &name, int order = 0, int space = 0)
    {
        Menu &item = parent.add(name, name, [this, name] { raised << name; });
        item.toolbar = {"Save!", name, order, space};
        return item;
    }

    // A separator is no button: the reference cast then throws std::bad_cast, which fails the
    // test.
    qvx_nvo_toolbar_button &button(int index)
    {
        return dynamic_cast<qvx_nvo_toolbar_button &>(*bar->of_getobj(index));
    }
    // ius_r counts from the inside of the bar's border, while mouse points and grabs count from
    // the widget's corner, hence the shift.
    QRect area(int index)
    {
        return bar->of_getobj(index)->ius_r.toQRect().translated(bar->contentsRect().topLeft());
    }
    QPoint on(int index) { return area(index).center(); }
    // The mouse events go to the native window, so Qt itself finds the widget under the pointer
    // and produces the enter and leave events that hovering depends on.
    QPoint inWindow(const QPoint &point) { return bar->mapTo(host, point); }

    // The single steps of a click or a drag.
    void moveTo(const QPoint &point) { QTest::mouseMove(host->windowHandle(), inWindow(point)); }
    void press(const QPoint &point)
    {
        QTest::mousePress(host->windowHandle(), Qt::LeftButton, {}, inWindow(point));
    }
    void release(const QPoint &point)
    {
        QTest::mouseRelease(host->windowHandle(), Qt::LeftButton, {}, inWindow(point));
    }
    void click(const QPoint &point) { widgets::click(bar, point); }
    static void altKey(Qt::Key key) { widgets::press(key, Qt::AltModifier); }

    // Clicks post their events, so the queue has to run before the list is read. The exchange
    // leaves the list empty, and the next check sees just what came after this one.
    QStringList takeRaised()
    {
        events::runPosted();
        return std::exchange(raised, {});
    }

    QImage look(int index) { return bar->grab(area(index)).toImage(); }
    // At a point of the button in pixels, whatever the screen's density.
    ColorCode colorAt(int index, const QPoint &point)
    {
        // The point is scaled to the image's pixels: with a ratio of 2, {2, 2} reads pixel (4, 4).
        return colors::fromColor(look(index).pixelColor(point * bar->devicePixelRatioF()));
    }
    QColor faceColor(int index) { return colors::toColor(colorAt(index, {2, 2})); }

    // As a member it outlives the bar, whose window TearDown() destroys before the fixture's
    // members go.
    Menu menu;
    // Turns null when the window is deleted, which is how a test can wait for the end of a closed
    // window.
    QPointer<Window> host;
    QLineEdit *edit = nullptr;
    qvx_vo_toolbar *bar = nullptr;
    QStringList raised;
};

} // namespace

TEST_F(Toolbar, everyClickPostsItsEventAndLeavesTheFocusAlone)
{
    addStandardItems();
    for (int i = 0; i < 3; ++i)
        click(on(1));
    EXPECT_EQ(takeRaised(), QStringList(3, "ue_save"));
    // The second press of a double click reaches the widget as another kind of event; it has to
    // count as a click too, so two events are expected.
    widgets::doubleClick(bar, on(3));
    EXPECT_EQ(takeRaised(), QStringList(2, "ue_print"));
    // The edit field got the focus in SetUp() and must still have it, or a click on the bar would
    // interrupt typing.
    EXPECT_TRUE(edit->hasFocus());

    click(on(2));
    click(on(bar->of_add("", "排序", "ue_sort", "")));
    EXPECT_EQ(takeRaised(), QStringList()) << "a separator, and an event that the host does not pass on";
}

TEST_F(Toolbar, aPressCountsOnlyWhenReleasedOnItsButton)
{
    addStandardItems();
    // The press is dropped both over another button and off the bar, and the other button does not
    // take it over.
    for (const QPoint &elsewhere : {on(3), QPoint(200, 150)}) {
        press(on(1));
        moveTo(elsewhere);
        release(elsewhere);
        EXPECT_EQ(takeRaised(), QStringList());
    }
    // Leaving and coming back with the button still held keeps the press alive.
    press(on(1));
    moveTo({200, 150});
    moveTo(on(1));
    release(on(1));
    EXPECT_EQ(takeRaised(), QStringList{"ue_save"});
}

TEST_F(Toolbar, showsHoverAndPressedFacesUntilThePointerLeaves)
{
    addStandardItems();
    QStringList hints;
    // Puts a recorder in place of the handler that would show the hint, so the texts can be
    // compared in order.
    bar->ue_setmicrohelp.replace([&](const QString &tip) { hints << tip; });
    // The resting face is bluer than it is red and the hovered one is not, so this tells them
    // apart without fixed colours.
    const auto isBlue = [](const QColor &color) { return color.blue() > color.red(); };
    EXPECT_TRUE(isBlue(faceColor(1)));
    moveTo(on(1));
    EXPECT_EQ(colorAt(1, {1, 1}), bar->il_startcolor_over);
    press(on(1));
    EXPECT_EQ(faceColor(1), colors::toColor(bar->il_startcolor_down));
    release(on(1));
    // After the release the face is back at rest although the pointer has not moved off the
    // button.
    EXPECT_TRUE(isBlue(faceColor(1)));
    moveTo(on(3));
    EXPECT_FALSE(isBlue(faceColor(3)));
    moveTo({200, 150});
    EXPECT_TRUE(isBlue(faceColor(3)));
    // The hints are posted as well, so they have to run before the comparison. Print has no tip,
    // which gives the empty text.
    events::runPosted();
    EXPECT_EQ(hints, QStringList({"保存单据", ""}));
}

TEST_F(Toolbar, aDisabledButtonIsEmbossedAndDead)
{
    addStandardItems();
    // Gives the darkest grey level of the button: an enabled one has nearly black strokes, below
    // 64, while an embossed one stays at 120 or lighter. Each row is read to width() because Qt
    // may pad the rows of an image.
    const auto darkest = [this] {
        const QImage image = look(1).convertToFormat(QImage::Format_Grayscale8);
        int level = 255;
        for (int y = 0; y < image.height(); ++y)
            level =
                std::min<int>(level, *std::min_element(image.scanLine(y), image.scanLine(y) + image.width()));
        return level;
    };
    EXPECT_LT(darkest(), 64);
    // Disabling the button between press and release must cancel the click that has begun.
    press(on(1));
    bar->of_setenabled(1, false);
    release(on(1));
    click(on(1));
    EXPECT_EQ(takeRaised(), QStringList());
    EXPECT_GE(darkest(), 120);
    widgets::screenshot(bar, "toolbar_disabled");
}

TEST_F(Toolbar, altLetterGoesToTheFirstUsableButtonOfTheActiveWindow)
{
    addStandardItems();
    // Also answers to S, though in lower case and later in the list. While save is usable it must
    // not get the key, or ue_print would show up.
    bar->of_add("", "&s", "ue_print", "");
    altKey(Qt::Key_S);
    altKey(Qt::Key_S);
    altKey(Qt::Key_D);
    // Without Alt the letter belongs to the edit field.
    widgets::press(Qt::Key_P);
    EXPECT_EQ(takeRaised(), QStringList(2, "ue_save"));

    // With save disabled and print hidden, Alt+P finds nothing and Alt+S moves on to item 4. The
    // one ue_print expected below therefore comes from the S key.
    bar->of_setenabled(1, false);
    bar->of_setvisible(3, false);
    altKey(Qt::Key_P);
    altKey(Qt::Key_S);
    EXPECT_EQ(takeRaised(), QStringList{"ue_print"});

    // Neither a key sent to another window nor one pressed while the bar is hidden may reach a
    // button.
    QWidget otherWindow;
    QTest::keyClick(&otherWindow, Qt::Key_S, Qt::AltModifier);
    bar->hide();
    altKey(Qt::Key_S);
    EXPECT_EQ(takeRaised(), QStringList());
}

TEST_F(Toolbar, closingTheWindowDropsWhatIsStillPosted)
{
    addStandardItems();
    events::add(bar, "ue_close", [this] { host->close(); });
    // Both clicks are posted before either is handled. The first closes the window, and the second
    // must then be dropped instead of reaching it.
    button(bar->of_add("Exit!", "关闭", "ue_close", "")).clicked();
    button(1).clicked();
    EXPECT_EQ(takeRaised(), QStringList());
    EXPECT_TRUE(widgets::waitUntil([this] { return !host; }));
    EXPECT_EQ(g_api()->of_mm(), 0);
}

TEST_F(Toolbar, outlivesTheReleaseOfTheDrawingService)
{
    // The service is released while the bar is alive. Pictures must still load, both in this bar
    // and in one made after it is deleted.
    releaseDrawingService();
    addStandardItems();
    EXPECT_TRUE(button(1).of_setbmp("Copy!"));
    // Deleting a child takes it off its parent's list, so the window will not delete the bar a
    // second time.
    delete bar;
    qvx_vo_toolbar next;
    EXPECT_TRUE(next.of_getobj(next.of_add("", "", "", ""))->of_setbmp("Copy!"));
}

// The commands of a document window. Run once more with QT_SCALE_FACTOR=2 for the dense screen.
TEST_F(Toolbar, showsADocumentsCommandsWholeAndSharp)
{
    const QStringList pictures{"Save!",     "Undo!",     "New!",     "Copy!",    "Print!", "Export5!",
                               "VCRFirst!", "VCRPrior!", "VCRNext!", "VCRLast!", "close!"};
    const QStringList captions{"保存", "撤消", "新增", "复制", "打印", "导出",
                               "首张", "上张", "下张", "末张", "关闭"};
    host->resize(900, 200);
    bar->resize(860, bar->height());
    for (int index = 0; index < pictures.size(); ++index) {
        if (index == 6 || index == 10)
            bar->of_addline();
        bar->of_add(pictures[index], captions[index], "ue_save", captions[index]);
    }
    bar->of_settextmode(qvx_vo_toolbar::CaptionBelow);
    bar->of_setcache(true);

    const qreal ratio = bar->devicePixelRatioF();
    QList<QImage> seen;
    for (const QString &name : pictures) {
        int width = 0, height = 0;
        Bitmap picture = g_api()->of_loadresource(name, width, height);
        ASSERT_TRUE(picture) << qPrintable(name);
        EXPECT_EQ(QSize(width, height), QSize(16, 16)) << qPrintable(name);
        // The size reported is 16 by 16 in logical units, but the image must have real pixels for
        // the screen: 32 by 32 at a ratio of 2, not a stretched 16.
        EXPECT_EQ(picture->size(), QSize(16, 16) * ratio) << qPrintable(name) << " is not drawn dot for dot";
        EXPECT_FALSE(seen.contains(*picture)) << qPrintable(name) << " looks like another command";
        seen << *picture;
        g_api()->of_freeresource(picture);
    }
    for (int index = 1; index <= bar->il_objnum(); ++index) {
        const auto *item = dynamic_cast<qvx_nvo_toolbar_button *>(bar->of_getobj(index));
        if (!item)
            continue;
        us_rect caption;
        // The caption must fit between the borders on both sides, so none is cut off.
        bar->of_gettextrect(item->is_text, caption);
        EXPECT_LE(caption.width() + 2 * qvx_nvo_toolbar_button::cl_border, area(index).width());
        EXPECT_TRUE(bar->contentsRect().contains(area(index))) << index;
    }

    const QImage plain = bar->grab().toImage();
    EXPECT_EQ(plain.devicePixelRatio(), ratio);
    // The buttons are centred in the bar, so its top row above button 1 shows the bare background
    // where the gradient starts.
    const QPoint top(area(1).center().x(), bar->contentsRect().top());
    EXPECT_EQ(colors::fromColor(plain.pixelColor(top * ratio)), bar->il_startcolor_normal);
    // Near the lower right corner, past the last button, the red part must be lower than at the
    // top.
    const QColor bottom = plain.pixelColor((bar->contentsRect().bottomRight() - QPoint(2, 0)) * ratio);
    EXPECT_LT(bottom.red(), colors::toColor(bar->il_startcolor_normal).red()) << "no gradient";

    moveTo(on(1));
    EXPECT_EQ(colorAt(1, {1, 1}), bar->il_startcolor_over);
    widgets::screenshot(bar, QString("toolbar_hover_x%1").arg(ratio));
    moveTo(on(5));
    press(on(5));
    EXPECT_EQ(colorAt(5, {2, 2}), bar->il_startcolor_down);
    widgets::screenshot(bar, QString("toolbar_pressed_x%1").arg(ratio));
    release(on(5));
    // Every button here carries ue_save, so the print button reports that name too.
    EXPECT_EQ(takeRaised(), QStringList{"ue_save"});
}

TEST_F(Toolbar, sizesButtonsByTextModeAndMenu)
{
    // Four kinds of button: plain, menu without an event, event with a menu (split), and caption
    // without a picture.
    bar->of_add("Save!", "保存单据", "ue_save", "");
    bar->of_add("Save!", "保存单据", "", "", nullptr, &menu);
    bar->of_add("Save!", "保存单据", "ue_save", "", nullptr, &menu);
    bar->of_add("", "保存单据", "ue_save", "");
    us_rect text;
    // The text is measured with a trailing blank, which is part of the width that a button
    // reserves for its caption.
    bar->of_gettextrect("保存单据 ", text);
    const int tw = text.width(), th = text.height(), beside = std::max(th, 16) + 6;
    // One row for each text mode, one column for each kind. A picture of 16 plus 6 for the borders
    // gives 22; the menu arrow adds 5 and the split part 13, so 27 and 35. With the caption below,
    // the plain menu button gets no wider. Without a picture the mode makes no difference.
    const std::vector<QSize> expected[] = {
        {{22, 22}, {27, 22}, {35, 22}, {tw + 6, th + 6}},
        {{tw + 6, th + 22}, {tw + 6, th + 22}, {tw + 19, th + 22}, {tw + 6, th + 6}},
        {{tw + 22, beside}, {tw + 27, beside}, {tw + 35, beside}, {tw + 6, th + 6}},
    };
    for (int mode = 0; mode < 3; ++mode) {
        bar->of_settextmode(mode);
        for (int index = 1; index <= 4; ++index) {
            EXPECT_EQ(area(index).size(), expected[mode][index - 1]) << mode << " " << index;
            EXPECT_TRUE(bar->contentsRect().contains(area(index)));
        }
    }
    // 3 is past the last mode, so the bar stays in mode 2.
    bar->of_settextmode(3);
    EXPECT_EQ(bar->textMode(), 2);
    EXPECT_EQ(bar->clientRect().bottom, 43);
}

TEST_F(Toolbar, keepsItsPictureWhenANewOneCannotBeRead)
{
    addStandardItems();
    const QImage before = look(1);
    // The failed load returns false and must leave the old picture in place, even after the bar is
    // shown anew.
    EXPECT_FALSE(button(1).of_setbmp("no_such_picture.bmp"));
    bar->of_show();
    EXPECT_EQ(look(1), before);
    bar->of_setgraybitmap(true);
    EXPECT_NE(look(1), before);
    // Turning grey off must bring back the very same pixels, so the coloured picture has to
    // survive the grey one.
    bar->of_setgraybitmap(false);
    EXPECT_EQ(look(1), before);
}

TEST_F(Toolbar, laysItemsOutAgainAsTheListChanges)
{
    addStandardItems();
    // These refer to the items themselves and not to their places, so they stay right while
    // of_move() renumbers the list.
    const qvx_nvo_toolbar_obj &save = button(1), &line = *bar->of_getobj(2), &print = button(3);
    EXPECT_EQ(save.ius_r.left, 10);
    // Centred in the thickness of 43 with whole numbers: a button 38 high starts at 2.
    EXPECT_EQ(save.ius_r.top, (43 - save.of_height()) / 2);
    // A separator takes 8 across the full thickness. If save ended at 50, the line would span 50
    // to 58 and print would start at 58.
    EXPECT_EQ(line.ius_r, (us_rect{save.ius_r.right, 0, save.ius_r.right + 8, 43}));
    button(1).of_settext(" 保存这一张单据 ");
    EXPECT_EQ(print.ius_r.left, save.ius_r.right + 8);
    bar->of_setvisible(1, false);
    // A hidden button takes no room: the line starts at 10 and print at 10 + 8 = 18.
    EXPECT_EQ(print.ius_r.left, 18);
    bar->of_setvisible(1, true);

    // The order is now print, save, line.
    EXPECT_TRUE(bar->of_move(3, 1));
    EXPECT_EQ(bar->of_getindex(&line), 3);
    EXPECT_EQ(save.ius_r.left, print.ius_r.right);
    // There are three items, so 4 is out of range, as is 0. Both calls must refuse and change
    // nothing.
    EXPECT_FALSE(bar->of_move(1, 4));
    EXPECT_FALSE(bar->of_delete(0));
    bar->of_setenabled(4, false);

    // With ib_autosize off, deleting print leaves its gap and save stays where it was, so the
    // release lands on an empty place. From the deletion on, the reference print must not be used.
    const int gapEnd = save.ius_r.left;
    press(on(1));
    EXPECT_TRUE(bar->of_delete(1));
    release(on(1));
    EXPECT_EQ(takeRaised(), QStringList()) << "the press went with its button";
    EXPECT_EQ(save.ius_r.left, gapEnd);
    // With ib_autosize on, the deletion closes up the row and the line moves to the start.
    bar->ib_autosize = true;
    EXPECT_TRUE(bar->of_delete(1));
    EXPECT_EQ(line.ius_r.left, 10);
}

TEST_F(Toolbar, fitsItsThicknessToTheButtons)
{
    bar->ib_autosize = true;
    addStandardItems();
    bar->of_settextmode(qvx_vo_toolbar::PictureOnly);
    EXPECT_EQ(bar->height(), 22 + 4);
    EXPECT_EQ(area(2).height(), 22);
    // The width follows the call, 1600 units becoming 350 pixels, but the height asked for is
    // ignored: it stays 26, so the bottom is 30 + 26 = 56.
    bar->of_resize(1600, 400);
    EXPECT_EQ(bar->of_getrect(), (us_rect{20, 30, 370, 56}));
    EXPECT_EQ(bar->of_setborderstyle(7), edges::etched);
    // The new border takes effect on the size here: the 4 pixels of the old one go, and 26 becomes
    // 22.
    bar->of_calcsize();
    EXPECT_EQ(bar->height(), 22);
}

TEST_F(Toolbar, aSeparatorInAColumnLeavesRoomForWhatFollows)
{
    bar->ib_vertical = true;
    bar->resize(100, 200);
    for (const bool autosize : {false, true}) {
        // Deletes the first item until there is none left, so the second round starts with an
        // empty bar.
        while (bar->of_delete(1)) {
        }
        bar->ib_autosize = autosize;
        addStandardItems();
        // In a column the separator lies flat: as wide as the widest button and 8 high.
        EXPECT_EQ(area(2).size(), QSize(std::max(area(1).width(), area(3).width()), 8));
        // QRect::bottom() is the last row inside, hence the 1: a button whose bottom is 47 lets
        // the next one start at 47 + 1 + 8 = 56.
        EXPECT_EQ(area(3).top(), area(1).bottom() + 1 + 8);
        EXPECT_TRUE(bar->contentsRect().contains(area(3)));
    }
}

TEST_F(Toolbar, aClickOnTheGripRaisesItsEvent)
{
    bar->titlebarclicked.replace([this] { raised << "grip"; });
    addStandardItems();
    // x = 6 is left of the first item, which starts at 10. A press on the grip that ends on a
    // button raises neither event.
    press({6, 20});
    moveTo(on(1));
    release(on(1));
    EXPECT_EQ(takeRaised(), QStringList());
    click({6, 20});
    EXPECT_EQ(takeRaised(), QStringList{"grip"});
}

TEST_F(Toolbar, showsTipsWhereCaptionsAreHiddenOrWhenAsked)
{
    addStandardItems();
    const auto tipAt = [this](const QPoint &point) {
        // Hides the tip of the call before, so its text cannot pass for the new answer. The event
        // is sent directly, which saves waiting for the pointer to rest.
        TipWindow::shared().hide();
        QHelpEvent rest(QEvent::ToolTip, point, bar->mapToGlobal(point));
        QApplication::sendEvent(bar, &rest);
        return TipWindow::shared().shownText();
    };
    EXPECT_EQ(tipAt(on(1)), "");
    bar->of_settextmode(qvx_vo_toolbar::PictureOnly);
    EXPECT_EQ(tipAt(on(1)), "保存单据");
    // From here on tips appear beside visible captions too.
    bar->ib_alwaysshowtooltip = true;
    bar->of_settextmode(qvx_vo_toolbar::CaptionBeside);
    button(3).of_settooltip("打印单据");
    bar->of_setvisible(1, false);
    // The area is read after item 1 was hidden, so the tip has to follow the new layout, right up
    // to the button's corner.
    EXPECT_EQ(tipAt(area(3).topLeft()), "打印单据");
}

TEST_F(Toolbar, aSplitButtonOpensItsMenuUnderItself)
{
    addStandardItems();
    addCommand(menu, "preview");
    const int split = bar->of_add("Print!", "打印", "ue_print", "", nullptr, &menu);
    // right() is the last column inside, so the drop part is the last 13 pixels. One pixel further
    // left belongs to the button itself and raises its event.
    const QPoint dropPart(area(split).right() - 12, on(split).y());
    click(dropPart - QPoint(1, 0));
    EXPECT_EQ(takeRaised(), QStringList{"ue_print"});

    QPoint opened;
    widgets::inNextMenu([&](QMenu &open) {
        opened = open.pos();
        widgets::choose(open, {"preview"});
    });
    click(dropPart);
    EXPECT_EQ(takeRaised(), QStringList{"preview"});
    // bottomLeft() is still inside the button; one row lower the menu touches it without covering
    // it.
    EXPECT_EQ(opened, bar->mapToGlobal(area(split).bottomLeft() + QPoint(0, 1)));
    // The menu took the pointer away, so the button must not stay lit.
    EXPECT_FALSE(button(split).ib_mousein);
}

TEST_F(Toolbar, aMenuChoiceMayRemoveTheButtonThatOfferedIt)
{
    // The choice deletes the button while that button's menu is still being dealt with, so nothing
    // may touch the button afterwards.
    menu.add("remove", "remove", [this] { bar->of_delete(1); });
    bar->of_add("Print!", "更多(&M)", "", "", nullptr, &menu);
    widgets::chooseInNextMenu({"remove"});
    altKey(Qt::Key_M);
    EXPECT_TRUE(widgets::waitUntil([this] { return bar->il_objnum() == 0; }));
}

TEST_F(Toolbar, readsItsButtonsFromAMenuTree)
{
    addStandardItems();
    addCommand(menu, "third", 3);
    Menu &group = menu.add("group", "group");
    addCommand(group, "first", 1);
    // Shares order 3 with "third" and is disabled, so its click below adds nothing.
    addCommand(group, "fourth", 3).enabled = false;
    addCommand(menu, "second", 2, 5);
    // Four commands from both levels, and the line that the space of "second" puts before it, make
    // 5. They replace the standard items.
    ASSERT_EQ(bar->of_readmenu(menu), 5);
    EXPECT_TRUE(bar->of_getobj(2)->of_isline());
    for (int index = 1; index <= 5; ++index)
        click(on(index));
    EXPECT_EQ(takeRaised(), QStringList({"first", "second", "third"}));
}

TEST_F(Toolbar, followsEveryChangeOfAMenuItemAndWritesItsOwnBack)
{
    Menu &item = addCommand(menu, "first");
    addCommand(menu, "second");
    bar->of_readmenu(menu);
    item.enabled = item.visible = false;
    item.checked = true;
    events::trigger(bar, "menuchanged");
    EXPECT_EQ(std::tuple(button(1).ib_enabled, button(1).ib_visible, button(1).ib_checked),
              std::tuple(false, false, true));
    // Taking over the three states one by one must not write a half-updated set back to the menu
    // item.
    EXPECT_EQ(std::tuple(item.enabled, item.visible, item.checked), std::tuple(false, false, true));
    EXPECT_EQ(button(2).ius_r.left, 10);
    // The other direction: a change made at the bar reaches the menu item.
    bar->of_setenabled(1, true);
    EXPECT_TRUE(item.enabled);
}

TEST_F(Toolbar, aMenuBarFollowsThePointerToTheNextMenu)
{
    addCommand(menu.add("file", "文件(&F)"), "open");
    addCommand(menu.add("edit", "编辑(&E)"), "copy");
    ASSERT_EQ(bar->of_readmenubar(menu), 2);
    QCursor::setPos(bar->mapToGlobal(on(1)));
    // Runs while the first menu is open: the cursor moves to the second button, and the first menu
    // must close by itself. The QPointer covers the case that it is deleted as well as hidden.
    widgets::inNextMenu([this](QMenu &open) {
        const QPointer<QMenu> first = &open;
        QCursor::setPos(bar->mapToGlobal(on(2)));
        EXPECT_TRUE(widgets::waitUntil([&] { return !first || !first->isVisible(); }));
    });
    // Both menu steps are prepared before Alt+F opens the first menu.
    widgets::chooseInNextMenu({"copy"});
    altKey(Qt::Key_F);
    EXPECT_TRUE(widgets::waitUntil([this] { return !raised.isEmpty(); }));
    EXPECT_EQ(takeRaised(), QStringList{"copy"});
    EXPECT_FALSE(button(1).ib_mousein || button(2).ib_mousein);
}
