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

// A boolean cell as a spreadsheet writes it into csv, so that no column takes it for a number.
QString booleanText(bool value);

// A whole number as an integer, any other as a decimal of the 15 digits that a spreadsheet shows. A NaN
// or an infinity, which a program can write into a sheet, is the text that names it ("nan", "inf"), and
// no column takes it for a number.
Value fromSheetNumber(double number);
// A date, a time or both, as the number has a whole part or a fraction; null when it is out of range.
// Day 60 is the 29 February 1900 that spreadsheets count and no calendar has: the text that they show
// for it, which is no date.
Value fromDayNumber(double days);

// What a number format shows of a number: no day, a time of day, a date, or a span of time counted in
// whole hours, minutes or seconds, as "[h]:mm:ss" does.
enum class DayParts { None, Time, Date, Span };
struct CellFormat {
    DayParts parts = DayParts::None;
    // The format that writes it; empty for a built-in one that we do not know.
    QString code = "General";
};
CellFormat cellFormatOf(int builtInFormat);
CellFormat cellFormatOf(const QString &formatCode);
// The value of a number cell in that format: a span is the text that the format shows. A workbook counts
// its days from 1900 or, with `from1904`, from 1 January 1904, which is day 0 there.
Value fromCellNumber(double number, const CellFormat &format, bool from1904);
// A span of days as a format such as "[h]:mm:ss" or "[mm]:ss.0" writes it: the bracketed unit counts the
// whole span, the units after it what is left.
QString spanText(double days, const QString &formatCode);

// Places a number cell: its value, and where its format shows it otherwise, the text that it shows, of a
// date or time too.
void placeNumber(RowCollector &rows, qint64 row, qint64 column, double number, const CellFormat &format,
                 bool from1904);

} // namespace files
