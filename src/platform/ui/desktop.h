#pragma once

#include <QStringList>
#include <QUrl>

#include <functional>

// Starting other programs, never through a shell. Tests script it through a Service of their own.
namespace desktop {

bool start(const QString &program, const QStringList &arguments = {});
// Hands a file or a web address to the desktop. False when nothing could take it; where the desktop finds
// out only later that it has no program for it, `notShown` runs then.
bool open(const QUrl &url, std::function<void()> notShown = {});

class Service
{
public:
    virtual ~Service() = default;
    virtual bool start(const QString &program, const QStringList &arguments) = 0;
    virtual bool open(const QUrl &url) = 0;
};
void setService(Service *service); // null: the real desktop

} // namespace desktop
