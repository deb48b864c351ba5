#include "business/master_data/master_form.h"

#include "business/master_data/name_twins.h"
#include "context/context.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/geometry.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/sheets/category/category_kind.h"
#include "quillon/sheets/lookup/grid_lookup.h"
#include "quillon/sheets/numbering/numbering.h"

MasterForm::MasterForm(const Kind &kind)
{
    setWindowTitle(kind.title);
    setOuterSize(2720, 1560);
    is_max_tbl = kind.table;
    is_key_column = kind.codeColumn;
    is_key_cnname = kind.nameColumn;
    is_p_tbl = kind.categoryTable;
    il_bill_xh = kind.layout;
    m_noun = kind.noun;
    m_identity = kind.identity;
    ii_text_width = 400;
    ii_text_pos = 20;

    units::place(dw_browse, 64, 240, 2520, 1120);
    dw_browse->setBordered(false);
    dw_browse->setScrollBars(false, false);
    dw_browse->setDefinition(kind.definition);
    dw_browse->tag = kind.title;
    lookup->add({"lb_bm", "lb_bm", kind.categoryList, "lb_mc", "lb_bm;lb_mc;memory_code"});

    dw_browse->onItemChanged.extend([this](int, const QString &column, const QString &text) {
        ue_itemchanged(column, text);
        return DataView::ItemAnswer::Accept;
    });
    dw_browse->ue_save_pre.replace([this, inherited = dw_browse->ue_save_pre.handler()] {
        return isComplete() && inherited() && holdName() && holdCategory();
    });
    dw_prn->onDefinitionChanged.extend([this] {
        dw_prn->modifyDefinition().background = colors::white;
        dw_prn->removeObject("b_bm");
        wf_setcol_visible(*dw_prn, "lb_bm");
    });
}

void MasterForm::opened()
{
    w_edit_base::opened();
    if (idw_parm && dw_browse->shareFrom(*idw_parm))
        dw_browse->scrollToRow(idw_parm->currentRow());
    wf_loadsetting_main(*dw_browse, il_bill_xh, ii_text_width, ii_text_pos);
}

void MasterForm::ue_postopen()
{
    w_edit_base::ue_postopen();
    const int row = dw_browse->currentRow();
    if (isNew(dw_browse->rowState(row)))
        startRecord(dw_browse->text(row, "lb_bm"));
    keepHeldCode();
    dw_browse->onRowFocusChanged.extend([this](int) { keepHeldCode(); });
}

// The documents that name a record by its code would lose it, or come to name another, if it changed.
void MasterForm::keepHeldCode()
{
    const int row = dw_browse->currentRow();
    const bool held = row > 0 && !isNew(dw_browse->rowState(row)) && !heldBy(row).value_or("x").isEmpty();
    if (held || m_protectsHeldCode)
        dw_browse->modify(is_key_column).protect = held; // a layout's own protection stays
    m_protectsHeldCode = held;
}

std::optional<QString> MasterForm::heldBy(int row) const
{
    const Value code = dw_browse->originalItem(row, is_key_column);
    return code.isNull() ? std::optional(QString()) : f_documents_holding(is_max_tbl, code.toText());
}

// A discarded new row takes its highlight with it.
void MasterForm::closed()
{
    if (idw_parm)
        idw_parm->highlightOnly(idw_parm->currentRow());
}

void MasterForm::ue_rowappend()
{
    const QString category = dw_browse->text(dw_browse->currentRow(), "lb_bm");
    w_edit_base::ue_rowappend();
    startRecord(category);
}

void MasterForm::ue_copy()
{
    w_edit_base::ue_copy();
    proposeCode();
}

void MasterForm::startRecord(const QString &category)
{
    const int row = dw_browse->currentRow();
    const QString code = category.isEmpty() ? defaultCategory : category;
    dw_browse->setItem(row, "lb_bm", code);
    dw_browse->setItem(row, "lb_bm_mc", categoryName(code));
    proposeCode();
    // None of this is the user's work, so closing at once asks nothing.
    dw_browse->setRowState(row, RowState::Unchanged);
    dw_browse->setCurrentColumn(is_key_cnname);
}

void MasterForm::proposeCode()
{
    generateCode();
    m_proposedCode = dw_browse->text(dw_browse->currentRow(), is_key_column);
}

void MasterForm::ue_itemchanged(const QString &as_col, const QString &data)
{
    if (as_col == "lb_bm")
        categoryChanged(data);
}

// A new record's code follows its category, unless the user has typed one.
void MasterForm::categoryChanged(const QString &category)
{
    const int row = dw_browse->currentRow();
    const std::optional<QString> name = categoryName(category);
    dw_browse->setItem(row, "lb_bm_mc", name.value_or(category));
    if (name && isNew(dw_browse->rowState(row)) && dw_browse->text(row, is_key_column) == m_proposedCode) {
        dw_browse->setItem(row, "lb_bm", category); // a typed one is not stored yet
        proposeCode();
    }
}

SingleRow MasterForm::categoryRow(const QString &category, bool locked) const
{
    return sqlca().selectRow("select lb_mc from " + is_p_tbl + " where lb_bm = ?" +
                                 (locked ? " lock in share mode" : ""),
                             {category});
}

std::optional<QString> MasterForm::categoryName(const QString &category) const
{
    const SingleRow found = categoryRow(category);
    return found.ok() ? std::optional(found[0].toText()) : std::nullopt;
}

void MasterForm::pickCode()
{
    if (lookup->isShown())
        lookup->hide();
    else
        lookup->offerAll();
}

bool MasterForm::isComplete()
{
    const int row = dw_browse->currentRow();
    for (const QString &column : {is_key_column, is_key_cnname})
        dw_browse->setItem(row, column, dw_browse->text(row, column).trimmed());
    if (dw_browse->text(row, is_key_cnname).isEmpty())
        return refuse(is_key_cnname, "名称不能为空");
    const QString category = dw_browse->text(row, "lb_bm");
    const bool isNewCategory = isNew(dw_browse->rowState(row)) || dw_browse->isItemChanged(row, "lb_bm");
    if (isNewCategory) {
        const SingleRow found = categoryRow(category);
        // A category that cannot be read is the database's fault, not the user's choice.
        if (found.failed()) {
            dw_browse->onDatabaseError(DbError(sqlca().error()));
            return false;
        }
        if (found.noRow())
            return refuse("lb_bm", "类别【" + category + "】不存在，请重新选择");
    }
    const Value original = dw_browse->originalItem(row, is_key_column);
    if (!isNew(dw_browse->rowState(row)) && !original.isNull() &&
        dw_browse->text(row, is_key_column).compare(original.toText(), Qt::CaseInsensitive) != 0) {
        const std::optional<QString> holders = heldBy(row);
        if (!holders) {
            dw_browse->onDatabaseError(DbError(sqlca().error()));
            return false;
        }
        if (!holders->isEmpty())
            return refuse(is_key_column,
                          "编码【" + original.toText() + "】已被 " + *holders + "使用，不能修改");
    }
    if (dw_browse->text(row, is_key_column).isEmpty())
        proposeCode();
    // A code that the numbering cannot give has been named to the user, and a record without one is not
    // saved.
    if (dw_browse->text(row, is_key_column).isEmpty()) {
        lookup->goTo(is_key_column);
        return false;
    }
    return true;
}

// Names are kept in NFC, and one that the statements would take for a stored one is refused. Among the last
// of the checks, since the names stay held until the save ends: of two clerks who save one name at once,
// the second is refused with the first one's record.
bool MasterForm::holdName()
{
    const int row = dw_browse->currentRow();
    const QString name = dw_browse->text(row, is_key_cnname).normalized(QString::NormalizationForm_C);
    dw_browse->setItem(row, is_key_cnname, name);
    QStringList identity;
    bool changed = isNew(dw_browse->rowState(row)) || dw_browse->isItemChanged(row, is_key_cnname);
    for (const QString &column : m_identity) {
        identity << dw_browse->text(row, column).trimmed();
        changed = changed || dw_browse->isItemChanged(row, column);
    }
    if (!changed)
        return true;
    const std::optional<QString> refusal =
        name_twins::refusal({m_noun, is_max_tbl, is_key_column, is_key_cnname, m_identity}, name, identity,
                            dw_browse->originalItem(row, is_key_column).toText());
    if (refusal && refusal->isEmpty())
        return true;
    const DbError error = sqlca().error();
    sqlca().rollback(); // no lock waits on the clerk
    if (!refusal) {
        dw_browse->onDatabaseError(error);
        return false;
    }
    return refuse(is_key_cnname, *refusal);
}

// Last of the checks, since no lock may be held while the user reads a message: the category stays locked
// until the save ends, so that a deletion of it either comes first and is seen here, or waits and then finds
// this record filed under it.
bool MasterForm::holdCategory()
{
    const int row = dw_browse->currentRow();
    if (!isNew(dw_browse->rowState(row)) && !dw_browse->isItemChanged(row, "lb_bm"))
        return true;
    const QString category = dw_browse->text(row, "lb_bm");
    const SingleRow found = categoryRow(category, true);
    if (found.ok())
        return true;
    const DbError error = sqlca().error();
    sqlca().rollback();
    if (found.failed()) {
        dw_browse->onDatabaseError(error);
        return false;
    }
    return refuse("lb_bm", "类别【" + category + "】不存在，请重新选择");
}

bool MasterForm::refuse(const QString &column, const QString &complaint)
{
    dialogs::message("提示", complaint);
    lookup->goTo(column);
    return false;
}

// The record is safe by now. A series that stays behind does no harm, as proposals pass over taken codes.
void MasterForm::ue_aftersave()
{
    w_edit_base::ue_aftersave();
    const int row = dw_browse->currentRow();
    const QString prefix = f_get_bm_firstchar(is_p_tbl, is_max_tbl, dw_browse->text(row, "lb_bm"));
    sqlca().describeBookkeeping();
    if (!wf_aftersave(is_max_tbl, prefix, dw_browse->text(row, is_key_column)))
        sqlca().rollback();
    else
        sqlca().commit().match([] {}, [] { sqlca().rollback(); }, [] {});
    wf_autoadd(*dw_browse, row, auxiliaryColumns(), auxiliaryColumns());
}

#include "moc_master_form.cpp"
