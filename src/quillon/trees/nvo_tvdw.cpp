/*
 * Joins a drop-down list of up to three sources to a tree and turns the selected node into a
 * query. wf_setsource() stores the base SQL, the sources and their filters, then loads the first;
 * choosing another entry rebuilds the tree. Selecting a node below the root puts its key into the
 * current source's filter, sets that into the base SQL and hands the result to ue_setquery().
 */
#include "quillon/trees/nvo_tvdw.h"

#include "platform/db/sql_text.h"
#include "platform/ui/controls/drop_down_list.h"
#include "platform/ui/dialogs.h"
#include "quillon/query/where_clause.h"
#include "quillon/trees/ou_tvdw.h"
#include "quillon/util/n_public_function.h"

namespace {

constexpr int sourceCount = 3;
constexpr int margin = 5;
constexpr int listY = 36;
constexpr int listHeight = 328;
constexpr int treeY = 116;
const QString placeholder = "ls_data";

// The key as it stands between the quotes of an SQL literal.
QString escapedKey(const QString &key)
{
    // Only the outer quotes are taken off, and the escaping inside stays. The filter has to bring
    // quotes of its own where its SQL needs them.
    return sql::literal(key).mid(1).chopped(1);
}

} // namespace

nvo_tvdw::nvo_tvdw(QWidget *parent) : QWidget(parent)
{
    units::resize(this, 1061, 2140);
    ddlb_1 = new DropDownList(this);
    units::place(ddlb_1, margin, listY, 1029, listHeight);
    tv_1 = new ou_tvdw(this);
    units::place(tv_1, margin, 112, 1010, 2140 - 112);
    ddlb_1->onSelectionChanged.replace([this](int entry) { loadSource(entry); });
    tv_1->onSelectionChanged.extend([this](int, int newHandle) { nodeSelected(newHandle); });
    // Reports the node as selected once more, so its query can be repeated without choosing
    // another node first.
    tv_1->onRightDoubleClicked.replace([this](int handle) { tv_1->onSelectionChanged(handle, handle); });
}

void nvo_tvdw::wf_setsource(const QString &as_sql, int al_width, const QString &as_name1,
                            const QString &as_source1, const QString &as_sqlfilter1, const QString &as_name2,
                            const QString &as_source2, const QString &as_sqlfilter2, const QString &as_name3,
                            const QString &as_source3, const QString &as_sqlfilter3)
{
    is_sql = as_sql;
    il_width = al_width;
    // Without a width or a base SQL the control shrinks to nothing, and no source is loaded.
    if (il_width <= 0 || f_str_isnull(is_sql)) {
        units::setWidth(this, 0);
        return;
    }
    // Both start a little in, and stop as far from the right edge, so that their borders show.
    units::setWidth(this, il_width);
    units::place(ddlb_1, margin, listY, il_width - 2 * margin, listHeight);
    units::place(tv_1, margin, treeY, il_width - 2 * margin, units::geometry(tv_1).height());
    is_ddlbname = {as_name1, as_name2, as_name3};
    is_tvsource = {as_source1, as_source2, as_source3};
    is_sqlfilter1 = {as_sqlfilter1, as_sqlfilter2, as_sqlfilter3};
    if (f_str_isnull(as_name1) || f_str_isnull(as_source1) || f_str_isnull(as_sqlfilter1))
        dialogs::message("提示", "数据设置错误");
    for (int k = 0; k < sourceCount; ++k) {
        if (!f_str_isnull(is_ddlbname[k])) {
            ddlb_1->append(is_ddlbname[k]);
            // Unnamed sources get no entry, so entry and source numbers can differ. With the
            // second name null the list holds 0 and 2, and entry 2 loads the third source.
            m_sourceOfEntry << k;
        }
    }
    ddlb_1->selectItem(1);
    loadSource(1);
}

void nvo_tvdw::wf_resize(int al_height)
{
    units::setHeight(this, al_height);
    units::setHeight(tv_1, al_height - treeY);
}

void nvo_tvdw::loadSource(int entry)
{
    // Entries count from 1, the list from 0. An entry outside it gives source 0.
    m_source = m_sourceOfEntry.value(entry - 1);
    tv_1->deleteAll();
    // The root has to be there before the binding, which expands and selects it.
    tv_1->of_insertroot(m_sourceOfEntry.isEmpty() ? QString() : is_ddlbname.value(m_source));
    tv_1->of_setrmenu(false, 1, false);
    const QString source = is_tvsource.value(m_source);
    // The source text holds the data object, the id column and the name column, parted by commas,
    // as in "d_dept,code,name". The other four columns have fixed names that every source must
    // provide.
    const int bound = tv_1->of_setdatasource(
        gnu_pubfunc.wf_xsubs(source, ',', 1), gnu_pubfunc.wf_xsubs(source, ',', 2),
        gnu_pubfunc.wf_xsubs(source, ',', 3), "upno", "endflag", "picidx", "selpicidx");
    if (bound < 0)
        dialogs::message("错误", "设置TreeView数据错误", dialogs::Icon::Stop);
}

void nvo_tvdw::nodeSelected(int handle)
{
    const std::optional<TreeItem> node = tv_1->item(handle);
    if (!node)
        return;
    // Drops a two-character prefix: "1-0023" becomes "0023".
    is_data = node->data.mid(2);
    is_dataname = node->label;
    // The root sets the key and name too, but starts no query.
    if (tv_1->level(handle) == 1)
        return;
    const QString filter = is_sqlfilter1.value(m_source);
    const qsizetype at = filter.indexOf(placeholder);
    // With key 01, "and code like 'ls_data%'" becomes "and code like '01%'". A filter without the
    // placeholder gets the key at its end. Only the first placeholder is replaced.
    const QString clause = at < 0
                               ? filter + escapedKey(is_data)
                               : filter.left(at) + escapedKey(is_data) + filter.mid(at + placeholder.size());
    const ConditionPlace place = conditionPlace(is_sql);
    // The added "where 1=1" lets a filter begin with "and" even when the base SQL has no
    // condition. Each selection starts from is_sql again, so the filters of earlier nodes do not
    // pile up.
    ue_setquery(place.head + (place.hasWhere ? "" : " where 1=1 ") + clause + place.tail, is_sql);
}

#include "moc_nvo_tvdw.cpp"
