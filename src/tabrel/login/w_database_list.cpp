#include "tabrel/login/w_database_list.h"

#include "context/context.h"
#include "platform/db/server_action.h"
#include "platform/report/fonts.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/data_view.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/unanswered_commit.h"
#include "tabrel/account_sets/set_templates.h"
#include "tabrel/install/installation.h"
#include "tabrel/login/damage_check.h"
#include "tabrel/login/login_look.h"
#include "tabrel/startup/boot_settings.h"
#include "tabrel/startup/f_regedit_odbc.h"

REGISTER_WINDOW(w_database_list);

bool w_database_list::printTemplatesAsked()
{
    return boot::read("addreport", "0") == "1";
}

void w_database_list::addPrintTemplatesIfAsked()
{
    if (!printTemplatesAsked())
        return;
    const auto failed = [] {
        sqlca().rollback();
        dialogs::message("", "insert report error");
    };
    if (!set_templates::copyNewPrintTemplates(sqlca(), installation::centralSchema.value()))
        return failed();
    // Copied again, the templates are not copied twice, so a commit not known waits for the next start.
    sqlca().commit().match([] { boot::write("addreport", "0"); }, failed,
                           [] { unanswered_commit::tellNotKnown(sqlca()); });
}

namespace {

// A set whose database has gone, as by a restore that left it out, can be had back only by the administrator.
QString missingDatabaseText(const QString &title, const QString &database)
{
    return "账套“" + title + "”的数据库 " + database + " 不存在，无法进入。\n" +
           "请系统管理员从备份恢复这个数据库；如果不再使用这个账套，请系统管理员把它从账套列表中删除。";
}

} // namespace

w_database_list::w_database_list() : Window(Kind::Modal)
{
    setWindowTitle("账套选择");
    units::resize(this, 2546, 1420);
    makeAccountLine();
    makeList();
    makeButtons();
}

void w_database_list::makeAccountLine()
{
    const QRect line = login_look::subtitleBox;
    constexpr int captionWidth = 290;
    auto *st_1 = units::make<Label>({line.topLeft(), QSize(captionWidth, line.height())}, this, "当前账号:");
    st_acc = units::make<Label>(line.translated(captionWidth, 0), this);
    st_1->setFont(fonts::standard(10));
    st_acc->setFont(fonts::standard(10, true));
    st_1->setTextColor(colors::fromColor(look::accentLight));
    st_acc->setTextColor(colors::white);
}

void w_database_list::makeList()
{
    dw_db = units::make<DataView>({91, 464, 2364, 684}, this, "d_database_list");
    dw_db->setScrollBars(false, true);
    dw_db->setTransaction(&sqlca());
    dw_db->onClicked.replace([this](const Hit &hit) {
        if (readAgainIfUnread() && hit.row > 0 && hit.row <= dw_db->rowCount())
            dw_db->highlightOnly(hit.row);
    });
    dw_db->onDoubleClicked.replace([this](const Hit &) { enterChosenSet(); });
    dw_db->onKey.replace([this](const KeyPress &press) { return moveHighlight(press); });
}

void w_database_list::makeButtons()
{
    using Role = LoginButton::Role;
    auto *cb_2 =
        units::make<LoginButton>({1952, 1212, 503, 140}, this, Role::LeadsOn, "下一步", "icon:go-next");
    auto *cb_1 =
        units::make<LoginButton>({91, 1212, 503, 140}, this, Role::Other, "创建账套", "icon:list-add");
    auto *cb_3 = units::make<LoginButton>({640, 1212, 620, 140}, this, Role::Other, "修改账号密码",
                                          "icon:dialog-password");
    cb_2->onClicked.replace([this] { enterChosenSet(); });
    cb_1->onClicked.replace([this] { createSet(); });
    // Back in the list, so that Enter goes on with the highlighted set and does not open the dialog again.
    cb_3->onClicked.replace([this] {
        windows::open("w_pwdmodify_acc", context().gs_account, this);
        dw_db->setFocus();
    });
    setDefaultButton(cb_2);
}

void w_database_list::opened()
{
    st_acc->setText(context().gs_account);
    readTheList();
}

// A single set is highlighted, so that 下一步 goes on with it at once.
bool w_database_list::readTheList()
{
    const Retrieved read = dw_db->retrieve({context().gs_account});
    if (read.count() == 1)
        dw_db->highlightOnly(1);
    return !read.failed();
}

// A list that the server failed to give is no list of sets: whatever the user does next reads it again,
// since the server may answer by then, and a connection that the failure left elsewhere goes back first.
bool w_database_list::readAgainIfUnread()
{
    if (!dw_db->isUnread())
        return true;
    if (sqlca().database() != installation::centralSchema.value())
        connectToCentralSchema();
    return readTheList();
}

bool w_database_list::moveHighlight(const KeyPress &press)
{
    if (press.key != Qt::Key_Up && press.key != Qt::Key_Down)
        return false;
    if (!readAgainIfUnread() || dw_db->rowCount() == 0)
        return false;
    const int step = press.key == Qt::Key_Up ? -1 : 1;
    const int row = std::clamp(dw_db->nextHighlighted() + step, 1, dw_db->rowCount());
    dw_db->scrollToRow(row);
    dw_db->highlightOnly(row);
    return true;
}

void w_database_list::enterChosenSet()
{
    if (!readAgainIfUnread())
        return;
    const int row = dw_db->nextHighlighted();
    if (row == 0) {
        dialogs::message("提示", "请选择一个账套");
        return;
    }
    const QString database = dw_db->text(row, "database_name");
    if (!connectToDatabase(database)) {
        // Going back to the list's schema may fail for the same cause, which is told once, here.
        const DbError cause = sqlca().error();
        const bool missing = cause.code == DbError::unknownDatabase;
        std::ignore = server_action::toBeTold(cause);
        connectToCentralSchema();
        dialogs::message("提示", missing ? missingDatabaseText(dw_db->text(row, "zt_mc"), database)
                                         : "连接数据库失败\n" + cause.text);
        return;
    }
    // Nothing is written into a set that a crash may have damaged before it has been checked.
    if (!damage_check::admit(dw_db->text(row, "zt_mc"))) {
        connectToCentralSchema();
        return;
    }
    context().gs_zt_mc = dw_db->text(row, "zt_mc");
    closeWith("Y");
}

void w_database_list::createSet()
{
    // The new set is made from the central schema's templates.
    if (!damage_check::admitCentral())
        return;
    const bool created = windows::open("w_zt_edit", context().gs_account, this).result.value() == Value(1);
    connectToCentralSchema();
    // Once the server has failed the list, even a creation that did not finish leaves it to be read.
    if (created || dw_db->isUnread())
        dw_db->retrieve({context().gs_account});
    dw_db->setFocus();
}

void w_database_list::paintEvent(QPaintEvent *)
{
    login_look::paintBackground(*this);
}

#include "moc_w_database_list.cpp"
