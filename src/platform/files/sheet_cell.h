#pragma once

#include "platform/files/table.h"

// How values lie in the cells of a spreadsheet, whichever its file format.
namespace files {

struct SheetCell {
    enum class Kind { Blank, Text, Number, Date, Time, DateTime };
    static constexpr int kindCount = 6;
    static constexpr int maxLength = 32767;

    Kind kind = Kind::Blank;
    double number = 0; // for dates and times, days since 1900
    QString text;

    // What a sheet cannot hold exactly, such as an 18-digit number or a date before 1900, becomes a text.
    static SheetCell of(const Value &value);
};

// The spreadsheet number format for such a cell in this field; empty for the general one.
QString numberFormat(const Field &field, SheetCell::Kind kind);
// The field's own width, or one in which its heading and its first values can be read.
double columnWidth(const Table &table, int column);

// A whole number as an integer, any other as a decimal of the 15 digits that a spreadsheet shows.
Value fromSheetNumber(double number);
// A date, a time or both, as the number has a whole part or a fraction; null when it is out of range.
Value fromDayNumber(double days);

} // namespace files
