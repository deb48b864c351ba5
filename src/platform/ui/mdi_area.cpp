/*
 * Keeps a list of sheets, each a window with the Qt sub-window around it, and its own record of
 * which one is active. Opening a window docks it, lists it, makes it active, starts it and then
 * shows it. Activation has two halves: makeActive() changes the record, present() raises the frame
 * and moves the focus. Both run handlers that may close the sheet or activate another, so the
 * state is checked again after them. A finished or destroyed window comes back through its signals
 * to remove(), which picks the next active sheet.
 */
#include "platform/ui/mdi_area.h"

#include "platform/ui/dispatch.h"
#include "platform/ui/window_host.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QVBoxLayout>

namespace {

struct Sheet {
    Window *window;
    QMdiSubWindow *frame;
    QString tag;
};

} // namespace

struct MdiArea::Private {
    QMdiArea *area;
    QList<Sheet> sheets;     // in the order of opening
    QList<Window *> history; // the one active last is last
    Window *active = nullptr;

    const Sheet *find(const Window *window) const
    {
        const auto found = std::ranges::find(sheets, window, &Sheet::window);
        return found == sheets.end() ? nullptr : &*found;
    }
    // The result points into the list, so it holds only until a sheet is added or removed.
    Sheet *find(const Window *window)
    {
        const auto found = std::ranges::find(sheets, window, &Sheet::window);
        return found == sheets.end() ? nullptr : &*found;
    }
    // Null for a null frame too, which is how the report of a lost focus is passed over.
    Window *windowOf(const QMdiSubWindow *frame) const
    {
        const auto found = std::ranges::find(sheets, frame, &Sheet::frame);
        return found == sheets.end() ? nullptr : found->window;
    }
};

MdiArea::MdiArea(QWidget *parent) : QWidget(parent), d(std::make_unique<Private>())
{
    d->area = new QMdiArea(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d->area);
    d->area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    d->area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Qt reports null whenever the frame window loses the focus; a sheet stays active until another is.
    connect(d->area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *frame) {
        if (Window *sheet = d->windowOf(frame))
            activate(sheet);
    });
}

MdiArea::~MdiArea()
{
    // The base class deletes the child widgets after d is gone; a destroyed() signal from a sheet
    // would then run remove() on it.
    for (const Sheet &sheet : std::as_const(d->sheets))
        sheet.window->disconnect(this);
}

Window *MdiArea::open(const QString &className, Parcel parameter, const QString &title)
{
    return open(windows::create(className), std::move(parameter), title);
}

Window *MdiArea::open(std::unique_ptr<Window> window, Parcel parameter, const QString &title)
{
    if (!window || window->hasClosed())
        return nullptr;
    const dispatch::HandlerScope running;
    Window *sheet = window.release();
    // Taken before docking, so that the sheet keeps the size it came with.
    const QSize size = sheet->size();
    auto *frame = new QMdiSubWindow;
    // Closing must not delete the frame, since remove() still needs it and hands it to
    // dispatch::retire().
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    WindowHost::dock(*sheet, frame);
    sheet->resize(size);
    frame->setWidget(sheet);
    d->area->addSubWindow(frame);
    // The difference is the frame's own border and title bar. A sheet of 400x300 in a frame of
    // 120x100 with contents of 112x70 gives 408x330.
    frame->resize(size + (frame->size() - frame->contentsRect().size()));
    // Must come before the sheet is listed: the offset counts the sheets already there, so the
    // first one lands at 0,0.
    placeNew(frame);
    d->sheets << Sheet{sheet, frame, {}};
    setTitle(sheet, title.isEmpty() ? sheet->windowTitle() : title);
    // Both signals may come for one sheet; the second finds no entry and does nothing. After
    // destroyed() the pointer is good for comparing only, which is all that remove() does with it.
    connect(sheet, &Window::finished, this, [this, sheet] { remove(sheet); });
    connect(sheet, &QObject::destroyed, this, [this, sheet] { remove(sheet); });

    makeActive(sheet);
    // The sheet may have been closed while it started, and its frame is then already retired.
    // present() has to follow show(), as it passes over a hidden frame.
    if (WindowHost::start(*sheet, std::move(parameter), Window::of(this)) && d->find(sheet)) {
        frame->show();
        sheet->show();
        present(sheet);
    }
    return sheet->isOpen() ? sheet : nullptr;
}

QList<Window *> MdiArea::sheets() const
{
    QList<Window *> all;
    for (const Sheet &sheet : d->sheets)
        all << sheet.window;
    return all;
}

int MdiArea::count() const
{
    return int(d->sheets.size());
}

Window *MdiArea::activeSheet() const
{
    return d->active;
}

Window *MdiArea::findByTag(const QString &tag) const
{
    // A blank text finds the first sheet without a tag, since a new sheet starts with an empty
    // one.
    const auto found = std::ranges::find_if(
        d->sheets, [wanted = tag.trimmed()](const Sheet &sheet) { return sheet.tag.trimmed() == wanted; });
    return found == d->sheets.end() ? nullptr : found->window;
}

Window *MdiArea::findByTitle(const QString &title) const
{
    const auto found = std::ranges::find_if(d->sheets, [&](const Sheet &sheet) {
        // Compared exactly, with case and spaces, against the property that setTitle() writes.
        return sheet.frame->property("sheetTitle").toString() == title;
    });
    return found == d->sheets.end() ? nullptr : found->window;
}

Window *MdiArea::findByClass(const QString &className) const
{
    const auto found = std::ranges::find_if(d->sheets, [&](const Sheet &sheet) {
        return sheet.window->className().compare(className, Qt::CaseInsensitive) == 0;
    });
    return found == d->sheets.end() ? nullptr : found->window;
}

QString MdiArea::tag(const Window *sheet) const
{
    const Sheet *found = d->find(sheet);
    return found ? found->tag : QString();
}

void MdiArea::setTag(const Window *sheet, const QString &tag)
{
    if (Sheet *found = d->find(sheet))
        found->tag = tag;
}

QString MdiArea::title(const Window *sheet) const
{
    const Sheet *found = d->find(sheet);
    return found ? found->frame->property("sheetTitle").toString() : QString();
}

// The title bar shows "&" as it is, which the window manager's title would not.
void MdiArea::setTitle(const Window *sheet, const QString &title)
{
    if (const Sheet *found = d->find(sheet)) {
        found->frame->setProperty("sheetTitle", title);
        found->frame->setWindowTitle(title);
    }
}

void MdiArea::activate(Window *sheet)
{
    if (!d->find(sheet))
        return;
    const dispatch::HandlerScope running;
    // Its handlers may close this sheet or activate another; present() then finds it no longer
    // active and leaves it alone.
    makeActive(sheet);
    present(sheet);
}

void MdiArea::maximize(Window *sheet)
{
    if (const Sheet *found = d->find(sheet))
        found->frame->showMaximized();
}

bool MdiArea::isMaximized(const Window *sheet) const
{
    const Sheet *found = d->find(sheet);
    return found && found->frame->isMaximized();
}

void MdiArea::cascade()
{
    d->area->cascadeSubWindows();
}

void MdiArea::tile()
{
    d->area->tileSubWindows();
}

bool MdiArea::closeAll()
{
    // The loop ends because a close that succeeds takes the sheet off the list through finished().
    // The list is read anew in each round, as handlers may change it.
    while (!d->sheets.isEmpty()) {
        Window *last = d->sheets.last().window;
        activate(last);
        if (!last->close())
            return false;
    }
    return true;
}

QWidget *MdiArea::client() const
{
    return d->area->viewport();
}

QWidget *MdiArea::frameOf(const Window *sheet) const
{
    const Sheet *found = d->find(sheet);
    return found ? found->frame : nullptr;
}

// Qt puts a new sub-window where it overlaps the others least, which for sheets about as large as the
// client lies partly outside it, where a restored sheet cannot be reached. Each goes a title bar's height
// below and right of the one opened before it, as far as the client has room.
void MdiArea::placeNew(QMdiSubWindow *frame)
{
    const int step = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
    // With a step of 30, three sheets open, a client of 800x600 and a frame of 700x560, the room
    // is 100x40 and the frame goes to 90,40. For a frame larger than the client the upper bound is
    // raised to 0, because std::clamp needs bounds in order.
    const QSize room = d->area->viewport()->size() - frame->size();
    const int offset = step * int(d->sheets.size());
    frame->move(std::clamp(offset, 0, std::max(0, room.width())),
                std::clamp(offset, 0, std::max(0, room.height())));
}

void MdiArea::makeActive(Window *sheet)
{
    if (sheet == d->active)
        return;
    if (d->active)
        WindowHost::setActive(*d->active, false);
    if (!d->find(sheet)) // that handler has closed it
        return;
    // The active sheet on record is still the old one while this event and the old sheet's
    // deactivation run.
    onActiveChanging(sheet);
    d->active = sheet;
    // Taken out first, so that a sheet stands in the history once, at its latest place.
    d->history.removeOne(sheet);
    d->history << sheet;
}

// Each handler on the way may close the sheet or activate another.
void MdiArea::present(Window *sheet)
{
    const Sheet *found = d->find(sheet);
    // The frame is still hidden while open() starts the sheet, so an activate() from there changes
    // the record but shows nothing yet.
    if (sheet != d->active || !found || !found->frame->isVisible())
        return;
    {
        // Otherwise subWindowActivated would call activate() again from within this call.
        const QSignalBlocker quiet(d->area);
        d->area->setActiveSubWindow(found->frame);
    }
    found->frame->raise();
    WindowHost::reportSize(*sheet);
    if (sheet != d->active)
        return;
    WindowHost::takeFocus(*sheet);
    if (sheet == d->active)
        WindowHost::setActive(*sheet, true);
}

void MdiArea::remove(const Window *sheet)
{
    const auto found = std::ranges::find(d->sheets, sheet, &Sheet::window);
    if (found == d->sheets.end())
        return;
    QMdiSubWindow *frame = found->frame;
    // Read before the frame is hidden and leaves the area, for the next sheet to take over.
    const bool wasMaximized = frame->isMaximized();
    // Off the list before Qt hears of it, so that lookups made meanwhile no longer find the sheet.
    d->sheets.erase(found);
    d->history.removeOne(const_cast<Window *>(sheet));
    frame->hide();
    {
        const QSignalBlocker quiet(d->area);
        d->area->removeSubWindow(frame);
    }
    // Not deleted here, as this may run inside a signal of the very window that the frame holds.
    dispatch::retire(frame);
    if (sheet != d->active)
        return;
    d->active = nullptr;
    // When the window around the area has itself closed, no other sheet is activated in its place.
    if (const Window *owner = Window::of(this); owner && owner->hasClosed())
        return;
    if (d->history.isEmpty()) {
        onActiveChanging(nullptr);
        return;
    }
    // Qt would keep the client maximised, as it does when the user goes from one sheet to another, but the
    // sub-window has left it before it can.
    Window *next = d->history.last();
    if (wasMaximized)
        maximize(next);
    activate(next);
}

#include "moc_mdi_area.cpp"
