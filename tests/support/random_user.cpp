/*
 * Drives the application with random input that is the same for the same seed. work() spends a
 * budget of steps, and stepIn() turns each one into a habit drawn by lot, such as a key, a word or
 * a click, aimed at one window. Modal windows and menus come in through serve(), which can run in
 * the middle of such a step and takes its own steps from the same m_stepsLeft. Every choice, the
 * answers to dialogs included, comes from the one generator behind below(), so adding, dropping or
 * reordering a single draw changes all that follows for a seed.
 */
#include "support/random_user.h"

#include "platform/core/units.h"
#include "platform/ui/data_view.h"
#include "platform/ui/dispatch.h"
#include "sordin/toolbar/qvx_nvo_toolbar_obj.h"
#include "sordin/toolbar/qvx_vo_toolbar.h"
#include "support/harness.h"
#include "support/hostile_texts.h"
#include "support/widgets.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using dialogs::Answer;
using dialogs::Buttons;

namespace {

constexpr int longestVisit = 40; // steps in one modal window

void trace(const QString &step)
{
    if (qEnvironmentVariableIsSet("TABREL_TRACE"))
        std::fprintf(stderr, "%s\n", qPrintable(step.left(200)));
}

// Null also when the active popup is something other than a menu, since the cast fails then.
QMenu *openMenu()
{
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

template <class W>
QList<W *> shownIn(const QWidget &window)
{
    // findChildren() also goes down into children that are windows of their own, so those are
    // dropped by their window(). An empty visible region drops what is hidden or clipped away
    // entirely. The window itself is not in the result, as it is not its own child.
    QList<W *> shown = window.findChildren<W *>();
    shown.removeIf(
        [&](W *child) { return child->window() != window.window() || child->visibleRegion().isEmpty(); });
    return shown;
}

// The middles of the push buttons and toolbar items, in the window's pixels.
QList<QPoint> buttonsOf(const QWidget &window)
{
    QList<QPoint> points;
    for (const QAbstractButton *button : shownIn<QAbstractButton>(window))
        points << button->mapTo(&window, button->rect().center());
    for (const qvx_vo_toolbar *bar : shownIn<qvx_vo_toolbar>(window)) {
        // Positions in the toolbar count from 1, so il_objnum() itself is the last one.
        for (int position = 1; position <= bar->il_objnum(); ++position) {
            if (const auto *item = bar->of_getobj(position); item->ib_visible && item->ib_enabled)
                points << bar->mapTo(&window, item->ius_r.toQRect().center());
        }
    }
    return points;
}

QString nameAt(const QWidget &top, const QPoint &point)
{
    const QWidget *hit = top.childAt(point);
    const auto *button = qobject_cast<const QAbstractButton *>(hit);
    // The text goes in last, so a "%1" inside it is not taken for a placeholder. Where no child
    // lies at the point, the window's own class is named.
    return QString("%1,%2 %3")
        .arg(point.x())
        .arg(point.y())
        .arg(button ? button->text() : (hit ? hit : &top)->metaObject()->className());
}

// While a popup is open it is the one that gets the keys, so the window is not brought forward
// then.
void takeKeyboard(QWidget &window)
{
    if (!window.isActiveWindow() && !QApplication::activePopupWidget())
        widgets::show(window.window());
}

} // namespace

RandomUser::RandomUser(quint32 seed) : m_random(seed)
{
    dialogs::setService(this);
    harness::serveUnexpected([this](QWidget &blocker) { serve(blocker); });
    // Ctrl+V is among the random shortcuts, and what an earlier test left in the clipboard would
    // make a run depend on more than its seed.
    QGuiApplication::clipboard()->clear();
}

// Both hooks point to this object and must not outlive it. No earlier service is put back, so two
// of these cannot overlap.
RandomUser::~RandomUser()
{
    harness::serveUnexpected({});
    dialogs::setService(nullptr);
}

// Gives 0 to count - 1, and 0 without a draw when there is nothing to choose from; oneOf() indexes
// with that 0 unchecked, so its list must not be empty. The plain remainder is used because the
// standard fixes the output of mt19937 but not that of its distributions.
int RandomUser::below(qsizetype count)
{
    return count > 0 ? int(m_random() % quint32(count)) : 0;
}

// --- Dialogs

Answer RandomUser::message(const dialogs::Message &message)
{
    // An entry of `declined` must equal the whole text. It is answered with No whatever buttons
    // the message has, and without a draw.
    trace("  message: " + message.text);
    EXPECT_FALSE(hostile::isSqlError(message.text)) << qPrintable(message.text.left(300));
    harness::expectNoLocks(message.text);
    m_wasTold = true;
    if (declined.contains(message.text))
        return Answer::No;
    switch (message.buttons) {
    case Buttons::OkCancel:
        return oneOf(std::array{Answer::Ok, Answer::Cancel});
    case Buttons::YesNo:
        return oneOf(std::array{Answer::Yes, Answer::No});
    case Buttons::YesNoCancel:
        return oneOf(std::array{Answer::Yes, Answer::No, Answer::Cancel});
    case Buttons::Ok:
        break;
    }
    return Answer::Ok;
}

// What it opens is something that it has saved before, whatever the kind of file asked for.
std::optional<QString> RandomUser::chooseFile(FileMode mode, const dialogs::FileRequest &request)
{
    trace("  file: " + request.title);
    if (oneIn(5))
        return std::nullopt;
    // The extra name keeps the list from being empty before anything is saved, and lets a file be
    // opened that is not there.
    if (mode == FileMode::Open)
        return m_files.filePath(oneOf(QDir(m_files.path()).entryList(QDir::Files) << "missing.xls"));
    // Only the first pattern gives the suffix: "*.xls *.xlsx" becomes ".xls", so "a" is saved as
    // "a.xls". Without types there is no suffix. The name "missing/a" lies in a subfolder that is
    // not made here.
    const QString pattern = request.types.isEmpty() ? QString() : oneOf(request.types).patterns;
    const QString name = oneOf(QStringList{"a", "b", "甲 '乙' %1", "missing/a"});
    return m_files.filePath(name + pattern.section(' ', 0, 0).remove('*'));
}

// --- Steps

void RandomUser::work(int steps, const std::function<Window *()> &workplace)
{
    // Windows served during a step lower m_stepsLeft too, so it can be 0 before the loop lowers it
    // once more; the test is for more than 0, which also ends the loop at -1. The workplace is
    // asked anew each time because a step may have closed the last one.
    for (m_stepsLeft = steps; m_stepsLeft > 0; --m_stepsLeft) {
        Window *usual = workplace();
        if (!usual)
            return;
        // A window that has opened over it, such as a preview, is dealt with first.
        Window *newest = windows::all().last();
        const bool covers = newest->isWindow() && newest->opener();
        stepIn(oneIn(15) ? *windows::all().first() : covers ? *newest : *usual);
    }
}

void RandomUser::serve(QWidget &blocker)
{
    trace("in " + harness::describe(blocker));
    // Any step may close or even delete the blocker, so it is looked at through this pointer
    // before each further use.
    const QPointer<QWidget> alive(&blocker);
    const bool isMenu = qobject_cast<QMenu *>(&blocker);
    // One visit lasts 1 to 40 steps, or fewer when the whole budget runs out first. With no budget
    // left the blocker is closed straight away.
    for (int left = 1 + below(longestVisit); left > 0 && m_stepsLeft > 0 && alive && blocker.isVisible();
         --left, --m_stepsLeft) {
        if (isMenu)
            stepInMenu();
        else
            stepIn(blocker);
    }
    if (alive && blocker.isVisible() && !isMenu)
        blocker.close();
    // A window may refuse to close, and a menu was not asked to, so whatever is still visible is
    // dismissed here.
    if (alive && blocker.isVisible())
        harness::dismiss(&blocker);
}

void RandomUser::stepIn(QWidget &window)
{
    struct Habit {
        int weight;
        void (RandomUser::*act)(QWidget &);
    };
    // The weights must add up to 100, the range of the lot below, or the search would run past the
    // end of the table. A lot of 30 leaves 4 after the first weight of 26 and falls below zero at
    // the next, so it presses a shortcut; lots 26 to 31 do.
    static const Habit habits[] = {{26, &RandomUser::pressKey},    {6, &RandomUser::pressShortcut},
                                   {20, &RandomUser::typeWord},    {6, &RandomUser::typeHostileText},
                                   {17, &RandomUser::clickButton}, {22, &RandomUser::useMouse},
                                   {2, &RandomUser::turnWheel},    {1, &RandomUser::closeWindow}};
    int lot = below(100);
    const Habit *habit = habits;
    while ((lot -= habit->weight) >= 0)
        ++habit;
    // Or a refused text would hold it in one cell for long.
    if (std::exchange(m_wasTold, false) && oneIn(2))
        clearField(window);
    else
        (this->*habit->act)(window);
    // A menu of the menu bar blocks nothing, and so may not have been served yet.
    EXPECT_TRUE(widgets::waitUntil([] { return !openMenu(); }));
    widgets::settle();
}

void RandomUser::stepInMenu()
{
    // Looked up at each step, since a submenu that has opened meanwhile is now the active popup.
    QMenu *menu = openMenu();
    if (!menu || menu->actions().isEmpty())
        return;
    QAction *item = oneOf(menu->actions());
    trace("menu item " + item->text());
    menu->setActiveAction(item);
    QTest::keyClick(menu, oneIn(8) ? Qt::Key_Escape : Qt::Key_Return);
}

// --- The keyboard

void RandomUser::pressKey(QWidget &window)
{
    using enum Qt::Key;
    static const Qt::Key usual[] = {Key_Return, Key_Return, Key_Tab, Key_Down};
    static const Qt::Key others[] = {Key_Up,     Key_Left,     Key_Right,     Key_Home,   Key_End,
                                     Key_PageUp, Key_PageDown, Key_Backspace, Key_Delete, Key_Insert,
                                     Key_Space,  Key_Escape,   Key_Tab,       Key_Down,   Key_Enter};
    // One key in ten is F1 to F12, and the rest come half from each list. Return stands twice
    // among the four usual ones, so it makes up 0.9 * 0.5 * 0.5, or 22.5 percent, of all keys.
    const Qt::Key key = oneIn(10) ? Qt::Key(Key_F1 + below(12)) : oneIn(2) ? oneOf(usual) : oneOf(others);
    const Qt::KeyboardModifier modifier =
        oneIn(6) ? oneOf(std::array{Qt::ShiftModifier, Qt::ControlModifier}) : Qt::NoModifier;
    trace("key " + QKeySequence(modifier | key).toString());
    takeKeyboard(window);
    widgets::press(key, modifier);
}

void RandomUser::pressShortcut(QWidget &window)
{
    const auto key = Qt::Key(oneIn(4) ? Qt::Key_S : Qt::Key_A + below(26));
    const Qt::KeyboardModifier modifier = oneOf(std::array{Qt::ControlModifier, Qt::AltModifier});
    trace("key " + QKeySequence(modifier | key).toString());
    takeKeyboard(window);
    widgets::press(key, modifier);
}

// Acts on whatever has the focus, not on a field looked up in the window.
void RandomUser::clearField(QWidget &window)
{
    trace("clear");
    takeKeyboard(window);
    widgets::press(Qt::Key_A, Qt::ControlModifier);
    widgets::press(Qt::Key_Backspace);
}

void RandomUser::typeWord(QWidget &window)
{
    // `words` must hold at least one entry by now.
    const QString word = oneOf(words);
    const bool unfinished = oneIn(10);
    trace((unfinished ? "compose " : "type ") + word);
    takeKeyboard(window);
    // Read only after takeKeyboard(), which can change the focus. The sizes below are equal just
    // for plain ASCII, which is typed key by key; "甲" is three bytes but one character, so it is
    // committed as an input method would do it. Such a word is dropped when the focused widget
    // takes no input method.
    const QWidget *focused = QApplication::focusWidget();
    const bool composes = focused && focused->testAttribute(Qt::WA_InputMethodEnabled);
    if (composes && unfinished)
        widgets::preedit(word);
    else if (word.toUtf8().size() == word.size())
        widgets::type(word);
    else if (composes)
        widgets::commit(word);
}

void RandomUser::typeHostileText(QWidget &window)
{
    const QString text = oneOf(hostile::texts());
    trace("paste " + QString::fromStdString(hostile::label(text)));
    takeKeyboard(window);
    widgets::paste(text);
}

// --- The mouse

// Controls get equal shares whatever their size, and lists half of all, mostly in their cells.
QPoint RandomUser::pointIn(QWidget &window)
{
    const QList<DataView *> views = shownIn<DataView>(window);
    QWidget *control =
        !views.isEmpty() && oneIn(2) ? oneOf(views) : oneOf(shownIn<QWidget>(window) << &window);
    // The result is in the pixels of the top-level window, whatever control was picked.
    QRect area = control->rect();
    if (const auto *view = qobject_cast<DataView *>(control); view && !view->definition().elements.empty()) {
        // One of up to four rows from the first visible one. With no rows, or a cell scrolled out
        // of view, the rectangles do not meet and the whole control is used.
        const int row = view->firstVisibleRow() + below(std::min(view->rowCount(), 4));
        const QRect cell = units::toPixels(view->cellRect(row, oneOf(view->definition().elements).name));
        area = cell.intersects(area) && !oneIn(5) ? cell & area : area;
    } else if (oneIn(2)) {
        area &= QRect(0, 0, 160, 100); // where a tree has its items
    }
    // Drawn in a statement of its own: the order in which arguments are evaluated is left to the
    // compiler, and two draws in one call could swap x and y for the same seed.
    const int x = below(area.width());
    return control->mapTo(window.window(), area.topLeft() + QPoint(x, below(area.height())));
}

void RandomUser::clickButton(QWidget &window)
{
    const QList<QPoint> buttons = buttonsOf(window);
    if (buttons.isEmpty())
        return;
    QWidget *top = window.window();
    const QPoint point = window.mapTo(top, oneOf(buttons));
    trace("button " + nameAt(*top, point));
    widgets::click(top, point);
}

void RandomUser::useMouse(QWidget &window)
{
    QWidget *top = window.window();
    QPoint point = pointIn(window);
    // A list that has dropped down is a window of its own.
    for (DataView *list : window.findChildren<DataView *>()) {
        // `top` must change along with the point, because pointIn() gives the list's own pixels
        // here.
        if (list->isWindow() && list->isVisible() && oneIn(2))
            std::tie(top, point) = std::pair(list, pointIn(*list));
    }
    // Of the twelve ways two are a double click, two a right click, one a drag and one each a
    // click with Ctrl and with Shift; the other five are plain clicks.
    const int way = below(12);
    trace(QString("mouse %1 ").arg(way) + nameAt(*top, point));
    if (way < 2) {
        widgets::doubleClick(top, point);
    } else if (way < 4) {
        widgets::rightClick(top, point);
    } else if (way == 4) {
        // The drag goes -200 to 199 pixels across and -40 to 39 down. An end outside the window is
        // replaced by the start: from x = 50, a move of -120 would end at -70.
        const int across = below(400) - 200;
        const QPoint end = point + QPoint(across, below(80) - 40);
        widgets::drag(top, point, top->rect().contains(end) ? end : point);
    } else {
        widgets::click(top, point,
                       way == 5   ? Qt::ControlModifier
                       : way == 6 ? Qt::ShiftModifier
                                  : Qt::NoModifier);
    }
}

void RandomUser::turnWheel(QWidget &window)
{
    QWidget *top = window.window();
    const QPoint point = pointIn(window);
    trace("wheel " + nameAt(*top, point));
    // Qt counts in eighths of a degree, so 120 is one notch of a common wheel.
    const QPoint turn(0, oneIn(2) ? 120 : -120);
    QWheelEvent event(point, top->mapToGlobal(point), {}, turn, {}, {}, Qt::NoScrollPhase, false);
    const dispatch::HandlerScope keepWindow;
    // Sent to the native window, so that Qt itself finds the widget under the point. The window
    // must have been shown before, or it has no handle.
    QApplication::sendEvent(top->windowHandle(), &event);
}

// Only a Window is closed here; for any other widget the step does nothing, and serve() closes it
// at the end of its visit.
void RandomUser::closeWindow(QWidget &window)
{
    trace("close " + harness::describe(window));
    if (auto *ours = qobject_cast<Window *>(&window))
        ours->close();
}
