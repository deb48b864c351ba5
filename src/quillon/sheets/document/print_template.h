#pragma once

#include "platform/data/retrieved.h"

#include <QString>

class RowStore;

// The default print template of a document kind, as sys_tbl and dwsyntax name it.
struct PrintTemplate {
    QString is_report_dw;
    int ii_report_rows = 0;
    int ii_report_id = 0;

    // 0 when found, 100 when the default names no template, -1 without a default or on a database error.
    int find(const QString &type);
    // Loads the template's file into the report and retrieves the document. A missing or malformed file is
    // shown to the user, leaves the report as it was and fails the read.
    Retrieved retrieve(qint64 documentId, RowStore &report) const;
};

// Gives the report the paper, orientation and margins that bill_info holds for the kind, if any.
void wf_loadprinter(RowStore &report, qint64 kind);

// Makes the field's font as large as lets each row's value fit: from 7 points up to its tag's number, or 10.
void wf_auto_fontsize(RowStore &report, const QString &field);
