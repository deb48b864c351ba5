#include "tabrel/messaging/w_post_phonemsg.h"

#include "context/context.h"
#include "context/main_frame.h"
#include "platform/core/written_number.h"
#include "platform/report/fonts.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/transfer/pub_w_process.h"
#include "quillon/util/help.h"
#include "tabrel/messaging/n_ir_msgbox.h"
#include "tabrel/messaging/sms_gateway.h"

#include <QRegularExpression>
#include <QScopeGuard>

REGISTER_WINDOW(w_post_phonemsg);

namespace {

constexpr ColorCode blue = colors::rgb(0, 0, 255);
constexpr qint64 addressBook = 206020;

// Back to "as stored", so that nothing the editors left counts as a change.
void resetUpdateFlags(RowStore &list)
{
    for (int row = list.rowCount(); row > 0; --row)
        list.setRowState(row, RowState::Unchanged);
}

// One a line, each whole; past the first few the rest are counted, so that no box has to cut a long list
// inside a number.
QString listed(const QStringList &numbers)
{
    constexpr qsizetype shownWhole = 10;
    if (numbers.size() <= shownWhole)
        return numbers.join('\n');
    return numbers.first(shownWhole).join('\n') + QString("\n……另外 %1 个").arg(numbers.size() - shownWhole);
}

// A mobile number as a clerk writes it: blanks and hyphens inside it are only grouping, and "+86" or "86" may
// stand before the 11 digits that begin with 1. Empty when the entry is no such number.
QString mobileNumber(const QString &entry)
{
    static const QRegularExpression grouping("[\\p{Zs}\\-\\x{2010}\\x{2011}]",
                                             QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression mobile("^(\\+?86)?1[0-9]{10}$");
    QString number = written::halfWidth(entry);
    number.remove(grouping);
    return mobile.match(number).hasMatch() ? number : QString();
}

// The entries as they go out: each once, in the order first given, known by its 11 digits whatever stands
// before them; blank entries left out, and what is no mobile number set apart as typed.
struct Numbers {
    QStringList sent;
    QStringList repeated;
    QStringList wrong;
};

Numbers numbersOf(const QStringList &entries)
{
    Numbers taken;
    QStringList seen;
    for (const QString &entry : entries) {
        const QString typed = entry.trimmed();
        if (typed.isEmpty())
            continue;
        const QString number = mobileNumber(typed);
        if (number.isEmpty()) {
            if (!taken.wrong.contains(typed))
                taken.wrong << typed;
            continue;
        }
        const QString digits = number.right(11);
        if (!seen.contains(digits)) {
            seen << digits;
            taken.sent << number;
        } else if (!taken.repeated.contains(number)) {
            taken.repeated << number;
        }
    }
    return taken;
}

// The entries as a clerk pastes them from a sheet or a list: a semicolon, a comma, 、, a tab or a line break
// parts two of them; a blank does not, for it groups the digits of one number.
QStringList numbersIn(const QString &typed)
{
    static const QRegularExpression separators("[;；,，、\\t\\n\\r\\v\\f\\x{85}\\x{2028}\\x{2029}]+");
    return typed.split(separators, Qt::SkipEmptyParts);
}

QString notPhoneNumbers(const QStringList &wrong)
{
    if (wrong.isEmpty())
        return {};
    return QString(
               "以下 %1 个不是手机号码（以 1 开头的 11 位数字，前面可以有 +86 或 86，中间可以有空格或 -），"
               "短信没有发出。请改正或删去后再发送：\n%2")
        .arg(wrong.size())
        .arg(listed(wrong));
}

// Why nothing is sent, or empty.
QString refused(const Numbers &numbers, const QString &text)
{
    if (const QString wrong = notPhoneNumbers(numbers.wrong); !wrong.isEmpty())
        return wrong;
    if (numbers.sent.isEmpty())
        return "没有输入接收号码，短信没有发出。";
    if (text.trimmed().isEmpty())
        return "没有输入发送内容，短信没有发出。";
    return {};
}

QString repeatsNote(const QStringList &repeated)
{
    if (repeated.isEmpty())
        return {};
    return QString("\n\n以下 %1 个号码输入了不止一次，每个只发一次：\n%2")
        .arg(repeated.size())
        .arg(listed(repeated));
}

QString failureText(const n_ir_msgbox &replies)
{
    const QStringList &failed = replies.failedNumbers(), &unknown = replies.unknownNumbers(),
                      &unsent = replies.unsentNumbers();
    QStringList parts;
    if (!failed.isEmpty())
        parts << QString("以下 %1 个发送失败：\n%2\n\n原因：%3")
                     .arg(failed.size())
                     .arg(listed(failed), replies.firstError());
    if (!unknown.isEmpty())
        parts << QString("以下 %1 个不知道是否发出（%2），请向短信平台核对后再决定是否重发：\n%3")
                     .arg(unknown.size())
                     .arg(replies.unknownReason(), listed(unknown));
    if (!unsent.isEmpty())
        parts << QString("以下 %1 个没有发送（%2）：\n%3")
                     .arg(unsent.size())
                     .arg(replies.unsentReason(), listed(unsent));
    return QString("共 %1 个号码，").arg(replies.requests() + unsent.size()) + parts.join("\n\n");
}

// One request per number, with the count on the progress window, and none sent twice. A gateway that
// answers with an error gets the next number all the same; one that does not answer at all, or the user's
// 取消, ends the sending after the number in hand.
void sendEach(const QStringList &numbers, sms::Request request, n_ir_msgbox &replies)
{
    const QString gateway = sms::gatewayAddress.value();
    const std::chrono::seconds patience(std::max(1, sms::replySeconds.value().toInt()));
    const auto closeProgress = qScopeGuard(&pub_w_process::end);
    pub_w_process::beginCancellable("发送短信", "已取消，发完当前号码后停止发送");
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        pub_w_process::advance(QString("第 %1 个号码，共 %2 个").arg(i + 1).arg(numbers.size()),
                               Decimal::fromUnits(qRound64(10000.0 * double(i) / double(numbers.size())), 4));
        request.mobile = numbers[i];
        http::Reply reply;
        pub_w_process::waitCancellable(
            [&] { reply = http::get(sms::requestUrl(gateway, request), patience, http::Input::Taken); });
        replies.internetdata(numbers[i], reply);
        const QStringList rest = numbers.mid(i + 1);
        if (rest.isEmpty())
            return;
        if (pub_w_process::cancelRequested()) {
            replies.notSent(rest, "发送已取消");
            return;
        }
        if (reply.timedOut) {
            replies.notSent(rest, "短信网关没有回答");
            return;
        }
    }
}

} // namespace

w_post_phonemsg::w_post_phonemsg() : Window(Kind::Modal)
{
    setWindowTitle("短信发送");
    setIcon("AppIcon!");
    setOuterSize(3269, 2444);
    makeControls();

    dw_browse->onClicked.extend([this](const Hit &hit) { dw_browse->highlightOnly(hit.row); });
    dw_browse->onDoubleClicked.extend([this](const Hit &hit) {
        if (hit.row > 0)
            mle_2->setText(dw_browse->text(hit.row, "mem"));
    });
    cb_9->onClicked.replace([this] { dw_browse->ue_rowdelete(); });
    cb_8->onClicked.replace([this] { addTemplate(); });
    cb_7->onClicked.replace([this] { editAccount(); });
    cb_6->onClicked.replace([this] { send(); });
    cb_4->onClicked.replace([this] { mle_2->setText({}); });
    cb_3->onClicked.replace([this] { mle_1->setText({}); });
    cb_2->onClicked.replace([this] { addFromAddressBook(); });
    cb_1->onClicked.replace([this] { close(); });
    shl_1->onClicked.replace([this] { openAddress(shl_1->url); });
}

void w_post_phonemsg::makeControls()
{
    using units::make;
    const QFont song = fonts::font("宋体", -10);
    const QFont arial = fonts::font("Arial", -12);

    dw_user = make<dw_keysearch>({256, 1648, 2994, 456}, this, "d_msg_user");
    dw_user->hide();
    dw_user->tag = "短信平台账号";
    shl_1 = make<Link>({1024, 2144, 457, 52}, this, "注册及充值", sms::registrationPage.value());
    dw_browse = make<dw_keysearch>({82, 1460, 2994, 548}, this, "d_msg_temp");
    dw_browse->setScrollBars(false, true);
    cb_9 = make<Button>({443, 2112, 366, 100}, this, "删除模板");
    cb_8 = make<Button>({69, 2112, 366, 100}, this, "增加模板");
    cb_7 = make<Button>({1536, 2112, 599, 100}, this, "短信平台账号及密码");
    cb_6 = make<Button>({2167, 2112, 457, 100}, this, "发送");
    cb_4 = make<Button>({2711, 1340, 347, 104}, this, "清空");
    st_2 = make<Label>({73, 1352, 2194, 60}, this, "注：超过70个字符，将按多条发出。");
    cb_3 = make<Button>({2711, 640, 347, 104}, this, "清空");
    cb_2 = make<Button>({2322, 644, 347, 104}, this, "通讯录");
    st_1 = make<Label>({101, 660, 2194, 60}, this,
                       "注：多个手机时，请用分号；隔开，例如：139****0656；188****5351");
    mle_2 = make<TextBox>({82, 944, 2994, 384}, this);
    mle_1 = make<TextBox>({91, 168, 2994, 452}, this);
    cb_1 = make<Button>({2665, 2112, 457, 100}, this, "关闭");
    gb_1 = make<GroupBox>({46, 76, 3099, 704}, this, "接收号码：");
    gb_2 = make<GroupBox>({46, 816, 3141, 1224}, this, "发送内容：");

    for (QWidget *control : QList<QWidget *>{cb_9, cb_8, cb_7, cb_6, cb_4, st_2, cb_3, cb_2, st_1, cb_1})
        control->setFont(song);
    for (GroupBox *box : {gb_1, gb_2})
        box->setFont(fonts::font("宋体", -11));
    for (TextBox *box : {mle_1, mle_2})
        box->setFont(arial);
    shl_1->setFont(fonts::font("宋体", -10, 400, false, true));
    // The note has room for one line; the whole rule is a pointer's rest away.
    const QString numbersRule =
        "多个号码之间可用分号、逗号、顿号、制表符或换行隔开；一个号码中的空格和“-”"
        "只是分组，不会发出（139 0000 0656 即 13900000656）。每个号码须是以 1 开头的 11 "
        "位数字，前面可以有 +86 或 86。";
    st_1->setToolTip(numbersRule);
    mle_1->setToolTip(numbersRule);
    st_1->setTextColor(blue);
    st_2->setTextColor(blue);
    setTabSequence({cb_1, mle_1, cb_2, cb_6, cb_7, mle_2, cb_4, cb_3, cb_8, cb_9, dw_browse});
}

void w_post_phonemsg::opened()
{
    dw_browse->setTransaction(&sqlca());
    dw_browse->retrieve();
    dw_browse->modifyDefinition().readOnly = true;
    dw_user->setTransaction(&sqlca());
    dw_user->retrieve();
    mle_1->setFocus();
}

void w_post_phonemsg::addTemplate()
{
    dw_browse->scrollToRow(dw_browse->insertRow());
    windows::open("w_msg_temp_edit", Parcel::of(dw_browse), this);
    resetUpdateFlags(*dw_browse);
}

void w_post_phonemsg::editAccount()
{
    if (dw_user->currentRow() < 1)
        dw_user->scrollToRow(dw_user->insertRow());
    windows::open("w_msg_user_edit", Parcel::of(dw_user), this);
    resetUpdateFlags(*dw_user);
}

void w_post_phonemsg::send()
{
    const QStringList numbers = numbersIn(mle_1->text());
    const Numbers taken = numbersOf(numbers);
    if (const QString refusal = refused(taken, mle_2->text()); !refusal.isEmpty()) {
        dialogs::message("提示", refusal);
        (taken.sent.isEmpty() || !taken.wrong.isEmpty() ? mle_1 : mle_2)->setFocus();
        return;
    }
    if (!dialogs::confirm("提示", "短信模板需要先提交短信平台审核通过后才能发送出去，是否继续?"))
        return;
    const Typed sending = typed();
    if (wf_send_msg(numbers, sending.text))
        m_handedOver = sending;
}

w_post_phonemsg::Typed w_post_phonemsg::typed() const
{
    return {mle_1->text(), mle_2->text()};
}

// Numbers and a text typed and not sent are asked about on every way out; what was sent, or nothing typed,
// closes at once.
bool w_post_phonemsg::closeQuery()
{
    const Typed now = typed();
    if (now == m_handedOver || (now.numbers.trimmed().isEmpty() && now.text.trimmed().isEmpty()))
        return true;
    return dialogs::mayDropTyping("输入的号码和内容还没有发出，关闭后不再保留。是否关闭?");
}

bool w_post_phonemsg::wf_send_msg(const QStringList &as_phones, const QString &as_msg)
{
    if (dw_user->rowCount() < 1) {
        dialogs::message("提示", "请先注册账号，再填写账号和密码");
        return false;
    }
    const QString gateway = sms::gatewayAddress.value();
    if (sms::requestUrl(gateway, {}).isEmpty()) {
        dialogs::message("提示",
                         "没有设置短信网关的地址（设置文件 tabrel.conf 中 [sms] 的 gateway），短信没有发出。",
                         dialogs::Icon::Warning);
        return false;
    }
    if (sms::isPasswordLost(dw_user->integer(1, "id"))) {
        dialogs::message(
            "提示", "短信平台密码无法读取（设置文件中的密钥已更换），请在“短信平台账号及密码”中重新输入。",
            dialogs::Icon::Warning);
        return false;
    }
    sms::Request request{.account = dw_user->text(1, "acc_name").trimmed(),
                         .password = dw_user->text(1, "pwd").trimmed(),
                         .content = as_msg};
    const Numbers numbers = numbersOf(as_phones);
    if (const QString refusal = refused(numbers, as_msg); !refusal.isEmpty()) {
        dialogs::message("提示", refusal);
        return false;
    }
    n_ir_msgbox replies;
    sendEach(numbers.sent, request, replies);
    if (!replies.failedNumbers().isEmpty()) {
        dialogs::message("发送失败", failureText(replies) + repeatsNote(numbers.repeated),
                         dialogs::Icon::Stop);
        return false;
    }
    if (!replies.unknownNumbers().isEmpty() || !replies.unsentNumbers().isEmpty()) {
        dialogs::message("提示", failureText(replies) + repeatsNote(numbers.repeated),
                         dialogs::Icon::Warning);
        return false;
    }
    dialogs::message("提示", QString("短信已提交短信平台，共 %1 个号码。").arg(replies.requests()) +
                                 repeatsNote(numbers.repeated));
    return true;
}

void w_post_phonemsg::addFromAddressBook()
{
    RowStore chosen("d_kh_phone", &sqlca());
    MainFrame *frame = context().mainFrame;
    if (frame && frame->of_select_tools(addressBook) == 1)
        windows::open("w_kh_phone", Parcel::of<RowStore *>(&chosen), this);
    if (chosen.rowCount() == 0)
        return;
    QStringList numbers;
    for (int row = 1; row <= chosen.rowCount(); ++row)
        numbers << chosen.text(row, "tel1");
    const QString typed = mle_1->text();
    mle_1->setText((typed.isEmpty() ? QString() : typed + ';') + numbers.join(';'));
}

#include "moc_w_post_phonemsg.cpp"
