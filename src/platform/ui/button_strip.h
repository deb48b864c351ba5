#pragma once

#include "platform/ui/controls/panel.h"

#include <QColor>

#include <optional>

class QAbstractButton;

// A row of flat picture buttons that never take the focus. Unless told otherwise, the texts stand under
// large pictures when the strip is high enough for that, and otherwise beside small ones.
class ButtonStrip : public Panel
{
    Q_OBJECT

public:
    static constexpr int tallHeight = 248; // layout units; enough for the large pictures

    struct Look {
        std::optional<int> picture;    // pixels; by the height when unset
        std::optional<bool> textBelow; // by the height when unset
        bool textShown = true;         // the tip still names a button without its text
        QColor top{0xfb, 0xfd, 0xff}, bottom{0xe6, 0xee, 0xf9};
    };

    explicit ButtonStrip(QWidget *parent = nullptr);

    const Look &look() const { return m_look; }
    void setLook(const Look &look);

    void addButton(const QString &text, const QString &picture, const QString &tip = {});
    void addSeparator();
    // A button is named by its text or its tip; an unknown name gives null, or changes nothing.
    QAbstractButton *button(const QString &name) const;
    void setButtonVisible(const QString &name, bool visible);

    // With the text exactly as it was added.
    Event<void(const QString &)> onButtonClicked;

    // The width in which the buttons are at ease, at the present height.
    QSize sizeHint() const override;
    // A strip told to show its texts under the pictures grows to the height they need.
    QRect fitted(const QRect &pixels) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    class FlatButton;

    struct Arrangement {
        int picture;
        bool textBelow;
    };

    Arrangement arrangement() const;
    int widthWith(int padding) const;
    void arrange();

    Look m_look;

    QList<FlatButton *> m_items; // null is a separator
    QList<int> m_separatorPositions;
};
