#include "quillon/util/window_functions.h"

#include "context/context.h"
#include "context/main_frame.h"
#include "platform/core/paths.h"
#include "platform/ui/data_view.h"
#include "platform/ui/desktop.h"
#include "platform/ui/geometry.h"
#include "platform/ui/window.h"
#include "quillon/transfer/pub_w_process.h"

#include <QFileInfo>

#include <algorithm>

namespace {

constexpr QChar ascendingMark = u'▲';
constexpr QChar descendingMark = u'▼';

QSize roomAround(const Window &window)
{
    return units::screenSize() - units::geometry(&window).size();
}

void removeSortMark(DataView &list, const QString &header)
{
    QString &text = list.modify(header).text;
    if (text.endsWith(ascendingMark) || text.endsWith(descendingMark))
        text.chop(1);
}

} // namespace

void WindowFunctions::uf_window_center(Window &aw_window)
{
    const QSize room = roomAround(aw_window);
    units::move(&aw_window, room.width() / 2, room.height() / 2);
}

int WindowFunctions::wf_htmlhelp(const Window *win, const QString &helpfile, const QString &topic)
{
    const QString path = paths::resolve(helpfile);
    if (!win || !QFileInfo(path).isFile())
        return -1;
    QUrl page = QUrl::fromLocalFile(path);
    if (!topic.isEmpty())
        page.setFragment(topic);
    desktop::open(page);
    return 1;
}

bool WindowFunctions::pub_f_process_init(const QString &as_title)
{
    return pub_w_process::begin(as_title);
}

bool WindowFunctions::pub_f_process(const QString &as_text, const Decimal &ad_pct)
{
    pub_w_process::advance(as_text, ad_pct);
    return true;
}

void WindowFunctions::pub_f_process_stop()
{
    pub_w_process::end();
}

void WindowFunctions::wf_sort(DataView &adw_dw, QString &as_sort)
{
    const QString header = adw_dw.hitAt(input::pointerPosition(&adw_dw)).object;
    if (!header.endsWith("_t", Qt::CaseInsensitive))
        return;

    const WaitPointer busy;
    const QString column = header.chopped(2);
    const bool descending = as_sort == column + " A";
    for (int number = 1; number <= adw_dw.columnCount(); ++number)
        removeSortMark(adw_dw, adw_dw.column(number)->name + "_t");
    removeSortMark(adw_dw, header);
    adw_dw.modify(header).text += descending ? descendingMark : ascendingMark;
    as_sort = column + (descending ? " D" : " A");
    adw_dw.setSort(as_sort);
}

void WindowFunctions::wf_setwrite(DataView &dw)
{
    dw.modifyDefinition().readOnly = false;
}

int f_setwincenter(Window &ao_windows)
{
    if (units::screenSize().isEmpty())
        return -1;
    const auto centred = [](int room) { return room > 0 ? room / 2 : 1; };
    const QSize room = roomAround(ao_windows);
    units::move(&ao_windows, centred(room.width()), centred(room.height()));
    return 1;
}

Window *f_getparentwindow()
{
    MainFrame *frame = context().mainFrame;
    return frame ? frame->frameWindow() : nullptr;
}

int f_getsheetcount()
{
    const Window *frame = windows::find("w_frame");
    return frame ? int(std::ranges::count_if(frame->findChildren<Window *>(),
                                             [](const Window *window) {
                                                 return window->kind() == Window::Kind::Document &&
                                                        window->isOpen();
                                             }))
                 : 0;
}

bool f_closewindowsbeside(const Window *frame)
{
    const QList<Window *> open = windows::all();
    return std::ranges::all_of(QList<QPointer<Window>>(open.rbegin(), open.rend()), [frame](Window *window) {
        return !window || window == frame || !window->isWindow() || window->close();
    });
}
