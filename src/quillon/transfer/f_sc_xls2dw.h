#pragma once

class DataView;

// Asks for a spreadsheet and appends its rows to the list, matching the titles in the sheet's first row
// with the list's headings. Gives 1 when done; with -1 the list is as it was.
int f_sc_xls2dw(DataView *pdw);
