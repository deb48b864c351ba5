/*
 * Finds toolbar buttons by caption, to list them, read their state or click them. The functions
 * walk the bar's items by position and pass over hidden ones.
 */
#include "support/toolbar.h"

#include "sordin/toolbar/qvx_nvo_toolbar_button.h"
#include "support/widgets.h"

#include <gtest/gtest.h>

namespace {

QString captionOf(const qvx_nvo_toolbar_obj *item)
{
    // An item of another class has no caption and gives an empty text, which captions() shows as
    // an empty place.
    const auto *button = dynamic_cast<const qvx_nvo_toolbar_button *>(item);
    return button ? button->is_text.trimmed() : QString();
}

const qvx_nvo_toolbar_obj *shownButton(const qvx_vo_toolbar &bar, const QString &caption)
{
    // Positions count from 1, so il_objnum() itself is the last.
    for (int position = 1; position <= bar.il_objnum(); ++position) {
        const qvx_nvo_toolbar_obj *item = bar.of_getobj(position);
        if (item->ib_visible && captionOf(item) == caption)
            return item;
    }
    ADD_FAILURE() << "no button " << caption.toStdString() << " in " << toolbar::captions(bar).toStdString();
    return nullptr;
}

} // namespace

QString toolbar::captions(const qvx_vo_toolbar &bar)
{
    QStringList texts;
    for (int position = 1; position <= bar.il_objnum(); ++position) {
        if (const qvx_nvo_toolbar_obj *item = bar.of_getobj(position); item->ib_visible)
            texts << captionOf(item);
    }
    return texts.join('|');
}

bool toolbar::isEnabled(const qvx_vo_toolbar &bar, const QString &caption)
{
    const qvx_nvo_toolbar_obj *button = shownButton(bar, caption);
    return button && button->ib_enabled;
}

void toolbar::click(qvx_vo_toolbar &bar, const QString &caption)
{
    // Lets pending events run first, as they may still move or hide the button.
    widgets::settle();
    // The button's rectangle is relative to the contents, so their corner is added: a centre of
    // (30, 12) in contents at (2, 2) is clicked at (32, 14).
    if (const qvx_nvo_toolbar_obj *button = shownButton(bar, caption))
        widgets::click(&bar, button->ius_r.toQRect().center() + bar.contentsRect().topLeft());
}
