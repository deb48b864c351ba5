#pragma once

#include "platform/core/event.h"
#include "platform/ui/geometry.h"
#include "platform/ui/input.h"
#include "platform/ui/look.h"

// What all ordinary controls add to their Qt widget. Their events report what the user does: setting a
// text, a tick or a selection in code raises none.
template <class Widget>
class Control : public Widget, public units::Fitting
{
public:
    QString tag;

    Event<void()> onFocusIn;
    Event<void()> onFocusOut;
    // Comes before the control's own handling; true swallows the key.
    Event<bool(const KeyPress &)> onKey;

    void setTextColor(ColorCode color) { look::setTextColor(this, color); }
    void setBackground(ColorCode color) { look::setBackground(this, color); }

    // Grows evenly up and down to what a line of text needs.
    QRect fitted(const QRect &pixels) const override
    {
        const int missing =
            m_textPadding < 0 ? 0 : this->font().pixelSize() + m_textPadding - pixels.height();
        if (missing <= 0 || pixels.isEmpty())
            return pixels;
        const int up = std::clamp(pixels.top(), 0, missing / 2);
        return pixels.adjusted(0, -up, 0, missing - up);
    }

protected:
    // `textPadding` is the height in pixels that the control needs beyond its font's; negative: no text.
    explicit Control(QWidget *parent, int textPadding = -1) : Widget(parent), m_textPadding(textPadding) {}

    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && onKey(KeyPress::of(*static_cast<QKeyEvent *>(event)))) {
            event->accept();
            return true;
        }
        const bool handled = Widget::event(event);
        if (event->type() == QEvent::FocusIn)
            onFocusIn();
        else if (event->type() == QEvent::FocusOut)
            onFocusOut();
        else if (event->type() == QEvent::FontChange)
            units::refit(this);
        return handled;
    }

private:
    int m_textPadding;
};
