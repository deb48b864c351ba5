#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The functions that the program opens or reads by a fixed id: the buttons of the main window and the cards
// of the navigation pages, which name their own, and the pickers, buttons, layouts and settings of the one
// list below. Such an id is not deleted, renumbered or given to another function under them.
namespace fixed_functions {

struct Place {
    qint64 funcid;
    QString where; // 主窗口的“收款”按钮
    // The function is also known by its name there, which is then not changed either.
    bool byName = false;
};

// A window class names its places once, before it is first shown; `places` is asked on every check.
bool add(std::function<QList<Place>()> places);
// Where the function is opened or read by its id; empty when nowhere.
QStringList placesOf(qint64 funcid);
// Where the function is known by its name; empty when nowhere.
QStringList placesByName(qint64 funcid);

} // namespace fixed_functions
