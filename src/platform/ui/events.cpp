/*
 * Finds what a name stands for on an object and runs it. A handler stored as a dynamic property of
 * the object is looked up first, then an invokable member through the meta object. Both forms of
 * trigger() ask the target's gate before they look, and run what they find inside a HandlerScope
 * and through runGuarded(). Posting hands a closure to the dispatch queue instead.
 */
#include "platform/ui/events.h"

#include "platform/core/event.h"
#include "platform/ui/dispatch.h"

#include <QMetaMethod>
#include <QVariant>

namespace events {

namespace {

using Handler = std::function<void()>;

// " Clicked " and "clicked" both become event:clicked. add() and added() must build the key the
// same way, or a stored handler is not found.
QByteArray propertyFor(const QString &name)
{
    return "event:" + name.trimmed().toLower().toUtf8();
}

Handler added(const QObject *target, const QString &name)
{
    // A property that was never set yields an empty function, which callers test for.
    return target->property(propertyFor(name)).value<Handler>();
}

// Slots and signals are no events: a name from the database must not reach deleteLater().
QMetaMethod member(const QObject *target, const QString &name, const QByteArrayList &parameters = {})
{
    const QByteArray wanted = name.trimmed().toUtf8();
    const QMetaObject *meta = target->metaObject();
    // Goes from the most derived class's methods back towards the base, so a redeclared member
    // hides the inherited one.
    for (int index = meta->methodCount() - 1; index >= QObject::staticMetaObject.methodCount(); --index) {
        const QMetaMethod method = meta->method(index);
        if (method.methodType() == QMetaMethod::Method && method.parameterTypes() == parameters &&
            method.name().compare(wanted, Qt::CaseInsensitive) == 0)
            return method;
    }
    return {};
}

bool refuses(const QObject *target, const QString &name)
{
    const auto *gate = dynamic_cast<const Gate *>(target);
    return gate && !gate->admits(name.trimmed());
}

} // namespace

void add(QObject *target, const QString &name, Handler handler)
{
    // An empty handler gives the member its place back, as the lookups take an empty function for
    // none.
    target->setProperty(propertyFor(name), QVariant::fromValue(std::move(handler)));
}

bool has(const QObject *target, const QString &name)
{
    // Does not ask the gate: a name can exist here and still be refused by trigger().
    return target && (added(target, name) || member(target, name).isValid());
}

bool trigger(QObject *target, const QString &name)
{
    if (!target || refuses(target, name))
        return false;
    // A copy, so the handler may replace itself through add() while it runs.
    Handler handler = added(target, name);
    if (!handler) {
        const QMetaMethod method = member(target, name);
        if (!method.isValid())
            return false;
        handler = [=] { method.invoke(target, Qt::DirectConnection); };
    }
    const dispatch::HandlerScope running;
    runGuarded(handler);
    return true;
}

bool trigger(QObject *target, const QString &name, const QString &argument)
{
    // Handlers from add() take no argument, so only members are looked up here.
    const QMetaMethod method =
        target && !refuses(target, name) ? member(target, name, {"QString"}) : QMetaMethod();
    if (!method.isValid())
        return false;
    const dispatch::HandlerScope running;
    runGuarded([&] { method.invoke(target, Qt::DirectConnection, Q_ARG(QString, argument)); });
    return true;
}

void post(QObject *target, const QString &name)
{
    // The name is resolved and the gate asked when the event runs, not when it is posted.
    post(target, [=] { trigger(target, name); });
}

void post(QObject *target, Handler handler)
{
    if (target)
        dispatch::enqueue(target, std::move(handler));
}

void runPosted()
{
    dispatch::runQueue();
}

} // namespace events
