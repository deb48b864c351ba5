#pragma once

#include <QString>

// The role's frequently used functions, which the navigation page and the classic frame's tree list.
namespace favourites {

// "add" puts the function among them, any other text takes it out; one that is not stored is told.
void wf_cygn(qint64 funcid, const QString &as_para);

} // namespace favourites
