#pragma once

#include "platform/core/event.h"
#include "platform/ui/window.h"

class QMdiArea;
class QMdiSubWindow;

// Shows windows of any kind as sheets of a multiple-document client area (Qt's own): each sheet is a real
// sub-window with a title bar of its own that can be moved, maximised, cascaded and closed like any window.
// A sheet carries a free text tag, by which a frame finds it again.
class MdiArea : public QWidget
{
    Q_OBJECT

public:
    explicit MdiArea(QWidget *parent = nullptr);
    ~MdiArea() override;

    // The new sheet is the active one while its opened() runs. Null when the class is unknown or the window
    // closed itself. The title is the window's own window title unless one is given.
    Window *open(const QString &className, Parcel parameter = {}, const QString &title = {});
    Window *open(std::unique_ptr<Window> window, Parcel parameter = {}, const QString &title = {});

    // In the order of opening, the navigation sheet among them.
    QList<Window *> sheets() const;
    int count() const;
    Window *activeSheet() const;
    // The first sheet, in the order of opening, whose tag or title equals the text (tags are compared
    // trimmed), or whose class name equals it ignoring case; null when none does.
    Window *findByTag(const QString &tag) const;
    Window *findByTitle(const QString &title) const;
    Window *findByClass(const QString &className) const;

    QString tag(const Window *sheet) const;
    void setTag(const Window *sheet, const QString &tag);
    QString title(const Window *sheet) const;
    void setTitle(const Window *sheet, const QString &title);

    // Brings the sheet to the top and gives it the focus.
    void activate(Window *sheet);
    void maximize(Window *sheet);
    bool isMaximized(const Window *sheet) const;
    void cascade();
    void tile();
    // Asks each sheet, from the last opened on. False as soon as one refuses.
    bool closeAll();

    // The area in which the sheets lie, and the sub-window around one sheet.
    QWidget *client() const;
    QWidget *frameOf(const Window *sheet) const;

    // Comes after the old sheet's deactivated() and before the new one's activated(), with the new one, or
    // with null when the last has closed.
    Event<void(Window *)> onActiveChanging;

private:
    void placeNew(QMdiSubWindow *frame);
    void makeActive(Window *sheet);
    void present(Window *sheet);
    void remove(const Window *sheet);

    struct Private;
    std::unique_ptr<Private> d;
};
