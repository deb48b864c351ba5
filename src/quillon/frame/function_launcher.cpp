#include "quillon/frame/function_launcher.h"

#include "context/context.h"
#include "platform/core/clock.h"
#include "platform/db/server_action.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window.h"
#include "quillon/util/string_functions.h"

namespace {

void warn(const QString &text)
{
    dialogs::message("提示", text, dialogs::Icon::Warning);
}

// None when the grant cannot be read.
std::optional<bool> isGranted(qint64 funcid)
{
    const auto grants = sqlca().selectRow(
        "select count(*) from pub_t_userfunc where usergh = ? and funcid = ?", {context().gs_roleid, funcid});
    if (grants.failed())
        return std::nullopt;
    return grants[0].toInteger() > 0;
}

// A stamp that fails is no reason to keep the function shut.
void stampLastUse(qint64 funcid)
{
    const QDateTime now = wallclock::now();
    sqlca().describeBookkeeping();
    const bool written =
        sqlca().execute("insert into pub_userlast (userid, funcid, operdate, opertime) values (?, ?, ?, ?) "
                        "on duplicate key update operdate = values(operdate), opertime = values(opertime)",
                        {context().gs_roleid, funcid, now.date(), now.time()});
    if (!written) {
        sqlca().rollback();
        return;
    }
    // One that is not known is found out quietly before the next write.
    sqlca().commit().match([] {}, [] { sqlca().rollback(); }, [] {});
}

} // namespace

FunctionLauncher::FunctionLauncher() : ids_func("up_d_ds_function", &sqlca()) {}

bool FunctionLauncher::lookUp(qint64 funcid)
{
    const int found = ids_func.retrieve({funcid, context().gi_sysid}).countOrFailure();
    const std::optional<bool> granted = found > 0 ? isGranted(funcid) : false;
    if (granted == true)
        return true;
    // What ended the action has been told already, such as a set found damaged as the server came back.
    if (found < 0 || !granted) {
        if (server_action::toBeTold(sqlca().error()))
            warn("数据库异常，可能是网络不通或数据库服务已经停止,请尝试重新进入系统");
    } else if (ib_notice)
        warn("您没有打开该窗口的权限");
    return false;
}

std::optional<FunctionLauncher::Target> FunctionLauncher::prepare(qint64 funcid, Parameter parameter)
{
    if (!lookUp(funcid))
        return {};
    const auto field = [this](const char *name) { return ids_func.text(ids_func.rowCount(), name); };
    stru_openfuncpara &function = context().str_lastfunc;
    function.efid = QString::number(funcid);
    function.efname = field("funcname");
    function.efmicohelp = field("micohelp");
    function.para = field("runpara");
    if (parameter == Parameter::WithId)
        function.para += ',' + function.efid;

    const QString windowClass = field("runwhat").trimmed().toLower();
    // A class that no window has would open nothing, and say nothing about it.
    if (f_str_isnull(field("runwhat")) || !windows::isKnown(windowClass)) {
        warn("该功能没有配置相应的窗口，无法打开！");
        return {};
    }
    if (f_str_isnull(field("runhow"))) {
        dialogs::message("错误", "调用参数配置错误！", dialogs::Icon::Stop);
        return {};
    }
    stampLastUse(funcid);
    return Target{windowClass, field("runhow").toUpper() == "N"};
}
