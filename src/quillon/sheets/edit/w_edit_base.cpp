// The record edit window: its life, toolbar and commands.

#include "quillon/sheets/edit/w_edit_base.h"

#include "context/context.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/geometry.h"
#include "platform/ui/menu.h"
#include "platform/ui/printing.h"
#include "quillon/frame/function_rights.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/sheets/edit/edit_toolbar.h"
#include "quillon/sheets/lookup/grid_lookup.h"
#include "quillon/sheets/numbering/numbering.h"
#include "quillon/util/database_functions.h"
#include "sordin/toolbar/qvx_vo_toolbar.h"

#include <QScopedValueRollback>

REGISTER_WINDOW(w_edit_base);

namespace {

// The document window's keys for the same two buttons; the tips name them.
const std::pair<const char *, const char *> shortcuts[] = {{"Ctrl+S", "ue_save"}, {"Ctrl+N", "ue_rowappend"}};

} // namespace

w_edit_base::w_edit_base()
    : Window(Kind::Modal), dw_toolbar(new qvx_vo_toolbar(this)),
      dw_browse(units::make<dw_keysearch>({64, 288, 2569, 1456}, this)), dw_prn(new dw_keysearch(this))
{
    setWindowTitle("货品编辑");
    setOuterSize(3159, 2004);
    setBackground(colors::buttonFace);
    setIcon("AppIcon!");
    units::place(dw_toolbar, 32, 12, 3054, units::geometry(dw_toolbar).height());
    dw_toolbar->ib_autosize = false;
    dw_toolbar->forwardToWindow({"ue_ok"});
    dw_prn->hide();
    dw_prn->setTransaction(&sqlca());
    connectForm();
    lookup = new GridLookup(dw_browse);
    connectLookup();
    addShortcuts();
}

// A key works only when its button would.
void w_edit_base::addShortcuts()
{
    auto keys = std::make_unique<Menu>();
    for (const auto &[key, name] : shortcuts) {
        const auto press = [this, event = QString(name)] {
            if (edit_toolbar::offers(*dw_toolbar, event))
                events::post(this, event);
        };
        keys->add(name, name, press).shortcut = QKeySequence(key);
    }
    setMenu(std::move(keys), false);
}

void w_edit_base::opened()
{
    if (RowStore *const *list = parameter().get<RowStore *>())
        idw_parm = *list;
    m_held = function_rights::of(this);
    events::post(this, "ue_postopen");
}

void w_edit_base::ue_postopen()
{
    edit_toolbar::build(*dw_toolbar);
    edit_toolbar::withhold(*dw_toolbar, m_held);
    wf_setbuttons();
    dw_browse->setFocus();
    ib_open = false;
}

void w_edit_base::resized(int width, int)
{
    units::setWidth(dw_toolbar, width);
}

std::optional<bool> w_edit_base::holdsChanges() const
{
    return dw_browse->holdsEdits();
}

bool w_edit_base::closeQuery()
{
    const QScopedValueRollback asking(ib_closewin, true);
    if (wf_asksave(*dw_browse) == record::stay)
        return false;
    sqlca().rollback();
    return true;
}

int w_edit_base::wf_asksave(DataView &adw_dw)
{
    if (!adw_dw.hasPendingText())
        record::forgetTakenBackEdits(adw_dw, adw_dw.currentRow());
    return record::askToSave(
        adw_dw, [this] { return ue_save() == 1; }, ib_close);
}

void w_edit_base::wf_setbuttons()
{
    // The first key of an entry, such as a minus sign, is no value yet and is not judged.
    if (!m_typing && !dw_browse->of_checklastinput())
        return;
    const int row = dw_browse->currentRow();
    ib_enabled = row > 0 && (dw_browse->hasPendingText() || dw_browse->rowState(row) != RowState::Unchanged);
    if (ib_enabled)
        edit_toolbar::showEditing(*dw_toolbar);
    else
        edit_toolbar::showBrowsing(*dw_toolbar, row, dw_browse->rowCount());
}

void w_edit_base::moveTo(record::Step step)
{
    record::move(*dw_browse, step);
    wf_setbuttons();
}

void w_edit_base::keepListOn(int row)
{
    if (ib_open || ib_close || !idw_parm)
        return;
    idw_parm->highlight(idw_parm->currentRow(), false);
    if (row < 1)
        return;
    idw_parm->scrollToRow(row);
    idw_parm->highlight(row);
}

// --- New records and undoing

// Every road to a command, its button, its key or its name, passes here.
bool w_edit_base::mayUse(const QString &event) const
{
    return edit_toolbar::allows(m_held, event);
}

bool w_edit_base::admits(const QString &event) const
{
    return mayUse(event);
}

void w_edit_base::ue_rowappend()
{
    if (!mayUse("ue_rowappend"))
        return;
    il_row_current = dw_browse->currentRow();
    dw_browse->scrollToRow(dw_browse->insertRow());
    beginNewRecord();
}

void w_edit_base::ue_copy()
{
    if (!mayUse("ue_copy"))
        return;
    dw_browse->acceptText();
    il_row_current = dw_browse->currentRow();
    const int copy = record::appendCopy(*dw_browse);
    if (copy == 0)
        return;
    dw_browse->setItem(copy, is_key_column, "");
    dw_browse->setItem(copy, "id", {});
    beginNewRecord();
}

void w_edit_base::beginNewRecord()
{
    dw_browse->setFocus();
    wf_setbuttons();
    dw_browse->setCurrentColumn(is_key_column);
}

void w_edit_base::ue_undo()
{
    wf_undo();
    wf_setbuttons();
}

void w_edit_base::wf_undo()
{
    dw_browse->discardPendingText();
    lookup->hide();
    if (dw_browse->currentRow() < 1)
        return;
    record::discard(*dw_browse, dw_browse->currentRow());
    if (il_row_current > 0)
        dw_browse->scrollToRow(il_row_current);
}

// --- Saving

int w_edit_base::ue_save()
{
    if (!dw_browse->of_checklastinput() || !sqlca().findOutLostCommit())
        return -1;
    lookup->hide();
    if (dw_browse->changedCount() == 0) {
        wf_setbuttons();
        return 1;
    }
    const int row = dw_browse->currentRow();
    // A new record needs the list's 新增, a stored one its 修改.
    if (!mayUse("ue_save") ||
        (row > 0 && !m_held.holds(isNew(dw_browse->rowState(row)) ? "ue_rowappend" : "ue_edit"))) {
        dialogs::message("提示", "没有保存的权限");
        return -1;
    }
    if (!dw_browse->ue_save_pre())
        return -1;
    const bool saved = wf_save(*dw_browse) > 0;
    // Undoing a new record that could not be saved must still lead back to the record before it.
    if (!isNew(dw_browse->rowState(row)))
        il_row_current = row;
    if (!saved) {
        tellFailedSave("保存失败", "修改", dw_browse->lastError());
        return -1;
    }
    afterSave(true);
    return 1;
}

// What follows a save that went through. The box that finds out a lost commit has said so itself.
void w_edit_base::afterSave(bool tell)
{
    if (tell)
        dialogs::message("提示", "保存成功");
    events::trigger(this, "ue_aftersave");
}

// A save whose commit is found out later to have gone through goes on as one that was answered.
int w_edit_base::wf_save(DataView &adw_dw)
{
    const auto noteResult = [this](int result) {
        ib_updatemaxvalue = result == record::savedNew;
        ib_addrow = ib_updatemaxvalue && !ib_closewin;
    };
    const int result = record::save(adw_dw, *this, [this, noteResult](int found) {
        noteResult(found);
        afterSave(false);
    });
    noteResult(result);
    return result;
}

bool w_edit_base::isCodeFree()
{
    const int row = dw_browse->currentRow();
    return wf_check_no(is_max_tbl, dw_browse->rowState(row), dw_browse->item(row, is_key_column),
                       dw_browse->originalItem(row, is_key_column)) != 0;
}

int w_edit_base::wf_check_no(const QString &as_tbl, RowState ad_dwis, const Value &as_no,
                             const Value &as_no_old)
{
    // The check takes codes that differ in case or width for one, and would find the record's own code.
    const bool recoded = !as_no.isNull() && !as_no_old.isNull() &&
                         numbering::codeKey(as_no.toText()) != numbering::codeKey(as_no_old.toText());
    if (ad_dwis != RowState::NewChanged && !recoded)
        return 1;
    const int answer = f_check_no(as_tbl, as_no.toText());
    if (answer != 0)
        return answer;
    // A deleted record's code still means it in the documents that name it.
    const QString holders = f_documents_holding(as_tbl, as_no.toText(), true).value_or(QString());
    dialogs::message("提示", holders.isEmpty() ? "编码【" + as_no.toText() + "】已经存在，请重新输入"
                                               : "编码【" + as_no.toText() + "】已被 " + holders +
                                                     "使用，不能给新的记录，请重新输入");
    return answer;
}

bool w_edit_base::wf_aftersave(const QString &as_tbl, const QString &as_first_char, const QString &as_bm)
{
    return !ib_updatemaxvalue || numbering::noteUsed(as_tbl, as_first_char, as_bm);
}

// The prefix and the serial's length come from one reading of the rule as it stands now, so that a rule
// changed since the window opened gives a code that follows it whole.
void w_edit_base::generateCode()
{
    const int row = dw_browse->currentRow();
    if (row < 1)
        return;
    const std::optional<numbering::ItemSeries> series =
        numbering::itemSeries(is_max_tbl, is_p_tbl, dw_browse->text(row, "lb_bm"));
    if (!series) {
        dw_browse->onDatabaseError(sqlca().error());
        return;
    }
    is_first_char = series->prefix;
    il_no_len = series->length;
    dw_browse->offerItem(row, is_key_column,
                         is_first_char + f_get_max_no_new(is_max_tbl, is_first_char, il_no_len));
    wf_setbuttons();
}

// --- Layout and output

void w_edit_base::ue_setcolumn_main()
{
    const Value answer = windows::open("w_column_set_main", il_bill_xh, this).result.value();
    // Text that is being typed goes into the record first: its column may be about to disappear.
    if (answer.isNull() || answer == Value(1)) {
        dw_browse->acceptText();
        wf_loadsetting_main(*dw_browse, il_bill_xh, ii_text_width, ii_text_pos);
    }
}

int w_edit_base::wf_getvisibleobj_main(const RowStore &dw_main, qint64 al_xh) const
{
    return m_layout.store(dw_main, al_xh) ? 1 : -1;
}

int w_edit_base::wf_loadsetting_main(RowStore &dw_main, qint64 al_xh, int ai_txt_width, int ai_txt_pos)
{
    const FormLayout::Outcome outcome = m_layout.load(dw_main, al_xh, ai_txt_width, ai_txt_pos);
    if (outcome == FormLayout::Outcome::Applied) {
        lookup->bill_xh = il_bill_xh;
        lookup->setAuxiliaryColumns(m_layout.is_fz_column);
    }
    return outcome == FormLayout::Outcome::Failed ? -1 : 1;
}

bool w_edit_base::copyRecordForOutput()
{
    const int row = dw_browse->currentRow();
    if (row < 1)
        return false;
    dw_prn->setDefinition(dw_browse->definitionName());
    dw_prn->tag = dw_browse->tag;
    return dw_browse->copyRows(row, row, *dw_prn);
}

void w_edit_base::ue_print()
{
    if (mayUse("ue_print") && copyRecordForOutput())
        printing::print(*dw_prn);
}

void w_edit_base::ue_export()
{
    if (mayUse("ue_export") && copyRecordForOutput())
        dw_prn->ue_export();
}

#include "moc_w_edit_base.cpp"
