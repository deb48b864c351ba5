#pragma once

#include <QString>

class DataView;

// How a check refuses a cell: shows the text, puts the cursor there, and gives false.
bool complain(DataView &list, const QString &text, int row, const QString &column);
