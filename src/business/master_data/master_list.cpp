#include "business/master_data/master_list.h"

#include "business/categories/category_windows.h"
#include "business/list_support.h"
#include "business/master_data/master_import.h"
#include "business/master_data/name_twins.h"
#include "context/context.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/input.h"
#include "platform/ui/unanswered_commit.h"
#include "quillon/sheets/category/category_row.h"
#include "quillon/sheets/list/split_bar.h"
#include "quillon/sheets/numbering/numbering.h"
#include "quillon/transfer/pub_w_process.h"

REGISTER_WINDOW(w_cp);
REGISTER_WINDOW(w_kh);

namespace {

constexpr int treeWidth = 900;

// An import's bar runs once over the reading of the sheet and the save of what was read, which takes longer.
const Decimal readShare = Decimal::fromUnits(30, 2);

} // namespace

w_cp::w_cp()
    : MasterList({"货品", 206003, "d_cp_list", "w_cp_edit", "cp_bm", "cp_mc", productCategories, {"cp_gg"}})
{}

w_kh::w_kh() : MasterList({"客户", 206002, "d_kh_list", "w_kh_edit", "kh_bm", "kh_mc", customerCategories}) {}

MasterList::MasterList(MasterKind kind) : m_kind(std::move(kind))
{
    business::setUpList(*this);
    is_msg_name = m_kind.noun;
    ib_islb_flag = false;
    ib_lb_clicked = true; // so that selecting the root at opening lists everything
    setWindowTitle(m_kind.noun + "资料");
    units::move(st_splitbar, treeWidth, 0);
    setTabSequence({dw_cx, dw_browse, tv_browse});

    dw_browse->setDefinition(m_kind.definition);
    dw_browse->tag = windowTitle();
    dw_browse->ue_edit.replace([this] { editCurrentRow(); });
    dw_browse->ue_rowdelete.extend([this] { dropUnsavedChanges(); });
    dw_browse->deletionQuestion.replace(
        [this, plain = dw_browse->deletionQuestion.handler()] { return deletionQuestion(plain()); });
    // New and imported rows go under the selected category, never under one that was selected earlier.
    tv_browse->onSelectionChanged.extend(
        [this](int, int) { setInitialCategory(is_id.isEmpty() ? defaultCategory : is_id); });
    dw_lb->ue_edit_item.extend([this](auto &&...) { retrieveCategory(); }); // the rows show its name
    connectKeys();
}

// The documents that name a deleted record keep it by its code, which is never given again, and show it under
// the name they were written with. A record without a code is held by the documents without one that bear
// exactly its name (and size), as the statements reckon them.
QString MasterList::deletionQuestion(const QString &plain)
{
    const QString table = dw_browse->definition().updateTable;
    QStringList held;
    for (int row = dw_browse->nextHighlighted(); row > 0; row = dw_browse->nextHighlighted(row)) {
        const QString code = dw_browse->text(row, m_kind.codeColumn);
        const QString name = dw_browse->text(row, m_kind.nameColumn);
        QList<std::pair<QString, QString>> further;
        QStringList shown{name};
        for (const QString &column : m_kind.identity) {
            further.append({column, dw_browse->text(row, column)});
            shown << dw_browse->text(row, column);
        }
        const bool coded = !code.trimmed().isEmpty();
        const std::optional<QString> holders =
            coded ? f_documents_holding(table, code) : f_documents_naming(table, name, further);
        if (!holders) {
            dw_browse->onDatabaseError(DbError(sqlca().error()));
            return {};
        }
        shown.removeAll(QString());
        if (!holders->isEmpty())
            held << (coded ? QString("%1（%2）").arg(name, code) : shown.join(' ')) + "：" + *holders;
    }
    if (held.isEmpty())
        return plain;
    return plain + "\n\n下列" + m_kind.noun + "仍有单据使用，删除后这些单据仍以原来的名称显示：\n" +
           held.join("\n");
}

void MasterList::connectKeys()
{
    business::highlightCurrentRow(*dw_browse);
    dw_browse->typeenter.replace([this] {
        ib_select ? ue_select() : ue_edit();
        return true;
    });
    dw_cx->onEnter.replace([this] {
        runQuickQuery();
        if (dw_browse->rowCount() > 0)
            dw_browse->setFocus();
        return true;
    });
}

void MasterList::ue_preopen()
{
    w_lb_rela_base::ue_preopen();
    il_bill_xh = m_kind.layoutKind;
    if (!is_select_col.isEmpty() && !dw_browse->column(is_select_col))
        is_select_col = m_kind.codeColumn;
    if (context().gs_roleid == "0000" && is_select_col.isEmpty())
        events::post(this, [this] { tellStoredTwins(); });
}

// Records of one name that were stored before such names were refused, or that an upgrade brought along.
// The administrator sees them on opening the list, with the way to mend them.
void MasterList::tellStoredTwins()
{
    const std::optional<QStringList> twins =
        name_twins::storedTwins({m_kind.noun, dw_browse->definition().updateTable, m_kind.codeColumn,
                                 m_kind.nameColumn, m_kind.identity});
    if (!twins)
        dw_browse->onDatabaseError(DbError(sqlca().error()));
    if (!twins || twins->isEmpty())
        return;
    dialogs::message(
        "提示",
        QString("下列%1的名称在单据和对账单中会被当作同一个：\n%2\n\n请在%1编辑中把其中一个改成别的名称。")
            .arg(m_kind.noun, twins->join("\n")));
}

void MasterList::ue_initial_cx()
{
    dw_cx->setItem(1, "col_cx", m_kind.nameColumn);
    dw_cx->setCurrentColumn("col_key");
}

// Enter and the double-click lead here too, also for a role that has no 修改 button.
void MasterList::editCurrentRow()
{
    const int row = dw_browse->currentRow();
    if (row < 1 || (!isNew(dw_browse->rowState(row)) && ids_method.findValue("method", "ue_edit") < 1))
        return;
    windows::open(m_kind.form, Parcel::of<RowStore *>(dw_browse), this);
    dw_browse->setFocus();
}

// What could not be stored would otherwise be written with the next save of a form.
void MasterList::dropUnsavedChanges()
{
    if (dw_browse->hasChanges())
        retrieveCategory();
}

// Categories may have changed in their own window as well.
void MasterList::ue_refresh()
{
    dw_browse->retrieveListsAgain();
    const int root = tv_browse->firstChild(0);
    const bool wasAtRoot = il_hdl_cur == root;
    if (tv_browse->of_refresh(root) < 0 || wasAtRoot)
        retrieveCategory();
}

void MasterList::ue_restoreformat()
{
    w_lb_rela_base::ue_restoreformat();
    wf_loadsetting(il_bill_xh);
    retrieveCategory();
}

// The save of what was read goes on under the progress window of the reading, which goes only when the
// outcome is told.
void MasterList::ue_import()
{
    const pub_w_process::KeptOpen untilSaved;
    const pub_w_process::Stage reading(Decimal(), readShare);
    w_lb_rela_base::ue_import();
}

// The import has given each row of the sheet after its titles a new row of the list, in order; the list
// has no new rows of its own, as its records are edited in a form.
void MasterList::ue_afterimport()
{
    int count = 0;
    QStringList leftOut;
    QString problem;
    std::optional<CommitOutcome> outcome;
    {
        const WaitPointer busy;
        const pub_w_process::Stage saving(readShare, Decimal(1));
        pub_w_process::begin("保存导入的数据");
        QList<int> sheetRows;
        int first = 0;
        for (int row = 1; row <= dw_browse->rowCount(); ++row) {
            const RowState state = dw_browse->rowState(row);
            if (first == 0 && (state == RowState::New || state == RowState::NewChanged))
                first = row;
            if (state == RowState::NewChanged)
                sheetRows << row - first + 2;
            else if (state == RowState::New)
                leftOut << QString::number(row - first + 2);
        }
        // The lines of the sheet with nothing under a column that the list takes, which are told.
        dw_browse->of_delrows_allnew();
        count = dw_browse->changedCount();
        // A lost answer leaves the rows on the screen until the next step has found out whether they are
        // stored.
        sqlca().takesPart(this, [list = QPointer(this)] {
            return [=](bool stored) {
                if (!stored && list)
                    list->dw_browse->revertChanges();
                return true;
            };
        });
        sqlca().describeWrite("导入");
        outcome = saveImportedRows(*dw_browse, m_kind, sheetRows, problem);
        outcome->match([] {},
                       [&] {
                           // Without them the list is as it was; it needs no read, which a lost server
                           // would fail again.
                           sqlca().rollback(); // of what this import has joined, should it have stopped early
                           dw_browse->revertChanges();
                       },
                       [] {});
        pub_w_process::endNow();
    }
    constexpr int namedRows = 10;
    const QString skipped = leftOut.isEmpty() ? QString()
                            : leftOut.size() <= namedRows
                                ? QString("\n第 %1 行没有可导入的内容，没有导入").arg(leftOut.join("、"))
                                : QString("\n第 %1 等 %2 行没有可导入的内容，没有导入")
                                      .arg(leftOut.first(namedRows).join("、"))
                                      .arg(leftOut.size());
    outcome->match([&] { dialogs::message("提示", QString("导入成功，共 %1 条").arg(count) + skipped); },
                   [&] { dialogs::message("提示", "没有导入任何数据。\n" + problem); },
                   [] { unanswered_commit::tellNotKnown(sqlca()); });
}

void MasterList::ue_preprint()
{
    business::fillPrintCopy(*this);
}

void MasterList::ue_printpreview()
{
    business::previewPrintCopy(*this);
}

#include "moc_master_list.cpp"
