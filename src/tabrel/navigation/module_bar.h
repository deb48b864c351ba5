#pragma once

#include "platform/ui/controls/panel.h"

class QAbstractButton;

// The column of module buttons at the left of the navigation page. Buttons count from 1.
class ModuleBar : public Panel
{
public:
    explicit ModuleBar(QWidget *parent);

    void of_additem(const QString &caption, const QString &picture);
    // As a click does.
    void of_selectbutton(int index);
    // Shows the button with this caption as the selected one, or none, and raises nothing.
    void mark(const QString &caption);
    QString selectedText() const;
    int count() const { return int(m_buttons.size()); }
    int buttonsHeight() const; // layout units

    // With the button's caption, also when it was selected already.
    Event<void(const QString &)> onSelected;

protected:
    void resized(int width, int height) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QAbstractButton *> m_buttons;
};
