#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The functions that windows open by a fixed id, such as the buttons of the main window and the cards of
// the navigation pages, so that an id is not changed under them.
namespace fixed_functions {

struct Place {
    qint64 funcid;
    QString where; // 主窗口的“收款”按钮
};

// A window class names its places once, before it is first shown; `places` is asked on every check.
bool add(std::function<QList<Place>()> places);
// Where the function is opened by its id; empty when nowhere.
QStringList placesOf(qint64 funcid);

} // namespace fixed_functions
