#pragma once

#include <functional>
#include <memory>
#include <type_traits>

// Runs a handler. One that throws is logged to stderr and ends there; the result is then false.
bool runGuarded(const std::function<void()> &handler);
// How many handlers have thrown in this run. Tests require it to stay as it was.
int failedHandlerCount();

// An event as one instance has it. A class gives its behaviour in a virtual function, which is the
// event's first handler; a window that places the object extends or replaces it without a subclass:
//     dw_1->onClicked.extend([this](const Hit &hit) { highlightOnly(hit.row); });
template <class Signature>
class Event;

template <class Result, class... Args>
class Event<Result(Args...)>
{
public:
    using Handler = std::function<Result(Args...)>;

    Event() = default;
    explicit Event(Handler handler) { replace(std::move(handler)); }
    template <class Owner>
    Event(Owner *owner, Result (Owner::*member)(Args...))
        : Event([owner, member](Args... args) { return (owner->*member)(args...); })
    {}
    Event(const Event &) = delete;
    Event &operator=(const Event &) = delete;

    void replace(Handler handler) { m_handler = std::make_shared<const Handler>(std::move(handler)); }

    // Runs after the present handler; its result is the event's.
    void extend(Handler handler)
    {
        replace([before = this->handler(), after = std::move(handler)](Args... args) {
            before(args...);
            return after(args...);
        });
    }

    // The present handler, for a replacement that decides itself whether and when to call it.
    Handler handler() const
    {
        return m_handler ? *m_handler : Handler([](Args...) { return Result(); });
    }

    // Raises the event. A handler that throws gives the result type's default value.
    Result operator()(Args... args) const
    {
        const auto running = m_handler; // the handler may replace itself
        if constexpr (std::is_void_v<Result>) {
            if (running)
                runGuarded([&] { (*running)(args...); });
        } else {
            Result result{};
            if (running)
                runGuarded([&] { result = (*running)(args...); });
            return result;
        }
    }

private:
    std::shared_ptr<const Handler> m_handler;
};
