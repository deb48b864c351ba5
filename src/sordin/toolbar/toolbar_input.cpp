// How the toolbar hands the mouse and Alt+letter to its items.

#include "sordin/toolbar/qvx_vo_toolbar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

constexpr us_point outside{0, -1000};

} // namespace

bool qvx_vo_toolbar::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show: // the toolbar never has the focus, so it watches the keys of its window
        qApp->installEventFilter(this);
        break;
    case QEvent::Hide:
        qApp->removeEventFilter(this);
        mousemove(outside);
        break;
    case QEvent::Leave:
        mousemove(outside);
        break;
    case QEvent::ToolTip:
        if (ib_alwaysshowtooltip || il_textmode == PictureOnly)
            invo_tooltip.of_relayevent(this, *event);
        return true;
    default:
        break;
    }
    return QWidget::event(event);
}

bool qvx_vo_toolbar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !isEnabled() || !isVisible())
        return false;
    const auto *receiver = qobject_cast<QWidget *>(watched);
    const auto &press = static_cast<QKeyEvent &>(*event);
    const KeyPress key{Qt::Key(press.key()), press.modifiers() & ~Qt::KeypadModifier};
    const bool systemKey = key.key == Qt::Key_Alt || key.modifiers == Qt::AltModifier;
    return systemKey && receiver && receiver->window() == window() && syskeydown(key);
}

// A letter acts once for each press of Alt, so that holding both down does not repeat the command.
bool qvx_vo_toolbar::syskeydown(const KeyPress &key)
{
    if (std::exchange(il_oldsyskey, key.key) == key.key || key.key == Qt::Key_Alt)
        return false;
    for (const auto &item : invo_obj)
        if (item->syskeydown(key))
            return true;
    return false;
}

void qvx_vo_toolbar::mouseMoveEvent(QMouseEvent *event)
{
    mousemove(clientPoint(event->position().toPoint()));
}

// Also the second press of a double click. A release leaves no item current and the pointer need not have
// moved since, so the item is looked for again.
void qvx_vo_toolbar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const us_point at = clientPoint(event->position().toPoint());
    mousemove(at);
    invo_tooltip.of_relayevent(this, *event);
    lbuttondown(at);
}

void qvx_vo_toolbar::mouseReleaseEvent(QMouseEvent *event)
{
    const us_point at = clientPoint(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        mousemove(at);
        lbuttonup(at);
    } else if (event->button() == Qt::RightButton) {
        rbuttonup(at.x, at.y);
    }
}

// A point over a control that covers the toolbar is outside it too.
us_point qvx_vo_toolbar::clientPoint(const QPoint &inWidget) const
{
    const QWidget *topmost = window()->childAt(mapTo(window(), inWidget));
    if (!rect().contains(inWidget) || (topmost && topmost != this))
        return outside;
    return {inWidget.x() - of_getborderwidth(), inWidget.y() - of_getborderwidth()};
}

us_point qvx_vo_toolbar::of_pointerxy() const
{
    const QPoint at = mapFromGlobal(QCursor::pos()) - contentsRect().topLeft();
    return {at.x(), at.y()};
}

qvx_nvo_toolbar_obj *qvx_vo_toolbar::itemAt(us_point at) const
{
    for (const auto &item : invo_obj)
        if (item->of_mousein(at.x, at.y))
            return item.get();
    return nullptr;
}

void qvx_vo_toolbar::mousemove(us_point at)
{
    if (ib_titlebardown || (il_curobj && il_curobj->mousemove(at.x, at.y)))
        return;
    qvx_nvo_toolbar_obj *item = of_mouseindragbar(at.x, at.y) ? nullptr : itemAt(at);
    il_curobj = item && item->ib_enabled ? item : nullptr;
    if (il_curobj)
        il_curobj->mousemove(at.x, at.y);
}

void qvx_vo_toolbar::lbuttondown(us_point at)
{
    activateWindow();
    if (il_curobj) {
        il_curobj->lbuttondown(at.x, at.y);
    } else if (of_mouseindragbar(at.x, at.y)) {
        ib_titlebardown = true;
        of_drawtitlebar();
    }
}

void qvx_vo_toolbar::lbuttonup(us_point at)
{
    if (il_curobj) {
        il_curobj->lbuttonup();
        il_curobj = nullptr;
    } else if (std::exchange(ib_titlebardown, false) && of_mouseindragbar(at.x, at.y)) {
        of_drawtitlebar();
        titlebarclicked();
    }
}

void qvx_vo_toolbar::of_resetflag(const qvx_nvo_toolbar_obj *aobj)
{
    if (il_curobj == aobj)
        il_curobj = nullptr;
}
