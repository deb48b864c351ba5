#include "quillon/frame/fixed_functions.h"

#include <algorithm>

namespace {

using Place = fixed_functions::Place;

// The ids that the code holds outside the main window's strip and the navigation pages, and the document
// kinds under which windows keep their layouts, which a function of that id would take along. Another one
// is one more line.
const Place heldInCode[] = {
    {1001, "列表查找所用的单据类别"},
    {9999, "分类窗口的栏目"},
    {10001, "货品卡片和单据货品选择的栏目"},
    {10002, "客户卡片的栏目"},
    {103001, "菜单管理的“导入模板”（默认模板号）"},
    {202111, "送货单的表头栏目"},
    {202118, "收款的栏目"},
    {202119, "单据窗口的票据设计"},
    {206002, "客户资料的栏目、单据的客户选择"},
    {206003, "货品资料的栏目"},
    {206005, "辅助资料的栏目"},
    {206006, "人员资料的栏目、单据的业务员选择"},
    {206007, "单据的仓库选择"},
    {206008, "部门资料的栏目、单据的部门选择、科目类别的工具栏按钮"},
    {206011, "每次启动时的账套补充（科目类别）"},
    {206020, "短信发送的“通讯录”按钮"},
    {2021110, "送货单的明细栏目"},
    {2070005, "认出账套版本的登录、升级和备份", true},
};

QList<std::function<QList<Place>()>> &sources()
{
    static QList<std::function<QList<Place>()>> all;
    return all;
}

QStringList placesWhere(const std::function<bool(const Place &)> &matches)
{
    QStringList found;
    const auto take = [&](const Place &place) {
        if (matches(place) && !found.contains(place.where))
            found << place.where;
    };
    for (const auto &source : sources())
        std::ranges::for_each(source(), take);
    std::ranges::for_each(heldInCode, take);
    return found;
}

} // namespace

bool fixed_functions::add(std::function<QList<Place>()> places)
{
    sources().append(std::move(places));
    return true;
}

QStringList fixed_functions::placesOf(qint64 funcid)
{
    return placesWhere([funcid](const Place &place) { return place.funcid == funcid; });
}

QStringList fixed_functions::placesByName(qint64 funcid)
{
    return placesWhere([funcid](const Place &place) { return place.funcid == funcid && place.byName; });
}
