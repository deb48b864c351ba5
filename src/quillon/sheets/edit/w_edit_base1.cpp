#include "quillon/sheets/edit/w_edit_base1.h"

#include "context/context.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/geometry.h"
#include "platform/ui/input.h"
#include "quillon/frame/u_cst_toolbarstrip.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/sheets/lookup/auxiliary_values.h"
#include "quillon/sheets/numbering/numbering.h"
#include "quillon/sheets/record/record.h"
#include "quillon/util/database_functions.h"

REGISTER_WINDOW(w_edit_base1);

namespace {

struct StripItem {
    const char *caption;
    const char *picture;
    const char *tip;
    const char *event;
};

// The captions are compared exactly, the two blanks of "确  定" and "取  消" included.
constexpr StripItem navigation[] = {{"上一条", "上.png", "上一条", "ue_up"},
                                    {"下一条", "下.png", "下一条", "ue_next"}};
constexpr StripItem commands[] = {{"复制增加", "copy.png", "确定并复制", "ue_savecopy"},
                                  {"确  定", "yes.png", "确  定", "ue_ok"},
                                  {"取  消", "close2.png", "取  消", "ue_close"}};
constexpr auto copyButton = "确定并复制"; // the copy button, by its tip
constexpr int copyButtonWidth = 150;

constexpr int pictureSize = 24;
constexpr int captionWidth = 329; // the captions stand this far, and a gap, left of their columns
constexpr int captionGap = 24;
constexpr int formBottomRoom = 104; // below the top of the lowest column

QString toolPicture(const char *file)
{
    return paths::resolve(QString("pict/tool/") + file);
}

} // namespace

w_edit_base1::w_edit_base1()
    : Window(Kind::Modal), dw_browse(units::make<dw_keysearch>({73, 52, 2569, 1456}, this)),
      uo_tool1(units::make<u_cst_toolbarstrip>({0, 1696, 539, 132}, this)),
      dw_fz_dw(units::make<dw_keysearch>({338, 504, 0, 0}, this, "d_fz_dw")),
      uo_tool(units::make<u_cst_toolbarstrip>({1015, 1700, 841, 132}, this)),
      uo_toolback(units::make<u_cst_toolbarstrip>({539, 1696, 475, 140}, this))
{
    setWindowTitle("Untitled");
    setOuterSize(3159, 2004);
    setBackground(colors::buttonFace);
    setIcon("AppIcon!");
    setTabSequence({dw_browse});
    m_layout.missingCaption = ColumnSet::MissingCaption::Null;

    dw_browse->setTransaction(&sqlca());
    dw_fz_dw->hide();
    dw_fz_dw->setTransaction(&sqlca());

    for (const StripItem &item : navigation)
        uo_tool1->of_additem(item.caption, toolPicture(item.picture), item.tip);
    for (const StripItem &item : commands)
        uo_tool->of_additem(item.caption, toolPicture(item.picture), item.tip);
    for (u_cst_toolbarstrip *strip : {uo_tool1, uo_tool, uo_toolback})
        setUp(*strip);
    uo_tool1->ue_buttonclicked.extend([this](const QString &caption) { dispatch(caption, false); });
    uo_tool->ue_buttonclicked.extend([this](const QString &caption) { dispatch(caption, true); });
}

void w_edit_base1::setUp(u_cst_toolbarstrip &strip)
{
    strip.of_settheme("blue");
    strip.of_displaytextunderimage();
    strip.of_displaytext(true);
    strip.of_setsize(pictureSize);
}

// The navigation strip knows only its own two buttons; the command strip all five.
void w_edit_base1::dispatch(const QString &caption, bool allCommands)
{
    for (const StripItem &item : navigation) {
        if (caption == item.caption) {
            events::trigger(this, item.event);
            return;
        }
    }
    for (const StripItem &item : commands) {
        if (allCommands && caption == item.caption) {
            events::trigger(this, item.event);
            return;
        }
    }
}

void w_edit_base1::opened()
{
    wf_setvisible_copy(true);
    events::post(this, "ue_postopen");
}

// Posted, so that the descendant's opening work, which may narrow the command strip, comes first.
void w_edit_base1::ue_postopen()
{
    const int width = units::geometry(this).width();
    const QRect navigationStrip = units::geometry(uo_tool1);
    const QRect commandStrip = units::geometry(uo_tool);
    const int commandX = width - commandStrip.width();
    units::move(uo_tool, commandX, commandStrip.y());
    const QRect back = units::geometry(uo_toolback);
    units::place(uo_toolback, navigationStrip.x() + navigationStrip.width(), back.y(),
                 commandX - navigationStrip.width(), back.height());
}

void w_edit_base1::wf_setvisible_copy(bool ab_flag)
{
    if (ab_flag)
        return;
    uo_tool->of_setvisible(copyButton, false);
    units::setWidth(uo_tool, units::geometry(uo_tool).width() - copyButtonWidth);
}

// Closing asks nothing, so a stray Escape must not throw the record away: 取  消 is the descendant's.
bool w_edit_base1::keyPressed(const KeyPress &press)
{
    return press.key == Qt::Key_Escape;
}

// Only what was committed stays: the descendant asks with wf_asksave() first if it wants to.
bool w_edit_base1::closeQuery()
{
    sqlca().rollback();
    return true;
}

// --- Saving

int w_edit_base1::wf_asksave(DataView &adw_dw)
{
    if (!adw_dw.hasPendingText())
        record::forgetTakenBackEdits(adw_dw, adw_dw.currentRow());
    bool dropping = false;
    return record::askToSave(
        adw_dw, [this] { return ue_save() == 1; }, dropping);
}

// A refusal the form has told in the database's words, and this window adds nothing to it. Any other failure
// it tells, as every other edit window does, so that the clerk knows that the record waits for another try.
int w_edit_base1::wf_save(DataView &adw_dw)
{
    const int result = record::save(adw_dw);
    if (result == record::notSaved && !isRefusal(adw_dw.lastError()))
        tellFailedSave("保存失败", "修改", adw_dw.lastError());
    return result;
}

bool w_edit_base1::wf_aftersave(RowState adis_item, const QString &as_tbl, const QString &as_bm,
                                const QString &as_bm_orgi, const QString &as_p_bm)
{
    const bool recoded = !as_bm.isEmpty() && !as_bm_orgi.isEmpty() && as_bm != as_bm_orgi;
    if (adis_item != RowState::NewChanged && !recoded)
        return true;
    Transaction::Scope work(sqlca());
    sqlca().describeBookkeeping();
    // One not known is found out quietly before the next write.
    return numbering::noteUsed(as_tbl, as_p_bm, as_bm) &&
           work.commit().match([] { return true; }, [] { return false; }, [] { return true; });
}

// --- Layouts

int w_edit_base1::wf_getvisibleobj_main(const RowStore &dw_main, qint64 al_xh) const
{
    return m_layout.store(dw_main, al_xh) ? 1 : -1;
}

int w_edit_base1::wf_loadsetting_main(DataView &dw_main, qint64 al_xh)
{
    const WaitPointer waiting;
    const RedrawLock frozen(&dw_main);
    if (m_layout.apply(dw_main, al_xh, captionWidth, captionGap) && m_layout.bottomY) {
        // A caption given another text keeps to its place, but takes the whole width of it.
        for (const QString &column : std::as_const(m_layout.is_tab_col))
            dw_main.modify(column + "_t").width = captionWidth;
        const int height = *m_layout.bottomY + formBottomRoom;
        dw_main.modifyDefinition().detailHeight = height;
        units::setHeight(&dw_main, height);
    }
    return 1;
}

// --- Auxiliary values

int w_edit_base1::wf_autoadd(const RowStore &ad_dw, int ai_row, const QStringList &as_child_col,
                             const QStringList &as_fz_col)
{
    return auxiliary_values::addRow(ad_dw, ai_row, as_child_col, as_fz_col);
}

int w_edit_base1::wf_setdddw(RowStore &ad_dw, const QStringList &as_child_column,
                             const QStringList &as_fz_column)
{
    return auxiliary_values::fillDropDowns(ad_dw, as_child_column, as_fz_column);
}

#include "moc_w_edit_base1.cpp"
