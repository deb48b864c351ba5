#pragma once

#include <QObject>

#include <functional>

// Raising events by name. An event is a Q_INVOKABLE member without arguments, or one that add() gave to
// a single object, which then takes the place of the member. Names ignore case.
namespace events {

// A target that may refuse some of its events by name, whichever road raises them: a window whose role does
// not hold a method, for instance.
class Gate
{
public:
    virtual bool admits(const QString &name) const = 0;

protected:
    ~Gate() = default;
};

void add(QObject *target, const QString &name, std::function<void()> handler);
bool has(const QObject *target, const QString &name);
// False, and nothing happens, for an unknown name, a name that the target's gate refuses or a null target.
bool trigger(QObject *target, const QString &name);
// The same for a member that takes one text.
bool trigger(QObject *target, const QString &name, const QString &argument);

// Posted events run in order, are dropped when their target is gone or its window closed, wait while a
// popup menu is open, and do run inside a modal window.
void post(QObject *target, const QString &name);
void post(QObject *target, std::function<void()> handler);
// Runs what has been posted, and what that posts, now.
void runPosted();

} // namespace events
