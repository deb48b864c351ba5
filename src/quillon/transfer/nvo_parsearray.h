#pragma once

#include <QStringList>

class RowStore;

// Imports records that arrive from the online side, one text each with "ˇ" between its fields.
class nvo_parsearray
{
public:
    // Turns a record into a tab-separated line. A blank one stays as it is.
    static void of_replaceonerow(QString &as_row);
    static void of_arrayreplace(QStringList &aa_data);

    // Empties the store and imports converted records. Gives the row count, or -1 after a message at the
    // first record that cannot be imported; the rows before it stay.
    static int of_importdatastore(RowStore &ads_arg, const QStringList &aa_string, const QString &as_tblname);

    // Converts the records in place, imports them and saves the store.
    static bool of_parse(QStringList &aa_data, RowStore &ads_arg, const QString &as_tblname);
    // The same without saving, whatever the flag says.
    static bool of_parse(QStringList &aa_data, RowStore &ads_arg, const QString &as_tblname, bool ab_issave);
};
