#include "quillon/admin/w_menu_manager.h"

#include "context/context.h"
#include "platform/core/written_number.h"
#include "platform/db/server_action.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/events.h"
#include "platform/ui/geometry.h"
#include "platform/ui/unanswered_commit.h"
#include "quillon/admin/catalogue_tables.h"
#include "quillon/frame/fixed_functions.h"

#include <algorithm>
#include <limits>

REGISTER_WINDOW(w_menu_manager);

namespace {

constexpr int margin = 18;
constexpr int methodsTop = 1544;

// A function that takes the id that another one gives up follows it, as the list writes them, so that what
// hangs on the one is gone from the id before the other's arrives.
QList<std::pair<qint64, qint64>> inOrderOfWriting(QList<std::pair<qint64, qint64>> moves)
{
    QList<std::pair<qint64, qint64>> ordered;
    while (!moves.isEmpty()) {
        const auto free = std::ranges::find_if(moves, [&](const auto &move) {
            return std::ranges::none_of(moves, [&](const auto &other) { return other.first == move.second; });
        });
        const qsizetype next = free == moves.end() ? 0 : free - moves.begin();
        ordered << moves.takeAt(next);
    }
    return ordered;
}

} // namespace

w_menu_manager::w_menu_manager() : CatalogueWindow(Kind::Main, "菜单管理", {4045, 2544}, "d_menu_secondlevel")
{
    units::place(dw_1, margin, 36, 1673, 464);
    // A new row follows only a save that went through, so that one failure is one box.
    Button *addFunctionButton = makeButton(1806, 184, "增加二级", [this] {
        if (saveFunctions({dw_2}))
            events::trigger(dw_2, "ue_add");
    });
    Button *deleteFunctionButton =
        makeButton(2245, 184, "删除二级", [this] { events::trigger(dw_2, "ue_del"); });
    Button *saveButton = makeButton(2684, 184, "保存", [this] { saveFunctions({dw_1, dw_2}); });

    Button *addMethodButton = makeButton(27, 1416, "增加工具栏", [this] { events::trigger(dw_3, "ue_add"); });
    Button *deleteMethodButton =
        makeButton(466, 1416, "删除工具栏", [this] { events::trigger(dw_3, "ue_del"); });
    Button *saveMethodsButton =
        makeButton(910, 1416, "保存工具栏", [this] { events::trigger(dw_3, "ue_save"); });
    Button *importButton = makeButton(1354, 1416, "导入模板", [this] { events::trigger(dw_3, "ue_import"); });
    units::make<Label>({1797, 1436, 220, 60}, this, "模板号:");
    sle_1 = units::make<LineEdit>({2030, 1420, 320, 92}, this, "103001");

    dw_3 = makeList("d_menu_toolbar");
    functionsMayGo = [this] { return offerToSave(*dw_2); };
    link(*dw_2, "funcid", *dw_3, [this] { return offerToSave(*dw_3); });
    // The methods shown belong to a function of the module shown: a click on another module asks about
    // their edits too, and leaves no other module's methods under its functions.
    dw_1->onClicked.replace([this, showFunctions = dw_1->onClicked.handler()](const Hit &hit) {
        const bool otherModule = hit.row >= 1 && !dw_1->isHighlighted(hit.row);
        if (otherModule && dw_3->holdsEdits() && !offerToSave(*dw_3))
            return;
        showFunctions(hit);
        if (otherModule && dw_1->isHighlighted(hit.row))
            dw_3->retrieve({Value()});
    });
    // The methods come before the buttons under them, and the template's id last.
    setTabSequence({dw_1, dw_2, addFunctionButton, deleteFunctionButton, dw_3, saveButton, addMethodButton,
                    deleteMethodButton, saveMethodsButton, importButton, sle_1});
    addListEvents();
}

void w_menu_manager::addListEvents()
{
    events::add(dw_2, "ue_add", [this] { addFunction(); });
    events::add(dw_2, "ue_del", [this] { deleteFunction(); });
    events::add(dw_2, "ue_update", [this] { saveFunctions({dw_2}); });

    events::add(dw_3, "ue_add", [this] { addMethod(); });
    events::add(dw_3, "ue_del", [this] { deleteMethod(); });
    events::add(dw_3, "ue_save", [this] { saveMethods(); });
    events::add(dw_3, "ue_import", [this] { importMethods(); });
}

void w_menu_manager::opened()
{
    if (context().gs_roleid != "0000") {
        dialogs::message("提示", "您没有打开该窗口的权限");
        close();
    } else if (!yieldToOpenInstance()) {
        CatalogueWindow::opened();
    }
}

bool w_menu_manager::yieldToOpenInstance()
{
    for (Window *other : windows::all()) {
        if (other != this && qobject_cast<w_menu_manager *>(other)) {
            close();
            other->raise();
            other->activateWindow();
            return true;
        }
    }
    return false;
}

void w_menu_manager::resized(int width, int height)
{
    units::place(dw_2, margin, 524, width - 2 * margin, 840);
    units::place(dw_3, margin, methodsTop, width - 2 * margin, height - methodsTop - margin);
}

// Document kinds and function ids share their numbers, a function's layout and print settings being kept
// under its id: the next kind is above both.
std::optional<qint64> w_menu_manager::wf_getmaxid()
{
    return sqlca()
        .selectRow("select greatest((select coalesce(max(bill_xh), 0) from bill_info), (select "
                   "coalesce(max(bill_xh), 0) from columnset_tbl), (select coalesce(max(funcid), 0) from "
                   "pub_t_func)) + 1")[0]
        .maybeInteger();
}

// Its id as the database has it, which is what its methods carry until a new one is saved.
Value w_menu_manager::selectedFunction()
{
    dw_2->acceptText();
    const int row = dw_2->nextHighlighted();
    const Value stored = dw_2->originalItem(row, "funcid");
    return stored.isNull() ? dw_2->item(row, "funcid") : stored;
}

// The methods shown follow their function to its new id, also where that is found out to be stored only
// later.
bool w_menu_manager::keyPressed(const KeyPress &key)
{
    if (key.key != Qt::Key_Escape || key.modifiers != Qt::NoModifier)
        return false;
    close();
    return true;
}

// The lists say so as they do in the sheets; a save that does not go through keeps the window as it is.
bool w_menu_manager::offerToSave(DataView &list)
{
    switch (dialogs::askToSave("提示", "数据修改过,保存吗?")) {
    case dialogs::SaveChoice::Save:
        return &list == dw_3 ? saveMethods() : saveFunctions({dw_1, dw_2});
    case dialogs::SaveChoice::Drop:
        return true;
    case dialogs::SaveChoice::Keep:
        break;
    }
    return false;
}

bool w_menu_manager::closeQuery()
{
    const bool functions = dw_1->holdsEdits() || dw_2->holdsEdits();
    const bool methods = dw_3->holdsEdits();
    if (!functions && !methods)
        return true;
    switch (dialogs::askToSave("提示", "数据修改过,保存吗?")) {
    case dialogs::SaveChoice::Save:
        return (!functions || saveFunctions({dw_1, dw_2})) && (!methods || saveMethods());
    case dialogs::SaveChoice::Drop:
        return true;
    case dialogs::SaveChoice::Keep:
        break;
    }
    return false;
}

bool w_menu_manager::saveFunctions(std::initializer_list<DataView *> lists)
{
    const Value selectedBefore = selectedFunction();
    const Value selected = dw_2->item(dw_2->nextHighlighted(), "funcid");
    const auto followSelected = [this, selected, selectedBefore] {
        if (selected != selectedBefore)
            dw_3->retrieve({selected});
    };
    const bool saved = told(writeFunctions(lists, [&] {
        unanswered_commit::onceFoundStored(sqlca(), *this, followSelected);
        return true;
    }));
    if (saved)
        followSelected();
    return saved;
}

// Every road that writes the function list writes what follows from its rows: the grants of the added
// functions, their print settings, and all that hangs on a deleted or renumbered one. An id that the
// program or a query condition opens a function by is neither given up nor taken.
CommitOutcome w_menu_manager::writeFunctions(std::initializer_list<DataView *> lists,
                                             const std::function<bool()> &first)
{
    QList<qint64> added;
    QList<qint64> deleted;
    QList<std::pair<qint64, qint64>> renumbered;
    QList<qint64> renamed;
    if (std::ranges::find(lists, dw_2) != lists.end()) {
        if (!dw_2->acceptText())
            return CommitOutcome(CommitOutcome::Kind::NotStored);
        for (int row = dw_2->nextChangedRow(0); row > 0; row = dw_2->nextChangedRow(row)) {
            if (isNew(dw_2->rowState(row)) && !dw_2->item(row, "funcid").isNull())
                added << dw_2->integer(row, "funcid");
            else if (dw_2->rowState(row) == RowState::Changed && dw_2->isItemChanged(row, "funcid"))
                renumbered.append(
                    {dw_2->originalItem(row, "funcid").toInteger(), dw_2->integer(row, "funcid")});
            if (dw_2->rowState(row) == RowState::Changed && dw_2->isItemChanged(row, "funcname"))
                renamed << dw_2->originalItem(row, "funcid").toInteger();
        }
        for (int row = 1; row <= dw_2->rowCount(Buffer::Deleted); ++row) {
            if (!isNew(dw_2->rowState(row, Buffer::Deleted)))
                deleted << dw_2->originalItem(row, "funcid", Buffer::Deleted).toInteger();
        }
    }
    const auto idsStayFree = [&] {
        const auto mayChange = [this](qint64 id, const char *change) {
            const std::optional<QStringList> places = catalogue::placesOpening(id);
            return places && (places->isEmpty() || refuse(refusalOfId(id, change, *places)));
        };
        return std::ranges::all_of(deleted, [&](qint64 id) { return mayChange(id, "删除"); }) &&
               std::ranges::all_of(renumbered,
                                   [&](const auto &ids) {
                                       return mayChange(ids.first, "改动") && mayChange(ids.second, "改动");
                                   }) &&
               std::ranges::all_of(added, [&](qint64 id) { return mayChange(id, "新增"); }) &&
               std::ranges::all_of(renamed, [&](qint64 id) {
                   const QStringList places = fixed_functions::placesByName(id);
                   return places.isEmpty() ||
                          refuse(
                              QString("功能 %1 不能改名：%2用到它的名称。").arg(id).arg(places.join("、")));
               });
    };
    const auto followFunctions = [&] {
        return first() &&
               std::ranges::all_of(deleted, [](qint64 id) { return catalogue::dropDependents(id); }) &&
               std::ranges::all_of(
                   inOrderOfWriting(renumbered),
                   [](const auto &ids) { return catalogue::moveDependents(ids.first, ids.second); }) &&
               catalogue::startAddedFunctions(added);
    };
    return saveTogether(lists, followFunctions, idsStayFree);
}

QString w_menu_manager::refusalOfId(qint64 funcid, const QString &change, const QStringList &places)
{
    return QString("功能号 %1 不能%2：%3用到这个号。")
        .arg(QString::number(funcid), change, places.join("、"));
}

// A kind number that cannot be read adds no row.
void w_menu_manager::addFunction()
{
    const int module = dw_1->nextHighlighted();
    if (module == 0) {
        dw_2->insertRow();
        return;
    }
    const std::optional<qint64> kind = wf_getmaxid();
    if (!kind) {
        if (server_action::toBeTold(sqlca().error()))
            dialogs::message("提示", "无法取得单据类型号：" + sqlca().error().text);
        return;
    }
    const int row = dw_2->insertRow();
    dw_2->setItem(row, "upid", dw_1->item(module, "moduleid"));
    dw_2->setItem(row, "runpara", QString::number(*kind));
    dw_2->scrollToRow(row);
}

void w_menu_manager::deleteFunction()
{
    const int row = dw_2->currentRow();
    if (row == 0)
        return;
    dw_2->acceptText();
    const Value funcid = dw_2->originalItem(row, "funcid");
    std::optional<QString> dependents = QString();
    if (!funcid.isNull() && !(dependents = whatGoesWith(funcid.toInteger(), {})))
        return;
    if (!confirmDeletion(QString("功能“%1”").arg(dw_2->text(row, "funcname")), *dependents,
                         funcid.isNull() ? nullptr : dw_2))
        return;
    const bool wasSelected = dw_2->isHighlighted(row);
    const auto dropMethods = [this, funcid, wasSelected] {
        if (wasSelected || dw_3->item(1, "funcid") == funcid)
            dw_3->clear();
    };
    const quint64 id = dw_2->rowId(row);
    dw_2->deleteRow(row);
    // A row that was never saved has nothing in the database.
    if (funcid.isNull()) {
        dropMethods();
        return;
    }
    sqlca().describeWrite("删除");
    const auto asAsked = [&] {
        unanswered_commit::onceFoundStored(sqlca(), *this, dropMethods);
        return stillGoesWith(funcid.toInteger(), {}, *dependents);
    };
    if (told(writeFunctions({dw_2}, asAsked), "删除失败")) {
        dropMethods();
        return;
    }
    // A function that is not deleted has come back by itself.
    dw_2->scrollToRow(dw_2->rowOfId(id));
    if (wasSelected)
        dw_2->highlightOnly(dw_2->currentRow());
}

// What goes with a function (no letter) or one of its methods: the function's methods, and the roles that
// hold it. Nothing when it cannot be read.
std::optional<QString> w_menu_manager::readWhatGoesWith(qint64 funcid, const QString &letter)
{
    const QString holders = "select group_concat(usergh order by usergh separator '、') from ";
    const QString buttonGrants =
        "select group_concat(usergh, '（', n, ' 个）' order by usergh separator '、') from (select usergh, "
        "count(*) n from pub_t_userfuncmeth where funcid = ? group by usergh) granted";
    const SingleRow found =
        letter.isEmpty()
            ? sqlca().selectRow("select (select count(*) from pub_t_funcmeth where funcid = ?), (" + holders +
                                    "pub_t_userfunc where funcid = ?), (" + buttonGrants + ")",
                                {funcid, funcid, funcid})
            : sqlca().selectRow("select 0, (" + holders +
                                    "pub_t_userfuncmeth where funcid = ? and methid = ?), null",
                                {funcid, letter});
    if (!found.ok())
        return std::nullopt;
    const qint64 methods = found[0].toInteger();
    return (methods > 0 ? QString("它的 %1 个工具栏按钮一并删除。\n").arg(methods) : QString()) +
           (found[2].isNull() ? QString() : "它的按钮授权一并删除：" + found[2].toText() + "。\n") +
           (found[1].isNull() ? QString("没有角色持有它。") : "持有它的角色：" + found[1].toText() + "。");
}

// As read for the question; nothing when it cannot be read, or when the function may not be deleted, either
// of which has been told.
std::optional<QString> w_menu_manager::whatGoesWith(qint64 funcid, const QString &letter)
{
    const std::optional<QStringList> places =
        letter.isEmpty() ? catalogue::placesOpening(funcid) : std::optional<QStringList>(QStringList());
    const std::optional<QString> dependents = places ? readWhatGoesWith(funcid, letter) : std::nullopt;
    if (!dependents) {
        if (server_action::toBeTold(sqlca().error()))
            dialogs::message("提示", "无法读取要删除的内容：\n" + sqlca().error().text);
        return std::nullopt;
    }
    if (!places->isEmpty()) {
        dialogs::message("提示", refusalOfId(funcid, "删除", *places));
        return std::nullopt;
    }
    return dependents;
}

// Within the deletion's transaction: what goes with it is still what the question named.
bool w_menu_manager::stillGoesWith(qint64 funcid, const QString &letter, const QString &asked)
{
    const std::optional<QString> now = readWhatGoesWith(funcid, letter);
    return now && (*now == asked || refuse("要删除的内容已被其他用户改动，没有删除：\n" + *now));
}

// A deletion that is written takes the other edits of `written` along, and says so.
bool w_menu_manager::confirmDeletion(const QString &what, const QString &dependents, const DataView *written)
{
    QString text = "删除" + what + "？";
    if (!dependents.isEmpty())
        text += "\n" + dependents;
    if (written && written->holdsEdits())
        text += "\n其他未保存的修改一并保存。";
    return dialogs::message("提示", text, dialogs::Icon::Question, dialogs::Buttons::OkCancel, 2) ==
           dialogs::Answer::Ok;
}

void w_menu_manager::addMethod()
{
    const Value function = selectedFunction();
    dw_3->setItem(dw_3->insertRow(), "funcid", function);
}

void w_menu_manager::deleteMethod()
{
    const int row = dw_3->currentRow();
    if (row < 1)
        return;
    const qint64 funcid = dw_3->integer(row, "funcid");
    const Value letter = dw_3->originalItem(row, "methid");
    const bool stored = !isNew(dw_3->rowState(row));
    dw_3->acceptText();
    std::optional<QString> dependents = QString();
    if (stored && !(dependents = whatGoesWith(funcid, letter.toText())))
        return;
    if (!confirmDeletion(QString("工具栏按钮“%1”").arg(dw_3->text(row, "methname")), *dependents,
                         stored ? dw_3 : nullptr) ||
        !dw_3->deleteRow(row))
        return;
    if (!stored)
        return;
    sqlca().describeWrite("删除");
    told(writeMethods({funcid}, [&] { return stillGoesWith(funcid, letter.toText(), *dependents); }),
         "删除失败");
}

bool w_menu_manager::saveMethods()
{
    dw_3->acceptText();
    const int row = dw_3->currentRow();
    if (row < 1 || !told(writeMethods({dw_3->integer(row, "funcid")})))
        return false;
    dialogs::message("", "成功");
    return true;
}

// Every road that writes the method list writes onto functions that stand, and onto the methods shown as
// they were read; it grants what it adds, moves the grants of a new letter and takes those of what is gone
// from `functions`.
CommitOutcome w_menu_manager::writeMethods(QList<qint64> functions, const std::function<bool()> &asAsked)
{
    QList<catalogue::MethodChange> changes;
    for (int row = 1; row <= dw_3->rowCount(Buffer::Deleted); ++row) {
        if (!isNew(dw_3->rowState(row, Buffer::Deleted)))
            changes.append({dw_3->originalItem(row, "funcid", Buffer::Deleted).toInteger(),
                            dw_3->originalItem(row, "methid", Buffer::Deleted).toText(),
                            {}});
    }
    for (int changed = dw_3->nextChangedRow(0); changed > 0; changed = dw_3->nextChangedRow(changed)) {
        const qint64 funcid = dw_3->integer(changed, "funcid");
        const QString letter = dw_3->text(changed, "methid");
        if (isNew(dw_3->rowState(changed)))
            changes.append({funcid, {}, letter});
        else if (dw_3->isItemChanged(changed, "methid"))
            changes.append({funcid, dw_3->originalItem(changed, "methid").toText(), letter});
    }
    for (const catalogue::MethodChange &change : changes) {
        if (!functions.contains(change.funcid))
            functions << change.funcid;
    }
    const Value shown = dw_3->lastArguments().value(0);
    const auto functionsStand = [this, functions, shown, asAsked] {
        for (const qint64 funcid : functions) {
            const std::optional<bool> stands = catalogue::stands(funcid);
            if (!stands)
                return false;
            const int row = dw_2->findValue("funcid", funcid);
            if (!*stands && row > 0 && isNew(dw_2->rowState(row)))
                return refuse(
                    QString("功能 %1 还没有保存：请先按“保存”，再保存它的工具栏按钮。").arg(funcid));
            if (!*stands)
                return refuse(QString("功能 %1 已被其他用户删除，它的工具栏按钮没有保存。").arg(funcid));
            // Deleted and added again meanwhile, the id names another function than the one shown.
            if (row > 0 && !dw_2->holdsAsRead("funcid", funcid))
                return dw_2->lastError().code == DbError::rowChanged
                           ? refuse(QString("功能 %1 已被其他用户改动，它的工具栏按钮没有保存。").arg(funcid))
                           : false;
        }
        if (asAsked && !asAsked())
            return false;
        if (shown.isNull() || dw_3->holdsAsRead("funcid", shown))
            return true;
        return dw_3->lastError().code == DbError::rowChanged ? refuse(dw_3->lastError().text) : false;
    };
    return saveTogether(
        {dw_3}, [=] { return catalogue::grantMethodChanges(changes, functions); }, functionsStand);
}

// The template is named by its id, which must be that of a function with methods.
void w_menu_manager::importMethods()
{
    const QString typed = written::halfWidth(sle_1->text()).trimmed();
    bool isNumber =
        !typed.isEmpty() && std::ranges::all_of(typed, [](QChar c) { return c >= '0' && c <= '9'; });
    const qint64 templateId = isNumber ? typed.toLongLong(&isNumber) : 0;
    if (!isNumber || templateId > std::numeric_limits<qint32>::max()) {
        dialogs::message("提示", QString("模板号“%1”不是功能号。").arg(sle_1->text()));
        return;
    }
    RowStore dw_4("d_menu_toolbar", &sqlca());
    const int count = dw_4.retrieve({templateId}).countOrFailure();
    const SingleRow named =
        count == 0 ? sqlca().selectRow("select funcname from pub_t_func where funcid = ?", {templateId})
                   : SingleRow();
    if (count < 0 || (count == 0 && named.failed())) {
        const DbError &error = count < 0 ? dw_4.lastError() : sqlca().error();
        if (server_action::toBeTold(error))
            dialogs::message("提示", "无法读取模板的工具栏按钮：\n" + error.text);
        return;
    }
    if (count == 0) {
        dialogs::message("提示", named.ok()
                                     ? QString("模板 %1（%2）没有工具栏按钮。").arg(typed, named[0].toText())
                                     : QString("没有功能号为 %1 的功能。").arg(typed));
        return;
    }
    dw_4.copyRows(1, count, *dw_3, 1);
    if (const Value function = selectedFunction(); !function.isNull()) {
        for (int row = 1; row <= count; ++row)
            dw_3->setItem(row, "funcid", function);
    }
    dw_3->scrollToRow(1);
}

#include "moc_w_menu_manager.cpp"
