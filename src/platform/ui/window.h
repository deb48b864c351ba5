#pragma once

#include "platform/core/colors.h"
#include "platform/core/value.h"
#include "platform/ui/input.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>

class Menu;
class QAbstractButton;

// What a window is opened with or closes with: nothing, a value, or any object.
class Parcel
{
public:
    Parcel() = default;
    template <class T>
    requires std::constructible_from<Value, T> Parcel(T value) : m_value(std::move(value)) {}
    // The receiver asks for exactly this type: Parcel::of<RowStore *>(list), then get<RowStore *>().
    template <class T>
    static Parcel of(T object)
    {
        Parcel parcel;
        parcel.m_object = std::move(object);
        return parcel;
    }
    // A value and an object at once.
    template <class T>
    static Parcel of(Value value, T object)
    {
        Parcel parcel = of(std::move(object));
        parcel.m_value = std::move(value);
        return parcel;
    }

    bool isEmpty() const { return m_value.isNull() && !m_object.has_value(); }
    const Value &value() const { return m_value; }
    QString text() const { return m_value.toText(); }
    template <class T>
    const T *get() const
    {
        return std::any_cast<T>(&m_object);
    }

private:
    Value m_value;
    std::any m_object;
};

// The base of every window. The constructor makes the controls and opened() starts the work. A window is
// destroyed some time after it has closed, never under a handler that is still running.
class Window : public QWidget
{
    Q_OBJECT

public:
    enum class Kind { Main, Modal, Popup, Document };

    explicit Window(Kind kind = Kind::Main);
    ~Window() override;

    Kind kind() const;
    void setKind(Kind kind); // before opening; a dock makes any window a Document
    QString className() const;
    const Parcel &parameter() const;
    Window *opener() const; // null once that has closed
    bool isOpen() const;
    bool hasClosed() const; // a window that is still being constructed is neither
    // Whether the window still shows edits that are not stored; nothing for one that cannot tell.
    virtual std::optional<bool> holdsChanges() const { return std::nullopt; }

    // Both ask closeQuery() first, as Esc in any window but a main one and the window manager's close do.
    bool close();
    bool closeWith(Parcel result);

    // These take effect when the window is first shown. One that was never moved opens centred.
    void setResizable(bool resizable); // unless set, all but modal windows are
    void setTitleBarVisible(bool visible);
    void setOpensMaximized(bool maximized);
    // Centred whatever position it was given; a docked window ignores it.
    void setOpensCentred(bool centred);
    // For a popup that shows how the work of the window beneath it goes: any window manager keeps it above
    // that window, as it would a modal one, and the program still treats it as modeless.
    void setKeptAboveWindowBeneath(bool kept);
    // A size in layout units that counts a title bar and borders; units::resize() sets the inner size.
    void setOuterSize(int width, int height);

    void setBackground(ColorCode color);
    void setIcon(const QString &picture);
    void centerOnScreen();
    // The window owns the menu, shows it as its menu bar if asked, and serves its shortcuts either way.
    void setMenu(std::unique_ptr<Menu> menu, bool showBar = true);
    Menu *menu() const;

    // Enter and Esc click these while they are enabled and not hidden; they may lie outside the window.
    void setDefaultButton(QAbstractButton *button);
    void setCancelButton(QAbstractButton *button);
    // Without it, Tab follows the order of creation. The first has the focus when the window opens.
    void setTabSequence(const QList<QWidget *> &controls);

    // The window that a control lies in, docked or not.
    static Window *of(const QObject *control);

Q_SIGNALS:
    // The window has closed, and closed() has run.
    void finished();

protected:
    // Runs before the window is first shown, and may close it.
    virtual void opened() {}
    virtual void activated() {}
    virtual void deactivated() {}
    // The client area in layout units; first raised after opened().
    virtual void resized(int /*width*/, int /*height*/) {}
    // A key pressed anywhere in the window that the focused control did not use. True swallows it.
    virtual bool keyPressed(const KeyPress &) { return false; }
    // False keeps the window open.
    virtual bool closeQuery() { return true; }
    virtual void closed() {}
    // The result of a close that gave none.
    void setDefaultResult(Parcel result);

    bool event(QEvent *event) override;

private:
    bool useKey(const KeyPress &press);

    friend class WindowHost;
    struct Private;
    std::unique_ptr<Private> d;
};

// Windows by lower-case class name.
namespace windows {

struct Opened {
    QPointer<Window> window; // null when it has already closed
    Parcel result;           // of a modal window, for which open() waits
    bool known = false;      // false: no such class, and nothing was opened
};

bool add(const QString &className, std::function<Window *()> factory);
bool isKnown(const QString &className);
std::unique_ptr<Window> create(const QString &className);

// Without an opener, the active window is the opener.
Opened open(const QString &className, Parcel parameter = {}, Window *opener = nullptr);
Opened open(std::unique_ptr<Window> window, Parcel parameter = {}, Window *opener = nullptr);

Window *find(const QString &className); // the one opened last that is still open
QList<Window *> all();                  // the open ones, in the order of opening

// The program's event loop: returns when no window is open any more.
void runUntilAllClosed();
// Closes every window without asking its closeQuery(), for when the program has to end.
void closeAll();

} // namespace windows

// In the window's source file, makes it known by its class name.
#define REGISTER_WINDOW(Class)                                                                               \
    [[maybe_unused]] static const bool Class##_registered = windows::add(#Class, [] { return new Class; })
