#include "tabrel/messaging/w_kh_phone_select.h"

#include "context/context.h"
#include "platform/report/fonts.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/line_edit.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/util/memory_code.h"

REGISTER_WINDOW(w_kh_phone_select);

w_kh_phone_select::w_kh_phone_select()
{
    setWindowTitle("手机选择");
    setIcon("AppIcon!");
    setOuterSize(3959, 1648);

    cb_1 = units::make<Button>({1138, 36, 311, 116}, this, "过滤(&F)");
    cb_1->setFont(fonts::font("宋体", -10));
    sle_1 = units::make<LineEdit>({114, 40, 1019, 104}, this);
    sle_1->setFont(fonts::font("Arial", -12));
    dw_browse = units::make<dw_keysearch>({110, 180, 2885, 920}, this, "d_kh_phone");
    dw_browse->setTransaction(&sqlca());
    setTabSequence({sle_1, cb_1, dw_browse});

    cb_1->onClicked.replace([this] { applyFilter(); });
    sle_1->onModified.replace([this] { applyFilter(); });
}

void w_kh_phone_select::opened()
{
    dw_browse->retrieve();
}

void w_kh_phone_select::applyFilter()
{
    const QString typed = sle_1->text().trimmed();
    const QString code = memory_code::searched(typed);
    QString condition =
        "upper(kh_bm) like :upper or kh_mc like :typed or contact like :typed or tel1 like :typed";
    if (!code.isEmpty())
        condition += " or memory_code like :code";
    if (typed.isEmpty())
        dw_browse->setFilter({});
    else
        dw_browse->setFilter(condition, {{"typed", containing(typed)},
                                         {"upper", containing(typed.toUpper())},
                                         {"code", containing(code)}});
    dw_browse->highlightOnly(0);
}

#include "moc_w_kh_phone_select.cpp"
