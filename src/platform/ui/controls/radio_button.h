#pragma once

#include "platform/ui/controls/clickable.h"

#include <QRadioButton>

// A radio button. Its group is the buttons of the same parent that lie in the same GroupBox, or in none.
class RadioButton : public Clickable<QRadioButton>
{
    Q_OBJECT

public:
    explicit RadioButton(QWidget *parent, const QString &text = {}, bool checked = false);

protected:
    void nextCheckState() override { setChecked(true); }
    void keyPressEvent(QKeyEvent *event) override;

private:
    QList<RadioButton *> members() const;
    void clearOthers();
};
