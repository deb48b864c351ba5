/*
 * Turns each record into a tab-separated line, loads the lines into a store and, in the
 * three-argument of_parse(), saves it. The conversion changes the caller's list in place and fits
 * raw records only: a second pass would strip the tabs that the first put in and join the fields.
 */
#include "quillon/transfer/nvo_parsearray.h"

#include "platform/data/row_store.h"
#include "platform/files/store_import.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/unanswered_commit.h"
#include "quillon/util/string_functions.h"

void nvo_parsearray::of_replaceonerow(QString &as_row)
{
    if (f_str_isnull(as_row))
        return;
    // Existing tabs and breaks go first, so that only "ˇ" parts the fields: "a", a tab, "bˇc"
    // becomes "ab", a tab, "c" and a line end.
    as_row.remove('\t').remove('\r').remove('\n').replace(u'ˇ', u'\t').append("\r\n");
}

void nvo_parsearray::of_arrayreplace(QStringList &aa_data)
{
    std::ranges::for_each(aa_data, of_replaceonerow);
}

int nvo_parsearray::of_importdatastore(RowStore &ads_arg, const QStringList &aa_string,
                                       const QString &as_tblname)
{
    ads_arg.clear();
    for (const QString &record : aa_string) {
        // A record that yields no row counts as a failure too.
        if (files::importText(ads_arg, record) <= 0) {
            dialogs::message("出现错误",
                             "请先在网上修改" + as_tblname + "[" + record + "],删除掉各字段里的非法字符[ˇ]",
                             dialogs::Icon::Stop);
            return -1;
        }
    }
    return ads_arg.rowCount();
}

bool nvo_parsearray::of_parse(QStringList &aa_data, RowStore &ads_arg, const QString &as_tblname)
{
    if (!of_parse(aa_data, ads_arg, as_tblname, false))
        return false;
    // Without records the store was neither emptied nor filled, so this call has nothing to save.
    if (aa_data.isEmpty())
        return true;
    return ads_arg.save().match([] { return true; },
                                [&] {
                                    dialogs::message("出错", as_tblname + "保存失败!", dialogs::Icon::Stop);
                                    return false;
                                },
                                [&] {
                                    // An unknown outcome also gives false, though the rows may be
                                    // stored.
                                    unanswered_commit::tellNotKnown(*ads_arg.transaction());
                                    return false;
                                });
}

bool nvo_parsearray::of_parse(QStringList &aa_data, RowStore &ads_arg, const QString &as_tblname,
                              bool /*ab_issave*/)
{
    of_arrayreplace(aa_data);
    return aa_data.isEmpty() || of_importdatastore(ads_arg, aa_data, as_tblname) >= 0;
}
