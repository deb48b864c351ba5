#include "platform/ui/controls.h"
#include "platform/ui/controls/label.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/transfer/pub_w_process.h"
#include "support/printers.h"
#include "support/shop_test.h"
#include "support/side_program.h"
#include "support/test_frame.h"
#include "support/views.h"
#include "tabrel/messaging/sms_editor.h"
#include "tabrel/messaging/sms_gateway.h"
#include "tabrel/messaging/w_kh_phone.h"
#include "tabrel/messaging/w_post_phonemsg.h"

#include <QApplication>
#include <QClipboard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

using namespace widgets;
using dialogs::Answer;

namespace {

// Answers every GET on loopback with 200, or with 500 for the numbers in `refused`, or never for those in
// `silent`, or only at answerHeld() for those in `held`, or by closing the line for those in `closed`, and
// notes what was asked.
class FakeGateway
{
public:
    FakeGateway()
    {
        if (!m_server.listen(QHostAddress::LocalHost))
            throw std::runtime_error("no port for the fake gateway");
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(*socket); });
        });
    }

    QString address() const { return QString("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    QStringList mobiles() const
    {
        QStringList numbers;
        for (const QByteArray &target : targets)
            numbers << query(target).queryItemValue("mobile", QUrl::FullyDecoded);
        return numbers;
    }
    static QUrlQuery query(const QByteArray &target)
    {
        return QUrlQuery(QString::fromLatin1(target.mid(target.indexOf('?') + 1)));
    }

    QList<QByteArray> targets; // "/webservice/sms.php?..." as sent
    QStringList refused;
    QStringList silent;
    QStringList held;
    QStringList closed;                 // the line is closed once the request has come, without an answer
    std::chrono::milliseconds pause{0}; // before each answer
    std::function<void(const QString &mobile)> onRequest;
    QByteArray accepted = "Content-Length: 1\r\n\r\n0"; // after the status line of a 200

    void answerHeld()
    {
        for (const QPointer<QTcpSocket> &socket : std::exchange(m_held, {})) {
            if (socket)
                answer(*socket, false, accepted);
        }
    }

private:
    void serve(QTcpSocket &socket)
    {
        QByteArray &request = m_pending[&socket];
        request += socket.readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QByteArray target = request.split(' ').value(1);
        targets << target;
        const QString mobile = query(target).queryItemValue("mobile", QUrl::FullyDecoded);
        if (onRequest)
            onRequest(mobile);
        m_pending.remove(&socket);
        if (silent.contains(mobile))
            return;
        if (closed.contains(mobile)) {
            socket.disconnectFromHost();
            return;
        }
        if (held.contains(mobile)) {
            m_held << &socket;
            return;
        }
        const bool refuse = refused.contains(mobile);
        if (pause.count() > 0)
            QTimer::singleShot(pause, &socket,
                               [socket = &socket, refuse, this] { answer(*socket, refuse, accepted); });
        else
            answer(socket, refuse, accepted);
    }

    static void answer(QTcpSocket &socket, bool refuse, const QByteArray &accepted)
    {
        socket.write(refuse ? "HTTP/1.1 500 Refused\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
                            : "HTTP/1.1 200 OK\r\nConnection: close\r\n" + accepted);
        socket.disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_pending;
    QList<QPointer<QTcpSocket>> m_held;
};

class Sms : public ShopTest
{
protected:
    Sms()
    {
        run("delete from msg_tbl");
        run("delete from msg_user_tbl");
        if (!sms::gatewayAddress.set(gateway.address()) || !sms::passwordKey.set("短信@密钥") ||
            !sms::replySeconds.set("1"))
            throw std::runtime_error("cannot write the settings");
    }

    // Not modal, so that a test reads from top to bottom.
    w_post_phonemsg *open()
    {
        auto made = std::make_unique<w_post_phonemsg>();
        made->setKind(Window::Kind::Main);
        return window = widgets::open(std::move(made));
    }
    void typeInto(QWidget *field, const QString &text)
    {
        focus(field);
        type(text);
    }
    void send(const QString &numbers, const QString &text)
    {
        click(window->cb_3);
        click(window->cb_4);
        typeInto(window->mle_1, numbers);
        typeInto(window->mle_2, text);
        dialogs.answer(Answer::Yes);
        click(window->cb_6);
    }
    void addAccount(const QString &account = "acc", const QString &password = "pw")
    {
        run("insert into msg_user_tbl (acc_name, pwd) values (?, ?)", {account, password});
    }

    FakeGateway gateway;
    TestFrame *frame = TestFrame::open();
    w_post_phonemsg *window = nullptr;
};

TEST_F(Sms, SendsOneRequestPerNumberInTypedOrderWithEachValueEncoded)
{
    addAccount(" acc ", " p&w ");
    open();
    screenshot(window, "sms_window");
    send("13800000000;13900000000；13700000000", "A&B=C+中");
    ASSERT_EQ(gateway.targets.size(), 3);
    EXPECT_EQ(
        gateway.targets[0],
        "/webservice/"
        "sms.php?method=Submit&account=acc&password=p%26w&mobile=13800000000&content=A%26B%3DC%2B%E4%B8%AD");
    EXPECT_EQ(gateway.mobiles(), (QStringList{"13800000000", "13900000000", "13700000000"}));
    EXPECT_EQ(dialogs.lastText(), "短信已提交短信平台，共 3 个号码。");
}

TEST_F(Sms, AFailedNumberIsReportedAlsoWhenTheLastOneGoesThrough)
{
    addAccount();
    gateway.refused = {"13800000000"};
    open();
    send("13800000000;13900000000", "hello");
    EXPECT_EQ(gateway.mobiles(), (QStringList{"13800000000", "13900000000"}));
    ASSERT_FALSE(dialogs.messages.isEmpty());
    EXPECT_EQ(dialogs.messages.last().title, "发送失败");
    EXPECT_EQ(dialogs.lastText(), "共 2 个号码，以下 1 个发送失败：\n13800000000\n\n原因：服务器回答 500");
}

TEST_F(Sms, AGatewayThatDoesNotAnswerIsNotAskedAgainInTheSameSending)
{
    addAccount();
    gateway.silent = {"13900000000"};
    gateway.refused = {"13800000000"};
    open();
    send("13800000000;13900000000;13700000000;13600000000", "hello");
    EXPECT_EQ(gateway.mobiles(), (QStringList{"13800000000", "13900000000"}));
    EXPECT_EQ(dialogs.messages.last().title, "发送失败");
    EXPECT_EQ(
        dialogs.lastText(),
        "共 4 个号码，以下 1 个发送失败：\n13800000000\n\n原因：服务器回答 500\n\n"
        "以下 1 个不知道是否发出（服务器没有在规定时间内回答），请向短信平台核对后再"
        "决定是否重发：\n13900000000\n\n以下 2 个没有发送（短信网关没有回答）：\n13700000000\n13600000000");
    EXPECT_FALSE(windows::find("pub_w_process"));

    // The next sending tries again.
    gateway.silent.clear();
    gateway.targets.clear();
    send("13700000000;13600000000", "hello");
    EXPECT_EQ(gateway.mobiles(), (QStringList{"13700000000", "13600000000"}));
    EXPECT_EQ(dialogs.lastText(), "短信已提交短信平台，共 2 个号码。");
}

// The gateway may have queued the message before the line went: it is not sent again, and the user is
// told to check.
TEST_F(Sms, ANumberWhoseAnswerIsLostIsSentOnceAndListedAsNotKnown)
{
    addAccount();
    gateway.closed = {"13900000000"};
    open();
    send("13800000000;13900000000;13700000000", "hello");
    EXPECT_EQ(gateway.mobiles(), (QStringList{"13800000000", "13900000000", "13700000000"}));
    EXPECT_EQ(dialogs.messages.last().title, "提示");
    EXPECT_EQ(dialogs.lastText(),
              "共 3 个号码，以下 1 个不知道是否发出（服务器收到请求后没有回答就断开了连接），"
              "请向短信平台核对后再决定是否重发：\n13900000000");
}

TEST_F(Sms, CancelStopsAfterTheNumberInHandAndTheProgressShowsTheCount)
{
    addAccount();
    open();
    QStringList counts;
    gateway.onRequest = [&](const QString &mobile) {
        auto *progress = qobject_cast<pub_w_process *>(windows::find("pub_w_process"));
        ASSERT_TRUE(progress);
        counts << progress->st_text->text();
        if (mobile == "13900000000") {
            screenshot(progress, "sms_progress");
            click(progress->cb_cancel);
            EXPECT_EQ(progress->st_text->text(), "已取消，发完当前号码后停止发送");
            EXPECT_FALSE(progress->cb_cancel->isEnabled());
        }
    };
    send("13800000000;13900000000;13700000000;13600000000", "hello");
    EXPECT_EQ(gateway.mobiles(), (QStringList{"13800000000", "13900000000"}));
    EXPECT_EQ(counts, (QStringList{"正在处理:第 1 个号码，共 4 个", "正在处理:第 2 个号码，共 4 个"}));
    EXPECT_EQ(dialogs.lastText(), "共 4 个号码，以下 2 个没有发送（发送已取消）：\n13700000000\n13600000000");
    EXPECT_FALSE(windows::find("pub_w_process"));
    // The keyboard, which the progress window took for its 取消, is back with the sending window.
    EXPECT_EQ(QApplication::activeWindow(), window);
}

// Blanks around a number and blank entries are no part of what the clerk meant; a number typed twice goes
// once, and the clerk is told.
TEST_F(Sms, NumbersAreTakenAsMeantEachOnceAndBlankOnesLeftOut)
{
    addAccount();
    const struct {
        QString typed;
        QStringList sent;
        QString told;
    } cases[] = {
        {"13800000000;", {"13800000000"}, "短信已提交短信平台，共 1 个号码。"},
        {"13800000000；；13900000000", {"13800000000", "13900000000"}, "短信已提交短信平台，共 2 个号码。"},
        {"  13800000000 ; 13900000000  \n13700000000",
         {"13800000000", "13900000000", "13700000000"},
         "短信已提交短信平台，共 3 个号码。"},
        {"13900000001;13900000001；;13900000003;",
         {"13900000001", "13900000003"},
         "短信已提交短信平台，共 2 个号码。\n\n以下 1 个号码输入了不止一次，每个只发一次：\n13900000001"},
    };
    open();
    for (const auto &[typed, sent, told] : cases) {
        SCOPED_TRACE(typed.toStdString());
        gateway.targets.clear();
        send(typed, QString(71, u'长'));
        EXPECT_EQ(gateway.mobiles(), sent);
        EXPECT_EQ(dialogs.lastText(), told);
        for (const QByteArray &target : gateway.targets)
            EXPECT_EQ(FakeGateway::query(target).queryItemValue("content", QUrl::FullyDecoded),
                      QString(71, u'长'));
    }
}

// Numbers as clerks write them and paste them from a sheet or a mail: a tab, a comma or a line break parts
// two of them, a blank or a hyphen groups the digits of one. Each goes once as the number it is, or the
// entries that are no mobile number are named and nothing is sent.
TEST_F(Sms, NumbersAreTakenAsClerksWriteThemOrNamedBeforeAnythingIsSent)
{
    const QString wrong =
        "以下 %1 个不是手机号码（以 1 开头的 11 位数字，前面可以有 +86 或 86，中间可以有空格或 -），"
        "短信没有发出。请改正或删去后再发送：\n%2";
    const struct {
        QString pasted;
        QStringList sent; // empty: nothing goes out
        QString told;
    } cases[] = {
        {"139 0000 0001", {"13900000001"}, "短信已提交短信平台，共 1 个号码。"},
        {"+86 139 0000 0002", {"+8613900000002"}, "短信已提交短信平台，共 1 个号码。"},
        {"+86 139-0000-0002\t86 139 0000 0003",
         {"+8613900000002", "8613900000003"},
         "短信已提交短信平台，共 2 个号码。"},
        {"13900000001\t13900000005\r\n13900000006, 13900000007，+8613900000008\n１３９　００００　０００９、"
         "139\u00a00000\u00a00010",
         {"13900000001", "13900000005", "13900000006", "13900000007", "+8613900000008", "13900000009",
          "13900000010"},
         "短信已提交短信平台，共 7 个号码。"},
        {"139 0000 0001\n+86 13900000001",
         {"13900000001"},
         "短信已提交短信平台，共 1 个号码。\n\n以下 1 个号码输入了不止一次，每个只发一次：\n+8613900000001"},
        {"138000000230", {}, wrong.arg(1).arg("138000000230")},
        {"139\t0000", {}, wrong.arg(2).arg("139\n0000")},
        {"13900000001, 139 0000 000, 23900000001, +87 139 0000 0001",
         {},
         wrong.arg(3).arg("139 0000 000\n23900000001\n+87 139 0000 0001")},
        {"13900000001\t1390000000五\t139–0000–0003\t1+3900000000\t(139)00000001",
         {},
         wrong.arg(4).arg("1390000000五\n139–0000–0003\n1+3900000000\n(139)00000001")},
    };
    addAccount();
    open();
    for (const auto &[pasted, sent, told] : cases) {
        SCOPED_TRACE(pasted.toStdString());
        gateway.targets.clear();
        click(window->cb_3);
        click(window->cb_4);
        QApplication::clipboard()->setText(pasted);
        focus(window->mle_1);
        press(Qt::Key_V, Qt::ControlModifier);
        typeInto(window->mle_2, "hello");
        if (!sent.isEmpty())
            dialogs.answer(Answer::Yes);
        click(window->cb_6);
        EXPECT_EQ(gateway.mobiles(), sent);
        EXPECT_EQ(dialogs.takeTexts().last(), told);
        if (sent.isEmpty()) {
            EXPECT_EQ(QApplication::focusWidget(), window->mle_1);
        }
    }
}

// 取消 while the gateway keeps silent on the number in hand: the rest are told as cancelled.
TEST_F(Sms, CancelDuringASilentAnswerIsToldAsCancelled)
{
    addAccount();
    gateway.silent = {"13900000000"};
    open();
    gateway.onRequest = [&](const QString &mobile) {
        if (mobile == "13900000000")
            click(qobject_cast<pub_w_process *>(windows::find("pub_w_process"))->cb_cancel);
    };
    send("13800000000;13900000000;13700000000", "hello");
    EXPECT_EQ(gateway.mobiles(), (QStringList{"13800000000", "13900000000"}));
    EXPECT_EQ(dialogs.lastText(),
              "共 3 个号码，以下 1 个不知道是否发出（服务器没有在规定时间内回答），请向短信平台核对后"
              "再决定是否重发：\n13900000000\n\n以下 1 个没有发送（发送已取消）：\n13700000000");
}

// Nothing goes out, and no approval is asked, without a number or a text.
TEST_F(Sms, AnEmptyListOrAnEmptyTextIsRefusedBeforeAnythingIsSent)
{
    addAccount();
    open();
    for (const auto &[numbers, text, told] : {std::tuple{"", "hello", "没有输入接收号码，短信没有发出。"},
                                              {"  ；; ", "hello", "没有输入接收号码，短信没有发出。"},
                                              {"13800000000", "", "没有输入发送内容，短信没有发出。"},
                                              {"13800000000", " 　", "没有输入发送内容，短信没有发出。"}}) {
        SCOPED_TRACE(numbers);
        click(window->cb_3);
        click(window->cb_4);
        typeInto(window->mle_1, numbers);
        typeInto(window->mle_2, text);
        click(window->cb_6);
        EXPECT_EQ(dialogs.takeTexts(), QStringList{told});
    }
    EXPECT_TRUE(gateway.targets.isEmpty());
    // A caller that hands the list on its own is held to the same.
    window->wf_send_msg({"", " "}, "hello");
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"没有输入接收号码，短信没有发出。"});
    EXPECT_TRUE(gateway.targets.isEmpty());
}

// What never reaches a phone as it shows is refused as it is pasted, in both fields, and so never sent.
TEST_F(Sms, TheFieldsRefuseACharacterThatShowsAsNothing)
{
    addAccount();
    open();
    for (TextBox *field : {window->mle_1, window->mle_2}) {
        for (const char16_t invisible : {u'\u200b', u'\uffa0', u'\u3164', u'\ue000'}) {
            typeInto(field, "");
            paste(QString("13800000001") + QChar(invisible));
            EXPECT_EQ(field->text(), "");
            EXPECT_EQ(dialogs.takeTexts().size(), 1);
        }
    }
    send("13800000001", "你好");
    EXPECT_EQ(gateway.mobiles(), QStringList{"13800000001"});
}

// The status line has said that the gateway took it: what follows is not read to its end, and no one is
// told that it failed.
TEST_F(Sms, AnAnswerWithALongOrPackedBodyCountsAsSubmitted)
{
    addAccount();
    const QByteArray packed = qCompress(QByteArray(20 * http::bodyLimit, '0'), 9).mid(4);
    const struct {
        const char *name;
        QByteArray accepted;
    } cases[] = {
        {"2 MB", "Content-Length: 2097152\r\n\r\n" + QByteArray(2 * 1024 * 1024, 'x')},
        {"packed", "Content-Encoding: deflate\r\nContent-Length: " + QByteArray::number(packed.size()) +
                       "\r\n\r\n" + packed},
    };
    open();
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        gateway.targets.clear();
        gateway.accepted = test.accepted;
        send("13900000001;13900000002;13900000003;13900000004;13900000005", "hello");
        EXPECT_EQ(gateway.mobiles(),
                  (QStringList{"13900000001", "13900000002", "13900000003", "13900000004", "13900000005"}));
        EXPECT_EQ(dialogs.messages.last().title, "提示");
        EXPECT_EQ(dialogs.lastText(), "短信已提交短信平台，共 5 个号码。");
    }
}

// Sixty failed numbers are told by their count beyond the first ten, and no number is cut.
TEST_F(Sms, ALongListOfFailedNumbersIsCountedAndNoNumberIsCut)
{
    addAccount();
    QStringList numbers;
    for (qint64 number = 13900000000; numbers.size() < 60; ++number)
        numbers << QString::number(number);
    gateway.refused = numbers;
    open();
    click(window->cb_3);
    window->mle_1->setText(numbers.join(';'));
    typeInto(window->mle_2, "hello");
    dialogs.answer(Answer::Yes);
    click(window->cb_6);
    EXPECT_EQ(gateway.targets.size(), 60);
    EXPECT_EQ(dialogs.lastText(), "共 60 个号码，以下 60 个发送失败：\n" + numbers.first(10).join('\n') +
                                      "\n……另外 50 个\n\n原因：服务器回答 500");
}

TEST_F(Sms, NothingIsSentWithoutAccountGatewayOrConsent)
{
    open();
    send("13800000000", "x");
    EXPECT_EQ(dialogs.lastText(), "请先注册账号，再填写账号和密码");
    dialogs.takeTexts();

    addAccount();
    window->dw_user->retrieve();
    click(window->cb_3);
    typeInto(window->mle_1, "13800000000");
    dialogs.answer(Answer::No);
    click(window->cb_6);
    EXPECT_EQ(dialogs.takeTexts(),
              QStringList{"短信模板需要先提交短信平台审核通过后才能发送出去，是否继续?"});

    ASSERT_TRUE(sms::gatewayAddress.set(""));
    dialogs.answer(Answer::Yes);
    click(window->cb_6);
    EXPECT_THAT(dialogs.lastText().toStdString(), testing::HasSubstr("没有设置短信网关"));
    EXPECT_TRUE(gateway.targets.isEmpty());
}

TEST_F(Sms, TheAccountPasswordIsStoredEncipheredAndSentAsTyped)
{
    QString password;
    while (password.size() < 128)
        password += "p&=+%# ~";
    password[127] = u'z';

    open();
    inNextModal<w_msg_user_edit>([&](w_msg_user_edit &editor) {
        type("acc\n");
        EXPECT_EQ(editor.dw_browse->currentColumn(), "pwd");
        type(password);
        screenshot(&editor, "sms_account");
        clickButton(&editor, "保存(S)");
    });
    click(window->cb_7);
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"保存成功"});
    const QString stored = value("select pwd from msg_user_tbl").toText();
    EXPECT_TRUE(stored.startsWith("aes-gcm:"));
    EXPECT_FALSE(stored.contains("p&=+"));

    send("13800000000", "x");
    ASSERT_EQ(gateway.targets.size(), 1);
    EXPECT_EQ(FakeGateway::query(gateway.targets[0]).queryItemValue("password", QUrl::FullyDecoded),
              password);

    // A row is found by its key, whatever the cipher text: the password can be changed.
    inNextModal<w_msg_user_edit>([&](w_msg_user_edit &editor) {
        editor.dw_browse->setItem(1, "pwd", "新密码");
        clickButton(&editor, "保存(S)");
    });
    click(window->cb_7);
    EXPECT_EQ(dialogs.lastText(), "保存成功");
    EXPECT_NE(value("select pwd from msg_user_tbl").toText(), stored);
    send("13800000000", "x");
    EXPECT_EQ(FakeGateway::query(gateway.targets.last()).queryItemValue("password", QUrl::FullyDecoded),
              "新密码");

    // Stored in the clear before: still used.
    run("update msg_user_tbl set pwd = 'plain'");
    window->dw_user->retrieve();
    send("13900000000", "x");
    EXPECT_EQ(FakeGateway::query(gateway.targets.last()).queryItemValue("password", QUrl::FullyDecoded),
              "plain");
}

TEST_F(Sms, WithoutAKeyThePasswordIsNotSaved)
{
    ASSERT_TRUE(sms::passwordKey.set(""));
    open();
    inNextModal<w_msg_user_edit>([&](w_msg_user_edit &editor) {
        type("acc\nsecret");
        clickButton(&editor, "保存(S)");
        EXPECT_TRUE(editor.isOpen());
        clickButton(&editor, "取消");
    });
    click(window->cb_7);
    EXPECT_THAT(dialogs.lastText().toStdString(), testing::HasSubstr("password_key"));
    EXPECT_EQ(value("select count(*) from msg_user_tbl"), 0);
    EXPECT_EQ(window->dw_user->rowCount(), 0);
}

// After the key has changed, the account is still there to be given its password again.
TEST_F(Sms, APasswordSealedWithAnotherKeyIsTypedAgain)
{
    addAccount("acc", "old");
    open();
    inNextModal<w_msg_user_edit>([&](w_msg_user_edit &editor) {
        editor.dw_browse->setItem(1, "pwd", "旧密码");
        clickButton(&editor, "保存(S)");
    });
    click(window->cb_7);
    window->close();
    dialogs.takeTexts();

    ASSERT_TRUE(sms::passwordKey.set("另一个密钥"));
    open();
    EXPECT_TRUE(dialogs.takeTexts().isEmpty());
    ASSERT_EQ(window->dw_user->rowCount(), 1);
    EXPECT_EQ(window->dw_user->text(1, "acc_name"), "acc");
    EXPECT_TRUE(window->dw_user->item(1, "pwd").isNull());
    send("13800000000", "x");
    EXPECT_TRUE(gateway.targets.isEmpty()) << "nothing goes out with a password that was lost";
    EXPECT_TRUE(dialogs.lastText().startsWith("短信平台密码无法读取")) << qPrintable(dialogs.lastText());
    dialogs.takeTexts();

    inNextModal<w_msg_user_edit>([&](w_msg_user_edit &editor) {
        EXPECT_EQ(editor.dw_browse->currentRow(), 1);
        editor.dw_browse->setItem(1, "pwd", "新密码");
        clickButton(&editor, "保存(S)");
    });
    click(window->cb_7);
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"保存成功"});
    EXPECT_EQ(value("select count(*) from msg_user_tbl"), 1);
    dialogs.answer(Answer::Ok); // the numbers and the text were not sent
    window->close();

    open();
    send("13800000000", "x");
    ASSERT_EQ(gateway.targets.size(), 1);
    EXPECT_EQ(FakeGateway::query(gateway.targets[0]).queryItemValue("password", QUrl::FullyDecoded),
              "新密码");
}

TEST_F(Sms, TheTemplateEditorStaysOnANewRowAndLeavesNoBlankOne)
{
    open();
    inNextModal<w_msg_temp_edit>([&](w_msg_temp_edit &editor) {
        clickButton(&editor, "保存(S)"); // nothing typed: nothing to store
        EXPECT_TRUE(editor.hasClosed());
    });
    click(window->cb_8);
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"没有输入内容，没有保存。"});
    EXPECT_EQ(value("select count(*) from msg_tbl"), 0);
    EXPECT_EQ(window->dw_browse->rowCount(), 0);

    inNextModal<w_msg_temp_edit>([&](w_msg_temp_edit &editor) {
        type("您的货已发出");
        screenshot(&editor, "sms_template");
        clickButton(&editor, "保存(S)");
        EXPECT_TRUE(editor.isOpen());
        EXPECT_EQ(window->dw_browse->rowCount(), 2);
        EXPECT_EQ(editor.dw_browse->currentRow(), 2);
        EXPECT_EQ(editor.dw_browse->text(2, "mem"), "");
        editor.close(); // as the title bar's button does: the new row holds nothing typed
        settle();
    });
    click(window->cb_8);
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"保存成功"});
    EXPECT_EQ(rows("select mem from msg_tbl"), (QList<ValueList>{{"您的货已发出"}}));
    ASSERT_EQ(window->dw_browse->rowCount(), 1);
    EXPECT_FALSE(window->dw_browse->hasChanges());

    // An edit that is cancelled is undone in the list too.
    window->dw_browse->scrollToRow(1);
    inNextModal<w_msg_temp_edit>([&](w_msg_temp_edit &editor) {
        editor.dw_browse->setItem(1, "mem", "不要");
        clickButton(&editor, "取消");
    });
    click(window->cb_8);
    EXPECT_EQ(window->dw_browse->rowCount(), 1);
    EXPECT_EQ(window->dw_browse->text(1, "mem"), "您的货已发出");

    // Esc and the title bar's close ask about a typed edit: 取消 keeps it, 是 stores it and closes.
    inNextModal<w_msg_temp_edit>([&](w_msg_temp_edit &editor) {
        type("改过\t");
        dialogs.answer(dialogs::Answer::Cancel);
        press(Qt::Key_Escape);
        settle();
        EXPECT_TRUE(editor.isOpen());
        dialogs.answer(dialogs::Answer::Yes);
        editor.close();
        settle();
        EXPECT_TRUE(editor.hasClosed());
    });
    click(window->cb_8);
    EXPECT_EQ(dialogs.takeTexts(),
              (QStringList{"数据已修改，是否需要保存", "数据已修改，是否需要保存", "保存成功"}));
    EXPECT_EQ(value("select count(*) from msg_tbl where mem = '改过'"), Value(1));
}

// Numbers and a text typed and not sent are asked about by Esc, the title bar's close and 关闭: 取消, which
// Esc answers, keeps them. Once the gateway has taken them, or with nothing typed, the window closes at once.
TEST_F(Sms, TypedNumbersAndTextAreAskedAboutBeforeTheyAreDropped)
{
    addAccount();
    const QString asked = "输入的号码和内容还没有发出，关闭后不再保留。是否关闭?";
    const std::pair<const char *, std::function<void(w_post_phonemsg &)>> roads[] = {
        {"Esc", [](w_post_phonemsg &) { press(Qt::Key_Escape); }},
        {"title bar", [](w_post_phonemsg &sms) { sms.close(); }},
        {"关闭", [](w_post_phonemsg &sms) { click(sms.cb_1); }},
    };
    for (const auto &[road, leave] : roads) {
        SCOPED_TRACE(road);
        for (const auto &[numbers, text] :
             {std::pair{"13800000000", "hello"}, {"13800000000", ""}, {"", "hello"}}) {
            inNextModal<w_post_phonemsg>([&](w_post_phonemsg &sms) {
                typeInto(sms.mle_1, numbers);
                typeInto(sms.mle_2, text);
                dialogs.answer(Answer::Cancel);
                leave(sms);
                ASSERT_TRUE(sms.isOpen());
                EXPECT_EQ(sms.mle_1->text() + '|' + sms.mle_2->text(), QString(numbers) + '|' + text);
                dialogs.answer(Answer::Ok);
                leave(sms);
                EXPECT_TRUE(sms.hasClosed());
            });
            windows::open(std::make_unique<w_post_phonemsg>());
            EXPECT_EQ(dialogs.takeTexts(), QStringList(2, asked));
        }
        inNextModal<w_post_phonemsg>([&](w_post_phonemsg &sms) {
            leave(sms);
            EXPECT_TRUE(sms.hasClosed());
        });
        windows::open(std::make_unique<w_post_phonemsg>());
        inNextModal<w_post_phonemsg>([&](w_post_phonemsg &sms) {
            typeInto(sms.mle_1, "13800000000");
            typeInto(sms.mle_2, "hello");
            dialogs.answer(Answer::Yes);
            click(sms.cb_6);
            leave(sms);
            EXPECT_TRUE(sms.hasClosed());
        });
        windows::open(std::make_unique<w_post_phonemsg>());
        EXPECT_EQ(dialogs.lastText(), "短信已提交短信平台，共 1 个号码。");
        dialogs.takeTexts();
    }
    EXPECT_EQ(gateway.mobiles(), QStringList(3, "13800000000"));
}

// A template holds line breaks, and no line or paragraph separator, which the box would have made one of.
TEST_F(Sms, ATemplateRefusesALineOrParagraphSeparator)
{
    open();
    for (const char16_t separator : {u'\u2028', u'\u2029'}) {
        inNextModal<w_msg_temp_edit>([&](w_msg_temp_edit &editor) {
            paste(QString("x") + QChar(separator) + "y");
            const QStringList told = dialogs.takeTexts();
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told[0].contains(QString("U+%1").arg(int(separator), 4, 16).toUpper()))
                << qPrintable(told[0]);
            EXPECT_EQ(editor.dw_browse->editText(), "");
            paste("x\ny");
            clickButton(&editor, "保存(S)");
            editor.close();
        });
        click(window->cb_8);
        EXPECT_EQ(dialogs.takeTexts(), QStringList{"保存成功"});
    }
    EXPECT_EQ(rows("select mem from msg_tbl"), (QList<ValueList>{{"x\ny"}, {"x\ny"}}));
}

TEST_F(Sms, ATemplateIsChosenByDoubleClickAndDeletedWhenSelected)
{
    run("insert into msg_tbl (mem) values ('第一条'), ('第二条')");
    open();
    typeInto(window->mle_2, "旧的");
    click(window->cb_9); // nothing selected: no question
    EXPECT_TRUE(dialogs.takeTexts().isEmpty());

    views::doubleClick(*window->dw_browse, 2, "mem");
    EXPECT_EQ(window->mle_2->text(), "第二条");
    views::click(*window->dw_browse, 1, "mem", Qt::ControlModifier);
    EXPECT_FALSE(window->dw_browse->isHighlighted(2));

    dialogs.answer(Answer::Yes);
    click(window->cb_9);
    EXPECT_EQ(rows("select mem from msg_tbl"), (QList<ValueList>{{"第二条"}}));
}

TEST_F(Sms, TheAddressBookAddsTheChosenCustomersNumbers)
{
    run("delete from contacts_tbl");
    run("insert into contacts_tbl (kh_bm, kh_mc, tel1) values ('A', '甲店', '13800000001'), ('B', '乙店', "
        "null), "
        "('C', '丙店', '13900000003')");
    const auto pick = [&](std::function<void(w_kh_phone &)> choose) {
        inNextModal<w_kh_phone>([&](w_kh_phone &book) {
            screenshot(&book, "sms_address_book");
            choose(book);
        });
        click(window->cb_2);
    };
    open();
    typeInto(window->mle_1, "X");
    pick([](w_kh_phone &book) {
        views::click(*book.dw_browse, 1, "kh_mc");
        views::click(*book.dw_browse, 3, "kh_mc", Qt::ShiftModifier);
        click(book.cb_ok);
    });
    EXPECT_EQ(window->mle_1->text(), "X;13800000001;;13900000003");

    click(window->cb_3);
    pick([](w_kh_phone &book) {
        focus(book.sle_1);
        type("丙\n");
        EXPECT_EQ(book.dw_browse->rowCount(), 1);
        views::doubleClick(*book.dw_browse, 1, "kh_mc");
    });
    EXPECT_EQ(window->mle_1->text(), "13900000003");

    pick([](w_kh_phone &book) { click(book.cb_cancel); });
    EXPECT_EQ(window->mle_1->text(), "13900000003");
}

TEST_F(Sms, TheRegistrationLinkOpensTheConfiguredPage)
{
    open();
    click(window->shl_1);
    EXPECT_EQ(dialogs.takeTexts(), QStringList{"尚未设置此网页的地址"});
    window->close();

    ASSERT_TRUE(sms::registrationPage.set("https://sms.example.com/register"));
    open();
    click(window->shl_1);
    EXPECT_EQ(desktop.opened, QList<QUrl>{QUrl("https://sms.example.com/register")});
}

TEST_F(Sms, ThePhoneSelectionFiltersByCodeNameNumberOrInitials)
{
    run("delete from contacts_tbl");
    run("insert into contacts_tbl (kh_bm, kh_mc, tel1, memory_code) values ('A1', '甲店', '13800000001', "
        "'JD'), "
        "('B2', '乙店', '13900000002', 'YD')");
    const QPointer<Window> opened = windows::open("w_kh_phone_select").window;
    settle();
    auto &select = dynamic_cast<w_kh_phone_select &>(*opened);
    screenshot(&select, "phone_select");
    for (const auto &[typed, found] :
         {std::pair{"", 2}, {"b2", 1}, {"0001", 1}, {"yd", 1}, {"甲", 1}, {"x", 0}}) {
        select.sle_1->setText(typed);
        click(select.cb_1);
        EXPECT_EQ(select.dw_browse->rowCount(), found) << typed;
    }
}

// 短信发送 as a clerk opens it, modal over the main window, sending to a thousand numbers through a gateway
// that takes a moment over each. It tells which window the progress window is and where its 取消 lies, and
// then whether the sending ended cancelled.
// In a side program: opens 短信发送 over the frame, sends "hello" to the numbers with the user's consent,
// tells whether the sending ended cancelled or whole, and closes it.
int sendFromItsWindow(const QStringList &numbers, ScriptedDialogs &dialogs)
{
    TestFrame *frame = TestFrame::open();
    QTimer::singleShot(0, [&] {
        auto *window = qobject_cast<w_post_phonemsg *>(windows::find("w_post_phonemsg"));
        window->mle_1->setText(numbers.join(';'));
        window->mle_2->setText("hello");
        dialogs.answer(Answer::Yes);
        window->cb_6->click();
        const bool cancelled = dialogs.lastText().contains("发送已取消");
        std::cout << "ended " << (cancelled ? "cancelled" : "whole") << std::endl;
        if (cancelled)
            dialogs.answer(Answer::Ok); // to leave the numbers that were not sent
        window->close();
    });
    windows::open("w_post_phonemsg", {}, frame);
    return EXIT_SUCCESS;
}

const SideProgram::Entry sendingOverTheMainWindow("sms sending over the main window", [] {
    Shop shop;
    ScriptedDialogs dialogs;
    FakeGateway gateway;
    gateway.pause = std::chrono::milliseconds(100);
    if (!sms::gatewayAddress.set(gateway.address()) || !sms::passwordKey.set("短信@密钥"))
        return EXIT_FAILURE;
    shop.run("insert into msg_user_tbl (acc_name, pwd) values ('acc', 'pw')");
    gateway.onRequest = [told = false](const QString &) mutable {
        const auto *progress = qobject_cast<pub_w_process *>(windows::find("pub_w_process"));
        if (progress && !std::exchange(told, true))
            std::cout << "progress " << progress->winId() << ' '
                      << progress->cb_cancel->geometry().center().x() << ' '
                      << progress->cb_cancel->geometry().center().y() << ' '
                      << windows::find("w_post_phonemsg")->winId() << std::endl;
    };
    QStringList numbers;
    for (qint64 number = 13900000000; numbers.size() < 1000; ++number)
        numbers << QString::number(number);
    return sendFromItsWindow(numbers, dialogs);
});

// 短信发送 to three numbers through a gateway that holds back its answer to the second. Once that number is
// in hand it tells where the progress window and its 取消 lie. As soon as the window shows that 取消 was
// taken, while the answer is still held back, it tells what the step line says and lets the gateway answer;
// then it tells whether the sending ended cancelled.
const SideProgram::Entry cancelWhileSilent("sms cancel while the gateway is silent", [] {
    Shop shop;
    ScriptedDialogs dialogs;
    FakeGateway gateway;
    gateway.held = {"13900000002"};
    if (!sms::gatewayAddress.set(gateway.address()) || !sms::passwordKey.set("短信@密钥") ||
        !sms::replySeconds.set("3"))
        return EXIT_FAILURE;
    shop.run("insert into msg_user_tbl (acc_name, pwd) values ('acc', 'pw')");
    const auto progress = [] { return qobject_cast<pub_w_process *>(windows::find("pub_w_process")); };
    gateway.onRequest = [&](const QString &mobile) {
        if (const pub_w_process *window = progress(); window && gateway.held.contains(mobile))
            std::cout << "progress " << window->winId() << ' ' << window->cb_cancel->geometry().center().x()
                      << ' ' << window->cb_cancel->geometry().center().y() << std::endl;
    };
    // Looks at the window as the user does, while the sending waits for the answer.
    QTimer look;
    look.callOnTimeout([&] {
        pub_w_process *window = progress();
        if (!window || window->cb_cancel->isEnabled())
            return;
        look.stop();
        if (const QString folder = qEnvironmentVariable("TABREL_SHOTS"); !folder.isEmpty())
            window->grab().save(folder + "/sms_cancelled.png");
        std::cout << "shown " << window->st_text->text().toStdString() << std::endl;
        gateway.answerHeld();
    });
    look.start(20);
    return sendFromItsWindow({"13900000001", "13900000002", "13900000003"}, dialogs);
});

// The click reaches 取消 while the gateway keeps its answer, and is shown at once.
TEST(SmsOnX, cancelWhileTheGatewayIsSilentShowsAtOnceThatTheSendingStopsAfterTheNumberInHand)
{
    const VirtualDisplay display(VirtualDisplay::Desktop::Openbox);
    SideProgram side("sms cancel while the gateway is silent", display);
    const QStringList told = side.await("progress");
    ASSERT_EQ(told.size(), 4) << "the other side ended";
    display.click(display.placeOf(told[1].toULongLong()).topLeft() +
                  QPoint(told[2].toInt(), told[3].toInt()));
    EXPECT_EQ(side.await("shown"), (QStringList{"shown", "已取消，发完当前号码后停止发送"}));
    EXPECT_EQ(side.await("ended"), (QStringList{"ended", "cancelled"}));
}

TEST(SmsOnX, theProgressComesUpAboveTheSendingWindowUnderOpenboxAndItsCancelStopsTheSending)
{
    const VirtualDisplay display(VirtualDisplay::Desktop::Openbox);
    SideProgram side("sms sending over the main window", display);
    const QStringList told = side.await("progress");
    ASSERT_EQ(told.size(), 5) << "the other side ended";
    const quint64 progress = told[1].toULongLong();
    EXPECT_TRUE(display.comesOnTop(progress))
        << "stacked from the bottom up: " << testing::PrintToString(display.stackingOrder());
    if (const QString folder = qEnvironmentVariable("TABREL_SHOTS"); !folder.isEmpty())
        display.screen().save(folder + "/sms_progress_on_x.png");
    display.click(display.placeOf(progress).topLeft() + QPoint(told[2].toInt(), told[3].toInt()));
    EXPECT_EQ(side.await("ended"), (QStringList{"ended", "cancelled"}));
}

// The clerk clicks the sending window, which takes no click meanwhile, and then presses Esc: the sending
// stops all the same, with a window manager and without one.
TEST(SmsOnX, escAfterAClickOnTheSendingWindowStopsTheSending)
{
    for (const auto desktop : {VirtualDisplay::Desktop::Bare, VirtualDisplay::Desktop::Openbox}) {
        SCOPED_TRACE(desktop == VirtualDisplay::Desktop::Bare ? "bare" : "openbox");
        const VirtualDisplay display(desktop);
        SideProgram side("sms sending over the main window", display);
        const QStringList told = side.await("progress");
        ASSERT_EQ(told.size(), 5) << "the other side ended";
        display.click(display.placeOf(told[4].toULongLong()).topLeft() + QPoint(30, 30));
        display.press("Escape");
        EXPECT_EQ(side.await("ended"), (QStringList{"ended", "cancelled"}));
    }
}

} // namespace
