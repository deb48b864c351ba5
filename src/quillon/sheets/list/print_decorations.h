#pragma once

#include "platform/data/definition.h"

class DataView;

// Adds a heading, a date or a rule to a list, for printing. The kinds are
//   t_title, t_mc, t_date   `text`, centred over the columns up to `lastColumn`; `band` gives their place
//   t_page, t_printtime     the page number under t_date, and the time of printing in the footer
//   lineh, linev            a rule in the list's corner, for the user to drag into place
//   page, date              the time of printing, or today's date, likewise; these can also be resized
// Any other kind adds nothing.
void addPrintDecoration(DataView &list, const QString &kind, const QString &text, const QString &lastColumn,
                        Band band);
