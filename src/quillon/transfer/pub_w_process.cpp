#include "quillon/transfer/pub_w_process.h"

#include "platform/ui/busy_painting.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/progress_bar.h"
#include "platform/ui/events.h"
#include "platform/ui/geometry.h"

REGISTER_WINDOW(pub_w_process);

namespace {

constexpr int plainHeight = 320;
constexpr int cancellableHeight = 440; // room for 取消 under the step line

int keptOpen = 0;
std::pair<Decimal, Decimal> stage{Decimal(), Decimal(1)};

pub_w_process *openOne()
{
    return qobject_cast<pub_w_process *>(windows::find("pub_w_process"));
}

} // namespace

pub_w_process::pub_w_process() : Window(Kind::Popup)
{
    setTitleBarVisible(false);
    setResizable(false);
    setIcon("AppIcon!");
    setBackground(colors::buttonFace);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setKeptAboveWindowBeneath(true);
    units::resize(this, 1833, plainHeight);

    m_frame = units::make<Panel>({0, 0, 1833, plainHeight}, this);
    m_frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    hpb_progress = units::make<ProgressBar>({69, 108, 1687, 88}, this);
    hpb_progress->setTextVisible(false);
    st_text = units::make<Label>({69, 224, 1696, 72}, this, "正在处理");
    st_title = units::make<Label>({69, 28, 1440, 72}, this, "处理标题");
    st_title->setTextColor(colors::rgb(0, 0, 128));
    st_percent = units::make<Label>({1509, 32, 251, 64}, this, "0%");
    st_percent->setTextColor(colors::rgb(0, 0, 255));
    st_percent->setAlignment(Qt::AlignHCenter);
    // Opaque in the window's own colour, so that a step repaints them alone and not the frame beneath.
    hpb_progress->setBackground(colors::buttonFace);
    for (Label *label : {st_text, st_title, st_percent})
        label->setBackground(colors::buttonFace);
    cb_cancel = units::make<Button>({1390, 316, 366, 100}, this, "取消");
    cb_cancel->hide();
    cb_cancel->onClicked.replace([this] { cancel(); });
    setCancelButton(cb_cancel);
}

bool pub_w_process::begin(const QString &title)
{
    return open(title, std::nullopt) != nullptr;
}

bool pub_w_process::beginCancellable(const QString &title, const QString &stopping)
{
    return open(title, stopping) != nullptr;
}

bool pub_w_process::cancelRequested()
{
    pub_w_process *window = openOne();
    if (!window)
        return false;
    serveInputWhileBusy(window);
    return window->m_cancelRequested;
}

void pub_w_process::waitCancellable(const std::function<void()> &wait)
{
    if (pub_w_process *window = openOne())
        serveInputWhileWaiting(window, wait);
    else
        wait();
}

pub_w_process *pub_w_process::open(const QString &title, std::optional<QString> stopping)
{
    if (!openOne())
        windows::open("pub_w_process");
    pub_w_process *window = openOne();
    if (!window)
        return nullptr;
    const bool cancellable = stopping.has_value();
    window->st_title->setText(title);
    window->offerCancel(std::move(stopping));
    window->show();
    window->raise();
    // Without 取消 there is nothing to type at, and the keyboard stays with the window beneath.
    if (cancellable) {
        window->activateWindow();
        window->cb_cancel->setFocus();
    }
    paintWhileBusy(window, cancellable);
    return window;
}

void pub_w_process::offerCancel(std::optional<QString> stopping)
{
    const bool offered = stopping.has_value();
    m_cancelRequested = false;
    m_stopping = std::move(stopping).value_or(QString());
    cb_cancel->setEnabled(true);
    cb_cancel->setVisible(offered);
    const int height = offered ? cancellableHeight : plainHeight;
    if (units::geometry(this).height() == height)
        return;
    units::resize(this, 1833, height);
    units::resize(m_frame, 1833, height);
    centerOnScreen();
}

void pub_w_process::advance(const QString &step, const Decimal &fraction)
{
    if (!openOne())
        begin(step);
    if (pub_w_process *window = openOne())
        window->wf_progress(fraction, step);
}

void pub_w_process::paintNow()
{
    if (pub_w_process *window = openOne()) {
        paintWhileBusy(window, window->cb_cancel->isVisible());
        window->m_served.start();
    }
}

void pub_w_process::end()
{
    if (keptOpen == 0)
        endNow();
}

void pub_w_process::endNow()
{
    events::trigger(openOne(), "ue_close");
}

pub_w_process::KeptOpen::KeptOpen()
{
    ++keptOpen;
}

pub_w_process::KeptOpen::~KeptOpen()
{
    if (--keptOpen == 0)
        endNow();
}

pub_w_process::Stage::Stage(const Decimal &from, const Decimal &to)
    : m_outer(std::exchange(stage, {from, to}))
{}

pub_w_process::Stage::~Stage()
{
    stage = m_outer;
}

// The caller may be waiting for an answer from outside: the user sees at once that the click was taken.
void pub_w_process::cancel()
{
    m_cancelRequested = true;
    cb_cancel->setEnabled(false);
    st_text->setText(m_stopping);
    repaint();
}

void pub_w_process::wf_progress(const Decimal &ad_pct, const QString &as_text)
{
    const auto [from, to] = stage;
    const Decimal shown = from + (to - from) * ad_pct;
    const int percent = int(std::clamp<qint64>((shown * 100).rounded(0).toInteger(), 0, 100));
    const QString step = m_cancelRequested ? m_stopping : "正在处理:" + as_text;
    // Callers report every row, and most of those reports change nothing.
    if (ad_pct > 1 || (percent == hpb_progress->value() && step == st_text->text()))
        return;
    QRegion changed;
    if (percent != hpb_progress->value()) {
        // The bar would paint itself at once for every new value; the window is painted below, in one go.
        hpb_progress->setUpdatesEnabled(false);
        hpb_progress->setValue(percent);
        hpb_progress->setUpdatesEnabled(true);
        st_percent->setText(QString::number(percent) + '%');
        changed = QRegion(hpb_progress->geometry()) | st_percent->geometry();
    }
    if (step != st_text->text()) {
        st_text->setText(step);
        changed |= st_text->geometry();
    }
    // Serving the display takes longer than most callers' steps, so that is done a few times a second. What
    // changed is painted at once all the same: the caller may now be starting its longest step.
    constexpr int pause = 40; // milliseconds
    if (ad_pct < 1 && m_served.isValid() && !m_served.hasExpired(pause)) {
        repaint(changed);
        return;
    }
    // A click on 取消 meanwhile must not be lost.
    paintWhileBusy(this, cb_cancel->isVisible());
    m_served.start();
}

void pub_w_process::ue_close()
{
    close();
}

bool pub_w_process::keyPressed(const KeyPress &key)
{
    return key.key == Qt::Key_Escape && !(cb_cancel->isVisible() && cb_cancel->isEnabled());
}

#include "moc_pub_w_process.cpp"
