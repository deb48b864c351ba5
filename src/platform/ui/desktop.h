#pragma once

#include <QStringList>
#include <QUrl>

// Starting other programs, never through a shell. Tests script it through a Service of their own.
namespace desktop {

bool start(const QString &program, const QStringList &arguments = {});
// Hands a file or a web address to the desktop.
bool open(const QUrl &url);

class Service
{
public:
    virtual ~Service() = default;
    virtual bool start(const QString &program, const QStringList &arguments) = 0;
    virtual bool open(const QUrl &url) = 0;
};
void setService(Service *service); // null: the real desktop

} // namespace desktop
