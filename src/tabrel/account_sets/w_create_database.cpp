/*
 * Offers two ways to build a set's database. createAccount checks the typed form, clears away
 * abandoned sets and hands the rest to one SetCreation. copyTables and createTriggers instead work
 * through lists that the constructor fills from set_templates, in row order and on sqlca's
 * connection; they commit after each row and go on after a failed one.
 */
#include "tabrel/account_sets/w_create_database.h"

#include "context/context.h"
#include "platform/report/fonts.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/data_view.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/unanswered_commit.h"
#include "tabrel/account_sets/f_generate_user.h"
#include "tabrel/account_sets/set_creation.h"
#include "tabrel/account_sets/set_templates.h"
#include "tabrel/install/installation.h"

#include <algorithm>

REGISTER_WINDOW(w_create_database);

namespace {

// Values go in by position, and the view counts columns from 1: values[0] lands in column 1,
// values[1] in column 2. The order inside each ValueList must therefore match the columns of the
// list's data object.
void fill(DataView &list, const QList<ValueList> &rows)
{
    for (const ValueList &values : rows) {
        const int row = list.insertRow();
        for (int column = 0; column < values.size(); ++column)
            list.setItem(row, column + 1, values[column]);
    }
}

// Wraps each name in a row of one value, so that fill can take a plain list: "a", "b" becomes
// {"a"}, {"b"}.
QList<ValueList> single(const QStringList &names)
{
    QList<ValueList> rows;
    for (const QString &name : names)
        rows << ValueList{name};
    return rows;
}

} // namespace

w_create_database::w_create_database() : Window(Kind::Modal)
{
    setWindowTitle("新建在线账号");
    setOuterSize(3931, 1624);

    dw_account = units::make<DataView>({60, 80, 1160, 470}, this, "d_new_account");
    dw_account->setBordered(false);
    dw_account->insertRow();
    dw_data = units::make<DataView>({2757, 656, 686, 400}, this, "d_importtbls_list");
    dw_tbl = units::make<DataView>({1294, 140, 686, 400}, this, "d_tables_list");
    dw_1 = units::make<DataView>({2368, 232, 1125, 400}, this, "d_trigger");
    fill(*dw_tbl, single(set_templates::tables()));
    fill(*dw_data, single(set_templates::copiedTables()));
    // If the routines cannot be read, the list stays empty and the window still opens.
    fill(*dw_1, set_templates::routineRows(sqlca(), installation::centralSchema.value())
                    .value_or(QList<ValueList>{}));

    const auto addButton = [this](const QRect &where, const QString &text, std::function<void()> clicked) {
        auto *button = units::make<Button>(where, this, text);
        button->setFont(fonts::standard(12));
        button->onClicked.replace(std::move(clicked));
    };
    addButton({219, 568, 457, 128}, "创建数据库", [this] { createAccount(); });
    addButton({960, 576, 457, 128}, "复制表", [this] { copyTables(); });
    addButton({1554, 588, 457, 128}, "创建触发器", [this] { createTriggers(); });
    addButton({448, 864, 457, 128}, "产生用户", [] { dialogs::message({}, f_generate_user()); });
}

void w_create_database::createAccount()
{
    if (!dw_account->acceptText())
        return;
    const std::optional<QString> name = SetCreation::takeName(*dw_account);
    if (!name)
        return;
    // Only the test for blank trims. A password of three spaces is refused, while " ab" is kept
    // with its space and must be repeated with it.
    const QString password = dw_account->item(1, "pwd_new").toText();
    if (password.trimmed().isEmpty()) {
        dialogs::message("提示", "请输入新账号的密码");
        return;
    }
    if (dw_account->item(1, "pwd_repeat").toText() != password) {
        dialogs::message("提示", "两次输入的密码不一致");
        return;
    }
    // The same object does the cleaning and the creation, and names() reads the account and
    // database from it afterwards.
    SetCreation creation;
    const SetCreation::Outcome cleaned = creation.removeAbandonedSets();
    // Shown before the cleaning's own failure is looked at, because sets removed up to that point
    // are gone even if a later one could not be.
    if (!creation.removedSets().isEmpty())
        dialogs::message("提示", "已删除以前没有建成的账套数据库：\n" + creation.removedSets().join('\n'));
    if (cleaned) {
        dialogs::message(cleaned->title, cleaned->text);
        return;
    }
    const auto names = [&] {
        return QString("\n在线账号：%1\n账套数据库：%2").arg(creation.account(), creation.database());
    };
    // Made, the account's password is no longer asked for: a later click makes a new account only for a
    // password typed anew, whether the creation was answered or found out later.
    const auto settle = [this](bool stored) {
        // When nothing was stored the form keeps its text, so the user can try again without
        // typing it anew.
        if (!stored)
            return;
        dw_account->clear();
        // clear() leaves no row, while createAccount and closeQuery both read row 1.
        dw_account->insertRow();
    };
    // An empty result means success. The form is not emptied here in either case; that is left to
    // settle.
    if (const auto failure = creation.runForNewAccount(*name, password, {*this, settle})) {
        // Found stored later, the account is the one named here.
        dialogs::message(failure->title, failure->text + (failure->notKnown ? names() : QString()));
        return;
    }
    dialogs::message("提示", "创建完成" + names());
}

// An account typed and not created is asked about; a created one has left the form empty.
bool w_create_database::closeQuery()
{
    // Text still in the editor counts as well as text already in the row. Nothing is trimmed, so a
    // single space is enough to bring up the question.
    const bool typed =
        dw_account->hasPendingText() ||
        std::ranges::any_of(QStringList{"zt_mc", "pwd_new", "pwd_repeat"},
                            [this](const QString &column) { return !dw_account->text(1, column).isEmpty(); });
    return !typed || dialogs::mayDropTyping("输入的账号还没有创建，关闭后不再保留。是否关闭?");
}

void w_create_database::copyTables()
{
    const QString central = installation::centralSchema.value();
    for (int row = 1; row <= dw_tbl->rowCount(); ++row) {
        const bool created = set_templates::createTable(sqlca(), central, dw_tbl->text(row, "tbl_name"));
        // The commit is tried only if the table was created. Since each table has its own commit,
        // a failure rolls back that row's work alone and the loop goes on with the next table.
        if (!created || !unanswered_commit::tell(sqlca().commit(), sqlca(), {}, {})) {
            sqlca().rollback();
            dialogs::message({}, "fail");
        } else {
            dialogs::message({}, "sucess");
        }
    }
}

void w_create_database::createTriggers()
{
    bool allRan = true;
    for (int row = 1; row <= dw_1->rowCount(); ++row) {
        // Of the three outcomes that a commit can have, only the first counts as done; the other
        // two are handled like a failed statement. If row 3 fails, its number is shown, row 4
        // still runs, and the closing success message is left out.
        if (sqlca().executeImmediate(dw_1->text(row, "syn")) &&
            sqlca().commit().match([] { return true; }, [] { return false; }, [] { return false; }))
            continue;
        sqlca().rollback();
        allRan = false;
        dialogs::message({}, QString("fail%1行").arg(row));
    }
    if (allRan)
        dialogs::message({}, "sucess");
}

#include "moc_w_create_database.cpp"
