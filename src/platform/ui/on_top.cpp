/*
 * Keeps a list of registered widgets and finds the one shown last over a given window. Each entry
 * watches its widget's show events and takes a rising tick from them; the queries compare those
 * ticks among the widgets now visible in the receiver's window, then run the callbacks stored with
 * the winner.
 */
#include "platform/ui/on_top.h"

#include <QEvent>
#include <QPointer>

#include <list>

namespace on_top {

namespace {

// Notes when its widget was last shown.
class Opened : public QObject
{
public:
    // As a child of the widget, the entry is deleted with it, and its destructor takes it off the
    // list.
    Opened(QWidget *shown, std::function<void()> close, std::function<bool()> take)
        : QObject(shown), widget(shown), closeIt(std::move(close)), takeIt(std::move(take))
    {
        shown->installEventFilter(this);
    }
    ~Opened() override;

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            shownAt = ++clock();
        return false;
    }

    // A counter rather than a time, so two shows never tie.
    static quint64 &clock()
    {
        static quint64 ticks = 0;
        return ticks;
    }

    QPointer<QWidget> widget;
    std::function<void()> closeIt;
    std::function<bool()> takeIt;
    quint64 shownAt = 0;
};

std::list<Opened *> &all()
{
    static std::list<Opened *> opened;
    return opened;
}

Opened::~Opened()
{
    all().remove(this);
}

Opened *topmost(const QWidget &receiver)
{
    const QWidget *window = receiver.window();
    Opened *found = nullptr;
    for (Opened *each : all()) {
        const QWidget *shown = each->widget;
        if (shown && shown->isVisible() && shown->window() == window &&
            (!found || each->shownAt > found->shownAt))
            found = each;
    }
    return found;
}

} // namespace

void add(QWidget *shown, std::function<void()> close, std::function<bool()> take)
{
    all().push_back(new Opened(shown, std::move(close), std::move(take)));
}

bool isOpenOver(const QWidget &receiver)
{
    return topmost(receiver);
}

void close(const QWidget &receiver)
{
    if (Opened *found = topmost(receiver))
        found->closeIt();
}

void settle(const QWidget &receiver)
{
    Opened *found = topmost(receiver);
    // When takeIt returns true, closeIt is not called here; a missing takeIt or a false result
    // leads to closing.
    if (found && !(found->takeIt && found->takeIt()))
        found->closeIt();
}

} // namespace on_top
