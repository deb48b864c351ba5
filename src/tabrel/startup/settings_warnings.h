#pragma once

#include "platform/core/settings.h"

#include <QList>
#include <QStringList>

// Every setting that the program reads from tabrel.conf and from config.ini, so that a line that it will
// not take as written is told at the start, with what is used instead.
namespace settings_warnings {

// tabrel.conf: each declared Setting, with its range; defaults only where a number falls back to them.
const QList<Setting> &installationSettings();
// config.ini, its [boot] and [SQL2K].
const QList<Setting> &configSettings();

QStringList problems();
// One box at the start, when there is anything to tell.
void tellAtStart();

} // namespace settings_warnings
