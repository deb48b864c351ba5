#include "quillon/sheets/category/w_lb_edit_base.h"

#include "context/context.h"
#include "platform/db/server_action.h"
#include "platform/db/sql_text.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/events.h"
#include "platform/ui/unanswered_commit.h"
#include "quillon/query/where_clause.h"
#include "quillon/sheets/category/category_row.h"
#include "quillon/sheets/numbering/numbering.h"
#include "quillon/util/memory_code.h"
#include "quillon/util/string_functions.h"

#include <QScopedValueRollback>

namespace {

// The digits of a level that the numbering rule says nothing about.
constexpr int firstDefaultLength = 2;
constexpr int laterDefaultLength = 3;

} // namespace

w_lb_edit_base::w_lb_edit_base(const QString &form, QString table)
    : Window(Kind::Modal), dw_browse(units::make<dw_keysearch>({41, 40, 1842, 536}, this, form)),
      cb_1(units::make<Button>({864, 628, 384, 96}, this, "保存(&S)")),
      cb_2(units::make<Button>({1303, 628, 384, 96}, this, "取消")), dw_cx(new dw_keysearch(this, form)),
      is_max_tbl(std::move(table))
{
    setWindowTitle("类别编辑");
    setIcon("AppIcon!");
    setOuterSize(1970, 900);
    dw_cx->hide();
    dw_cx->setTransaction(&sqlca());
    cb_1->onClicked.replace([this] { save(); });
    cb_2->onClicked.replace([this] { close(); });
    connectForm();
}

void w_lb_edit_base::connectForm()
{
    dw_browse->setTransaction(&sqlca());
    dw_browse->setBordered(false);
    dw_browse->setScrollBars(false, false);
    dw_browse->onClicked.replace([this](const Hit &) { dw_browse->acceptText(); });
    dw_browse->onEnter.replace([this] {
        if (dw_browse->currentColumn() == "lb_mc")
            save();
        else
            dw_browse->pressKey(Qt::Key_Tab);
        return true;
    });
    dw_browse->deriveColumn(
        "memory_code", [] { return QString("lb_mc"); },
        [this](const QString &name) { return memory_code::of(name, *dw_browse); });
    dw_browse->ue_save_pre.replace([this, inherited = dw_browse->ue_save_pre.handler()] {
        return inherited() && (!dw_browse->hasChanges() || (hasRequiredValues() && hasUniqueCode()));
    });
}

void w_lb_edit_base::opened()
{
    CategoryRow *const *given = parameter().get<CategoryRow *>();
    if (!given || (*given)->currentRow() < 1 || !dw_browse->shareFrom(**given)) {
        close();
        return;
    }
    idw_parm = *given;
    const int row = idw_parm->currentRow();
    dw_browse->scrollToRow(row);
    if (const Element *code = idw_parm->object("lb_bm"))
        dw_browse->modify("lb_bm").protect = code->protect;

    m_rule = NumberingRule::read(is_max_tbl).value_or(NumberingRule());
    if (dw_browse->rowState(row) == RowState::NewChanged)
        proposeCode(firstDefaultLength);
    dw_browse->setCurrentColumn("lb_mc");
    m_asOffered = shownValues();
    events::post(this, "ue_postopen");
}

QList<Value> w_lb_edit_base::shownValues() const
{
    QList<Value> values;
    for (const Column &column : dw_browse->definition().columns)
        values << dw_browse->item(dw_browse->currentRow(), column.name);
    return values;
}

bool w_lb_edit_base::holdsUserEdits() const
{
    const int row = dw_browse->currentRow();
    if (row < 1)
        return false;
    const RowState state = dw_browse->rowState(row);
    return dw_browse->hasPendingText() ||
           ((state == RowState::Changed || state == RowState::NewChanged) && shownValues() != m_asOffered);
}

bool w_lb_edit_base::closeQuery()
{
    if (!m_closing && holdsUserEdits()) {
        switch (dialogs::askToSave("提示", "数据已修改，是否需要保存")) {
        case dialogs::SaveChoice::Save: {
            // A good save closes the dialog; a failed one keeps it with the edit.
            const QScopedValueRollback closing(m_closing, true);
            save();
            return false;
        }
        case dialogs::SaveChoice::Drop:
            break;
        case dialogs::SaveChoice::Keep:
            return false;
        }
    }
    sqlca().rollback();
    dw_browse->discardPendingText();
    for (int row = dw_browse->rowCount(); row > 0; --row) {
        dw_browse->restoreRow(row);
        if (dw_browse->rowState(row) == RowState::New)
            dw_browse->deleteRow(row);
    }
    return true;
}

QString w_lb_edit_base::field(const QString &column) const
{
    return dw_browse->text(dw_browse->currentRow(), column);
}

void w_lb_edit_base::proposeCode(int defaultLength)
{
    const QString parentCode = field("p_bm");
    const int length = m_rule.segmentLength(field("levelid").toInt(), defaultLength);
    dw_browse->offerItem(dw_browse->currentRow(), "lb_bm",
                         parentCode + f_get_max_no_new(is_max_tbl, parentCode, length));
}

void w_lb_edit_base::save()
{
    if (!dw_browse->of_checklastinput() || dw_browse->currentRow() < 1 || !sqlca().findOutLostCommit())
        return;
    // The step that has just found a lost save stored has moved on already, and is spent.
    if (const server_action::Handle settledIn = m_settledIn.lock();
        settledIn && settledIn == server_action::current())
        return;
    // The tree knows a category by its trimmed code, and would lead every command to another one. Its name
    // is trimmed as a customer's is, so that two names that look alike are one.
    dw_browse->setItem(dw_browse->currentRow(), "lb_bm", trimSpaces(field("lb_bm")));
    dw_browse->setItem(dw_browse->currentRow(), "lb_mc", field("lb_mc").trimmed());
    const bool isNew = dw_browse->rowState(dw_browse->currentRow()) == RowState::NewChanged;
    if (!followsParentCode() || !dw_browse->ue_save_pre() || !commitCategory(isNew))
        return;
    wf_aftersave(isNew, hasNewCode());
    idw_parm->markSaved();
    dialogs::message("提示", "保存成功");
    if (m_closing)
        events::post(this, [this] { close(); });
    else if (isNew)
        startNextCategory();
    else
        close();
}

// A save whose answer was lost and that is found stored goes on as one that was answered: the tree shows
// it, and the dialog moves on.
void w_lb_edit_base::settledAsStored(bool isNew, bool recoded)
{
    m_settledIn = server_action::current();
    wf_aftersave(isNew, recoded);
    idw_parm->markSaved();
    if (isNew)
        startNextCategory();
    else
        events::post(this, [this] { close(); });
}

bool w_lb_edit_base::refuse(const QString &column, const QString &text, dialogs::Icon icon)
{
    dialogs::message("提示", text, icon);
    dw_browse->setCurrentColumn(column);
    dw_browse->setFocus();
    return false;
}

bool w_lb_edit_base::followsParentCode()
{
    const QString parentCode = field("p_bm");
    return field("lb_bm").startsWith(parentCode) ||
           refuse("lb_bm", "必须以上一级编码【" + parentCode + "】开头，请重新输入!", dialogs::Icon::Stop);
}

bool w_lb_edit_base::hasRequiredValues()
{
    for (const Column &column : dw_browse->definition().columns) {
        if ((column.name == "lb_bm" || column.name == "lb_mc") && f_str_isnull(field(column.name))) {
            const Element *label = dw_browse->object(column.name + "_t");
            return refuse(column.name,
                          QString(" <%1>的值不允许为空,\n请先录入!").arg(label ? label->text : column.name));
        }
    }
    return true;
}

bool w_lb_edit_base::hasUniqueCode()
{
    const QString others = QString(" id<>%1").arg(field("id").toLongLong());
    const Retrieved found = retrieveWhere(*dw_cx, others, {field("lb_bm")});
    return found.any() ? refuse("lb_bm", "编码已经存在，请重新输入") : found.none();
}

// The category, its series and its parent's leaf flag go in one transaction, so that no child is left
// under a leaf. The row keeps its state, and a failed save can be repeated.
bool w_lb_edit_base::commitCategory(bool isNew)
{
    Transaction::Scope work(sqlca());
    const std::optional<QString> sibling = sameNamedSibling();
    if (!sibling || !sibling->isEmpty()) {
        sqlca().rollback();
        if (!sibling)
            idw_parm->onDatabaseError(DbError(sqlca().error()));
        return sibling &&
               refuse("lb_mc", QString("上一级类别中已经有名称为“%1”的类别（编码 %2），同一级的类别不能同名，"
                                       "请换一个名称")
                                   .arg(field("lb_mc"), *sibling));
    }
    if (!idw_parm->write())
        return false;
    const bool recoded = hasNewCode();
    sqlca().takesPart(this, [dialog = QPointer(this), isNew, recoded] {
        return [=](bool stored) {
            if (stored && dialog)
                dialog->settledAsStored(isNew, recoded);
            return true;
        };
    });
    const QString parentCode = field("p_bm");
    const QString markParent = QString("update %1 set endflag = 'N' where lb_bm = ? and endflag = 'Y'")
                                   .arg(sql::quotedName(is_max_tbl).value_or(QString()));
    const auto failed = [this] {
        sqlca().rollback(); // before a message can wait
        idw_parm->onDatabaseError(DbError(sqlca().error()));
        return false;
    };
    if ((hasNewCode() && !numbering::noteUsed(is_max_tbl, parentCode, field("lb_bm"))) ||
        (isNew && !sqlca().execute(markParent, {parentCode})))
        return failed();
    return work.commit().match([] { return true; }, failed,
                               [] {
                                   unanswered_commit::tellNotKnown(sqlca());
                                   return false;
                               });
}

// Two categories of one name under one parent could not be told apart where a name stands for its category,
// as in an imported sheet. Asked in the save's own transaction, with the names of the table's categories
// held until it ends, so that a second clerk who saves the same name meanwhile waits and then finds this
// one; the code of such a category, empty for none.
std::optional<QString> w_lb_edit_base::sameNamedSibling() const
{
    const std::optional<QString> table = sql::quotedName(is_max_tbl);
    if (!table || !numbering::holdNames(is_max_tbl, "lb_mc"))
        return std::nullopt;
    const SingleRow found = sqlca().selectRow(QString("select lb_bm from %1 where coalesce(p_bm, '') = ? and "
                                                      "lb_mc = ? and id <> ? limit 1")
                                                  .arg(*table),
                                              {field("p_bm"), field("lb_mc"), field("id").toLongLong()});
    if (found.failed())
        return std::nullopt;
    return found.noRow() ? QString() : found[0].toText();
}

bool w_lb_edit_base::hasNewCode() const
{
    return dw_browse->originalItem(dw_browse->currentRow(), "lb_bm").toText() != field("lb_bm");
}

void w_lb_edit_base::wf_aftersave(bool isNew, bool recoded)
{
    if (isNew) {
        idw_parm->ue_insert_item(field("child_flag").toInt(), field("lb_bm"), field("lb_mc"));
        return;
    }
    idw_parm->ue_edit_item(field("lb_bm"), field("lb_mc"));
    if (recoded)
        idw_parm->ue_refresh_bm();
}

void w_lb_edit_base::startNextCategory()
{
    const QString parentCode = field("p_bm");
    const int childFlag = field("child_flag").toInt();
    const int level = field("levelid").toInt();
    idw_parm->clear();
    dw_browse->scrollToRow(idw_parm->startCategory(parentCode, childFlag, level));
    proposeCode(laterDefaultLength);
    dw_browse->setCurrentColumn("lb_mc");
    dw_browse->setFocus();
    m_asOffered = shownValues();
}

#include "moc_w_lb_edit_base.cpp"
