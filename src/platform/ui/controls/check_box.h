#pragma once

#include "platform/ui/controls/clickable.h"

#include <QCheckBox>

// A check box. When onClicked is raised, isChecked() already gives the new state.
class CheckBox : public Clickable<QCheckBox>
{
    Q_OBJECT

public:
    explicit CheckBox(QWidget *parent, const QString &text = {}, bool checked = false);
};
