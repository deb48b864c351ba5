#pragma once

#include <QString>

// The letters of a spreadsheet column: 1 is "A", 27 is "AA", 703 is "AAA". Empty below 1.
QString f_columname(int i);
