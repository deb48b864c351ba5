#pragma once

#include <QStringList>

// The file behind a picture name: a real file if the name resolves to one, else the theme icon that the
// table gives for the stock name ("save!") or for the file name without its folder, in the theme's size
// nearest above `pixels`. "icon:document-save" names a theme icon directly. Empty when there is none.
QString pictureFile(const QString &name, int pixels = 32);

// Every name that the table knows, in lower case.
QStringList pictureNames();
