#pragma once

#include "platform/ui/controls/control.h"

#include <QAbstractButton>

// What buttons, check boxes and radio buttons share. "&" in a text marks the key that clicks with Alt.
template <class Widget>
class Clickable : public Control<Widget>
{
public:
    Event<void()> onClicked;

protected:
    Clickable(QWidget *parent, const QString &text, int textPadding) : Control<Widget>(parent, textPadding)
    {
        this->setText(text);
        QObject::connect(this, &QAbstractButton::clicked, this, [this] { onClicked(); });
    }

    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::Shortcut)
            return Control<Widget>::event(event);
        // At once: Qt's animated click would come after the keys that are typed next.
        if (this->focusPolicy() != Qt::NoFocus)
            this->setFocus(Qt::ShortcutFocusReason);
        if (!static_cast<QShortcutEvent *>(event)->isAmbiguous())
            this->click();
        return true;
    }
};
