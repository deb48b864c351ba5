// The stored layouts of the document window's head and lines.

#include "context/context.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/geometry.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/sheets/document/w_mainchild_base.h"
#include "quillon/sheets/lookup/grid_lookup.h"

namespace {

constexpr int lastFieldRoom = 136; // from the top of the head's last field to its bottom edge

bool changesLayout(const QString &dialog, const Parcel &parameter, Window *opener)
{
    return windows::open(dialog, parameter, opener).result.value() == Value(1);
}

} // namespace

void w_mainchild_base::ue_setcolumn_main()
{
    if (!changesLayout("w_column_set_main", il_main_xh, this))
        return;
    wf_loadsetting_main(*dw_main, il_main_xh, ii_text_width, ii_text_pos);
    wf_initial_cx();
}

void w_mainchild_base::ue_setcolumn()
{
    // The formulas are read over the lines' columns.
    if (!changesLayout("w_column_set_express", Parcel::of<const RowStore *>(il_detail_xh, dw_detail), this))
        return;
    wf_loadsetting(il_detail_xh);
    // The lines being edited take the new formulas at once, so that the save stores what they show.
    if (ib_allowedit) {
        wf_getdata();
        dialogs::message("提示", "栏目和公式已生效，各行已按新的计算公式重新计算");
    } else {
        dialogs::message("提示", "栏目和公式已生效，单据修改时各行按新的计算公式重新计算");
    }
}

void w_mainchild_base::ue_saveformat()
{
    wf_getvisibleobj(il_detail_xh);
}

void w_mainchild_base::ue_set_default()
{
    windows::open("w_column_set_default", il_main_xh, this);
}

int w_mainchild_base::wf_loadsetting_main(DataView &ad_dw, int al_xh, int ai_txt_width, int ai_txt_pos)
{
    const FormLayout::Outcome outcome = headLayout.load(ad_dw, al_xh, ai_txt_width, ai_txt_pos);
    if (outcome != FormLayout::Outcome::Applied)
        return outcome == FormLayout::Outcome::Failed ? -1 : 1;
    lookup_main->setAuxiliaryColumns(headLayout.is_fz_column);
    const int height = headLayout.lastY + lastFieldRoom;
    ad_dw.modifyDefinition().detailHeight = height;
    units::setHeight(&ad_dw, height);
    ue_postresize();
    ad_dw.setFocus();
    wf_setcol_visible();
    return 1;
}

int w_mainchild_base::wf_getvisibleobj_main(const RowStore &dw_m, int al_xh)
{
    return headLayout.store(dw_m, al_xh) ? 1 : -1;
}

int w_mainchild_base::wf_loadsetting(int al_xh)
{
    if (lineLayout.load(al_xh) != LineLayout::Loaded::Applied)
        return 1;
    lookup_detail->setAuxiliaryColumns(lineLayout.auxiliaryColumns());
    if (!holdSetAsideBox)
        tellSetAsideFormulas();
    return 1;
}

void w_mainchild_base::tellSetAsideFormulas()
{
    QStringList unused;
    for (const LineLayout::SetAside &formula : lineLayout.setAside())
        unused << formula.caption + "：" + formula.why;
    if (!unused.isEmpty())
        dialogs::message(
            "提示",
            "这些计算公式不能使用，请在“栏目和公式”中改正；改正之前，录入或改动的行不能保存：\n" +
                unused.join('\n'),
            dialogs::Icon::Warning);
}

int w_mainchild_base::wf_getvisibleobj(int al_xh)
{
    return lineLayout.capture(al_xh) ? 1 : -1;
}

void w_mainchild_base::wf_savecolumn()
{
    if (lineLayout.wasRearranged())
        wf_getvisibleobj(il_detail_xh);
}

void w_mainchild_base::wf_add_object(const QString &obj_type, const QString &as_text, const QString &as_exp)
{
    if (obj_type == "c_compute")
        lineLayout.addHiddenField(as_text, as_exp);
}

// A layout that was never read is read by the save itself, which stores no line until it has been.
bool w_mainchild_base::linesFollowStoredLayout()
{
    if (lineLayout.isUnread())
        return true;
    const std::optional<bool> changed = lineLayout.storedFormulasChanged(il_detail_xh);
    if (!changed) {
        const DbError error = sqlca().error();
        sqlca().rollback();
        reportFailedSave(error);
        return false;
    }
    if (!*changed)
        return true;
    sqlca().rollback();
    wf_loadsetting(il_detail_xh);
    wf_getdata();
    // Once more after the failed save has given back the codes that it drew into the lines.
    computeLinesSoon();
    dialogs::message("提示",
                     "栏目和公式已在别处修改，各行已按新的计算公式重新计算，没有保存；请核对后再保存");
    return false;
}

void w_mainchild_base::wf_getdata()
{
    lineLayout.applyFormulas();
}

// A changed value is not in the lines yet when the grid tells of it, and by the time it is, further
// changes may have come. A formula may read any line, so all are worked out.
void w_mainchild_base::computeLinesSoon()
{
    if (std::exchange(m_linesToCompute, true))
        return;
    events::post(this, [this] {
        m_linesToCompute = false;
        if (ib_allowedit)
            wf_getdata();
    });
}
