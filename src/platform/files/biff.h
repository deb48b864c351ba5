/*
 * Names the 16-bit numbers that tell one workbook record from another. The format fixes these
 * values, so changing one would make other programs misread the record, while the order of the
 * entries here has no effect.
 */
#pragma once

#include <QtGlobal>

// The record types of a binary workbook (BIFF8) that we write or read.
enum class Biff : quint16 {
    Formula = 0x0006,
    ExternSheet = 0x0017,
    Eof = 0x000A,
    DateMode = 0x0022,
    FilePass = 0x002F,
    Font = 0x0031,
    Continue = 0x003C,
    Window1 = 0x003D,
    CodePage = 0x0042,
    ColumnInfo = 0x007D,
    MultipleRk = 0x00BD,
    BoundSheet = 0x0085,
    RichText = 0x00D6,
    CellStyle = 0x00E0,
    SharedStrings = 0x00FC,
    SharedString = 0x00FD,
    SupportingBook = 0x01AE,
    RecalcId = 0x01C1,
    Dimensions = 0x0200,
    Number = 0x0203,
    Label = 0x0204,
    BoolErr = 0x0205,
    FormulaText = 0x0207,
    Window2 = 0x023E,
    Rk = 0x027E,
    Style = 0x0293,
    NumberFormat = 0x041E,
    Bof = 0x0809,
};
