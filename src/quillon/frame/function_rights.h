#pragma once

#include <QStringList>

#include <optional>

class MethodRows;
class Window;

// The one place where a window asks what the operator's role holds of the function that it serves. A form
// or a preview serves the function of the window that opened it, and keeps what that held when it opened,
// so that its opener may close first.
namespace function_rights {

// Implemented by the windows that are opened for a function.
class Serving
{
public:
    virtual const MethodRows &heldMethods() const = 0;

protected:
    ~Serving() = default;
};

class Held
{
public:
    Held() = default; // of a window that no function's window opened: it offers what it has
    explicit Held(QStringList methods) : m_methods(std::move(methods)) {}

    bool holds(const QString &method) const { return !m_methods || m_methods->contains(method); }
    bool servesFunction() const { return m_methods.has_value(); }

private:
    std::optional<QStringList> m_methods;
};

// What the role holds of the function of the window itself or of the nearest window that opened it.
Held of(const Window *window);

} // namespace function_rights
