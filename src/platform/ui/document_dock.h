#pragma once

#include "platform/core/event.h"
#include "platform/ui/window.h"

class QTabBar;

// Shows windows of any kind as tabbed documents. A document fills the area below the tabs and lies at
// 0, 0; it closes like any window, also by the button on its tab.
class DocumentDock : public QWidget
{
    Q_OBJECT

public:
    explicit DocumentDock(QWidget *parent = nullptr);
    ~DocumentDock() override;

    // The new document is already the active one while its opened() runs. Null when the class is unknown
    // or the window closed itself. The title stays, whatever the window calls itself.
    Window *open(const QString &className, const QString &title, const QString &picture = {},
                 Parcel parameter = {});
    Window *open(std::unique_ptr<Window> window, const QString &title, const QString &picture = {},
                 Parcel parameter = {});

    QList<Window *> documents() const; // in the order of their tabs
    Window *activeDocument() const { return m_active; }
    QString title(const Window *document) const;
    void setTitle(const Window *document, const QString &title);
    void removeCloseButton(const Window *document);

    // Also gives the document the focus.
    void activate(Window *document);
    // The last document with exactly this title; false when there is none.
    bool activate(const QString &title);
    // Shows and asks each document, from the last tab on. False as soon as one refuses.
    bool closeAll();

    // Comes after the old document's deactivated() and before the new one's opened() or activated(), with
    // the new one, or with null when the last has closed.
    Event<void(Window *)> onActiveChanging;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int indexOf(const Window *document) const;
    void arrange();
    void makeActive(Window *document);
    void present(Window *document);
    bool askToClose(Window *document);
    void remove(const Window *document);

    QTabBar *m_tabs;
    QWidget *m_page;
    QList<Window *> m_documents; // as the tabs
    QList<Window *> m_history;   // the one active last is last
    Window *m_active = nullptr;
};
