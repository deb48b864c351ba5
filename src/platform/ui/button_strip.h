#pragma once

#include "platform/ui/controls/panel.h"

class QAbstractButton;

// A row of flat picture buttons that never take the focus. The texts stand under large pictures when the
// strip is high enough for that, and otherwise beside small ones.
class ButtonStrip : public Panel
{
    Q_OBJECT

public:
    static constexpr int tallHeight = 248; // layout units; enough for the large pictures

    explicit ButtonStrip(QWidget *parent = nullptr);

    void addButton(const QString &text, const QString &picture, const QString &tip = {});
    void addSeparator();
    // A button is named by its text or its tip; an unknown name gives null, or changes nothing.
    QAbstractButton *button(const QString &name) const;
    void setButtonVisible(const QString &name, bool visible);

    // With the text exactly as it was added.
    Event<void(const QString &)> onButtonClicked;

    // The width in which the buttons are at ease, at the present height.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    class FlatButton;

    int widthWith(int padding) const;
    void arrange();

    QList<FlatButton *> m_items; // null is a separator
    QList<int> m_separatorPositions;
};
