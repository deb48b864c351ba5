/*
 * Sets the first state through setChecked(), which raises no clicked signal.
 */
#include "platform/ui/controls/check_box.h"

CheckBox::CheckBox(QWidget *parent, const QString &text, bool checked) : Clickable(parent, text, 4)
{
    setChecked(checked);
}

#include "moc_check_box.cpp"
