#pragma once

#include "platform/core/settings.h"

#include <QList>
#include <QStringList>

// What a settings file holds that the program does not take as written: a line outside any section or of
// no key, a section or key that the program does not know, a key given twice (the first counts), a number
// that is none or out of its range (the default counts). Each in the user's words, with its line and the
// value that is used instead. Values of passwords and keys are never quoted.
namespace settings_check {

QStringList problems(const QString &path, const QList<Setting> &known);

} // namespace settings_check
