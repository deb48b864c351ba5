#pragma once

#include "platform/core/colors.h"
#include "platform/core/event.h"

#include <QBrush>
#include <QKeySequence>
#include <QObject>
#include <QPoint>

#include <memory>
#include <optional>
#include <vector>

class Window;

// A menu is a tree of items, and its root is an item too. The fields are read whenever the menu is shown
// or a shortcut is pressed; call changed() after altering one that may be on screen or mirrored.
class Menu : public QObject
{
    Q_OBJECT

public:
    struct ToolbarSettings {
        QString picture;
        QString text;
        int order = 0;
        int space = 0;
        bool visible = true;
        bool down = false;
        QString downPicture;
        int bar = 1;
    };
    // The menus' fifteen look settings, in their stored order.
    struct Look {
        ColorCode text;
        ColorCode background;
        ColorCode highlight;
        int textSize = 8; // points
        int weight = 400;
        QString face; // the application's face where this one is not installed
        ColorCode titleBackground = 0x08000002;
        ColorCode pictureBackground = 0x00C0C0C0;
        bool pictures = true; // an item without a picture of its own shows that of its toolbar button
        bool titleGradient = false;
        ColorCode toolbarText = 0x08000012;
        ColorCode toolbarBackground = 0x04000000;
        ColorCode toolbarHighlight = 0x0800000D;
        bool toolbarGradient = false;
        bool pictureGradient = false;

        // The colour, or where a gradient is asked for, a shade that runs from a paler one to it.
        static QBrush shade(ColorCode colour, bool gradient, QPointF from, QPointF to);
    };

    explicit Menu(QString name = {}, QString text = {});
    ~Menu() override;

    QString name;
    QString text; // "&" marks the mnemonic; "-" is a separator
    QString tag;
    QString help;
    QString picture;
    QKeySequence shortcut; // works while the item is enabled, also when it or its menu is hidden
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    ToolbarSettings toolbar;
    std::optional<Look> look; // holds for the items below as well

    Event<void()> onClicked;
    Event<void()> onAboutToShow;

    Menu &add(std::unique_ptr<Menu> item);
    Menu &add(const QString &name, const QString &text, std::function<void()> clicked = {});
    void addSeparator();
    void remove(const Menu *item);
    const std::vector<std::unique_ptr<Menu>> &items() const;
    Menu *find(const QString &name); // at any depth, ignoring case
    Menu *parentItem() const;
    const Look *lookInForce() const; // its own, or that of the nearest item above that has one
    Menu *itemForShortcut(const QKeySequence &keys); // the first enabled one, at any depth
    bool isSeparator() const { return text == "-"; }
    // The text as a name: "设置打印机[&P]" and "退出系统[&X]\tAlt+F4" give 设置打印机 and 退出系统.
    static QString nameOf(const QString &text);
    void click(); // does nothing while disabled

    // The window that the whole menu belongs to, or that it is popped up in.
    Window *window() const;
    void setWindow(Window *window);

    // Shows the items at a point of the widget (layout units) and returns when the menu has closed and
    // the chosen item's handler has run.
    void popup(QWidget *over, const QPoint &at);
    void popupAtPointer(QWidget *over);

Q_SIGNALS:
    // Passed on to the items above.
    void changed();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
