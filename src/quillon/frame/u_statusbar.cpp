/*
 * Lays a row of items along the bottom of the parent window and keeps a corner grip beside it.
 * of_initstatus turns a width list into fractions and matches the number of items to it;
 * of_refresh then turns the fractions into positions for the current window size. The progress bar
 * shares the place of one item, and the two swap visibility as a run starts and ends.
 */
#include "quillon/frame/u_statusbar.h"

#include "platform/core/clock.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/progress_bar.h"
#include "quillon/frame/u_mdibottom.h"
#include "quillon/frame/u_statusitem.h"

#include <QTimer>

#include <numeric>

namespace {

constexpr int rightMargin = 12;
constexpr int gapPixels = 2;
constexpr int blinkingItem = 6;

// None when the widths add up to nothing.
QList<double> fractionsOf(const QString &list)
{
    // A trailing slash is dropped first, so "10/4/" gives two items, not three. Unreadable and
    // negative entries count as 0. "10/3.5/4" adds up to 17.5 and gives about 0.571, 0.2 and
    // 0.229.
    QList<double> widths;
    for (const QString &entry : (list.endsWith('/') ? list.chopped(1) : list).split('/'))
        widths << std::max(0.0, entry.toDouble());
    const double sum = std::accumulate(widths.begin(), widths.end(), 0.0);
    // Also turns away an infinite sum, which would make the divisions below meaningless.
    if (!std::isnormal(sum))
        return {};
    for (double &width : widths)
        width /= sum;
    return widths;
}

} // namespace

u_statusbar::u_statusbar(QWidget *window)
    : Panel(window), hpb_progress(units::make<ProgressBar>({1083, 8, 585, 64}, this)),
      iu_bottom(new u_mdibottom(window))
{
    units::resize(this, 2309, 88);
    setBackground(colors::buttonFace);
    hpb_progress->hide();
}

void u_statusbar::of_initstatus(const QString &v_itemstr, int v_height)
{
    ii_height = v_height;
    id_itemwidth = fractionsOf(v_itemstr);
    // Items go and come at the end of the list, so the lower numbers keep their widgets.
    while (iu_item.size() > id_itemwidth.size())
        delete iu_item.takeLast();
    while (iu_item.size() < id_itemwidth.size())
        iu_item << new u_statusitem(this);
    hpb_progress->hide();
    of_refresh();
}

void u_statusbar::of_refresh()
{
    const QWidget *window = parentWidget();
    if (!isVisibleTo(window) || window->isMinimized())
        return;
    const QSize workspace = units::fromPixels(window->contentsRect()).size();
    // A maximized window gets an empty grip, which both hides it and gives its width to the bar.
    // Otherwise a workspace 3000 wide with a grip 80 wide leaves 3000 - 80 - 12 = 2908.
    const QSize grip = window->isMaximized() ? QSize(0, 0) : units::geometry(iu_bottom).size();
    units::move(iu_bottom, workspace.width() - grip.width(), workspace.height() - grip.height());
    iu_bottom->setVisible(!grip.isEmpty());

    const int barWidth = workspace.width() - grip.width() - rightMargin;
    units::place(this, 0, workspace.height() - ii_height, barWidth, ii_height);
    placeItems(barWidth);
}

// In pixels, so that all gaps come out equal.
void u_statusbar::placeItems(int barWidth)
{
    int x = 0;
    for (qsizetype index = 0; index < iu_item.size(); ++index) {
        const int slot = units::toPixelsX(int(id_itemwidth[index] * barWidth));
        units::move(iu_item[index], units::fromPixelsX(x), 0);
        iu_item[index]->of_resize(units::fromPixelsX(slot - gapPixels), ii_height);
        iu_item[index]->show();
        x += slot;
    }
    // The loop has just shown the covered item again, so the progress bar must be raised to stay
    // on top of it.
    if (const u_statusitem *covered = item(ii_hpbidx)) {
        hpb_progress->setGeometry(covered->geometry());
        hpb_progress->raise();
    }
}

void u_statusbar::of_setvisible(bool v_visible)
{
    setVisible(v_visible);
    // The grip is a child of the window, not of the bar, so hiding the bar does not hide it.
    iu_bottom->setVisible(v_visible && !iu_item.isEmpty() && !parentWidget()->isMaximized());
}

void u_statusbar::of_showclock(int v_no)
{
    const auto show = [this, v_no] { of_settext(v_no, wallclock::now().toString("yyyy-MM-dd hh:mm")); };
    // This calls the lambda above, not QWidget::show, so the text is there before the first tick.
    show();
    auto *ticker = new QTimer(this);
    connect(ticker, &QTimer::timeout, this, show);
    ticker->start(std::chrono::seconds(1));
}

void u_statusbar::of_settext(int v_no, const QString &v_text)
{
    if (u_statusitem *cell = item(v_no))
        cell->st_text->setText(v_text);
}

void u_statusbar::of_setpicture(int v_no, const QString &v_pic, const QString &v_pic_flash)
{
    if (u_statusitem *cell = item(v_no))
        cell->of_setbitmap(v_pic, v_pic_flash);
}

void u_statusbar::of_reflash(bool ab_flag)
{
    if (u_statusitem *cell = item(blinkingItem))
        cell->wf_setposion(ab_flag);
}

void u_statusbar::of_initprogressidx(int ai_idx)
{
    // With four items, 0 becomes 1 and 9 becomes 4. With no items the result is 0, for which
    // item() returns null.
    ii_hpbidx = std::min(std::max(ai_idx, 1), ii_itemcount());
}

void u_statusbar::of_setprogressrange(int ai_range)
{
    const bool running = ai_range > 0;
    if (running)
        hpb_progress->setRange(0, ai_range);
    hpb_progress->setValue(running ? 0 : hpb_progress->maximum());
    hpb_progress->setVisible(running);
    if (u_statusitem *covered = item(ii_hpbidx))
        covered->setVisible(!running);
}

#include "moc_u_statusbar.cpp"
