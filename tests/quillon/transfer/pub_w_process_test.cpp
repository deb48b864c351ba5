#include "quillon/transfer/pub_w_process.h"

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/progress_bar.h"
#include "platform/ui/events.h"
#include "support/printers.h"
#include "support/widgets.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

pub_w_process *progress()
{
    return qobject_cast<pub_w_process *>(windows::find("pub_w_process"));
}

QString shown()
{
    const pub_w_process *window = progress();
    return QStringList{window->st_title->text(), QString::number(window->hpb_progress->value()),
                       window->st_percent->text(), window->st_text->text()}
        .join('|');
}

TEST(ProgressWindow, followsItsCallerFromBeginToEnd)
{
    ASSERT_TRUE(pub_w_process::begin("创建帐套"));
    EXPECT_EQ(shown(), "创建帐套|0|0%|正在处理");
    pub_w_process::advance("创建表", Decimal::fromUnits(5, 1));
    pub_w_process::advance("过头", Decimal::fromUnits(11, 1));
    pub_w_process::begin("另一个标题");
    EXPECT_EQ(shown(), "另一个标题|50|50%|正在处理:创建表");
    widgets::screenshot(progress(), "progress");

    pub_w_process::end();
    EXPECT_EQ(progress(), nullptr);
    pub_w_process::end();
    pub_w_process::advance("导入EXCEL", Decimal::fromUnits(1, 1));
    EXPECT_EQ(shown(), "导入EXCEL|10|10%|正在处理:导入EXCEL");
}

// Where 取消 is offered, the progress window has the keyboard, and Esc, or Enter or space on 取消, cancel
// as a click does: the step line says at once what the caller still finishes, and 取消 takes no more.
TEST(ProgressWindow, escOrEnterOrSpaceOnCancelCancels)
{
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        QLineEdit behind;
        widgets::show(&behind);
        ASSERT_TRUE(pub_w_process::beginCancellable("发送短信", "已取消，发完当前号码后停止发送"));
        pub_w_process::advance("第 1 个号码，共 3 个", 0);
        EXPECT_FALSE(pub_w_process::cancelRequested());
        widgets::press(key);
        EXPECT_TRUE(pub_w_process::cancelRequested());
        EXPECT_FALSE(progress()->cb_cancel->isEnabled());
        pub_w_process::advance("第 2 个号码，共 3 个", Decimal::fromUnits(5, 1));
        EXPECT_EQ(shown(), "发送短信|50|50%|已取消，发完当前号码后停止发送");
        EXPECT_EQ(behind.text(), "");
        pub_w_process::end();
        widgets::settle();
    }
}

struct PaintCounter : QObject {
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

// What each label showed whenever it was painted.
struct PaintedTexts : QObject {
    QStringList texts;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            texts << static_cast<Label *>(watched)->text();
        return false;
    }
};

TEST(ProgressWindow, theLastValueIsOnTheScreenHoweverSoonItFollows)
{
    pub_w_process::advance("导入EXCEL", Decimal::fromUnits(1, 1));
    PaintedTexts steps, percents;
    progress()->st_text->installEventFilter(&steps);
    progress()->st_percent->installEventFilter(&percents);
    pub_w_process::advance("打开EXCEL", Decimal::fromUnits(12, 2));
    EXPECT_EQ(steps.texts.value(steps.texts.size() - 1), "正在处理:打开EXCEL");
    EXPECT_EQ(percents.texts.value(percents.texts.size() - 1), "12%");
    pub_w_process::advance("打开EXCEL", Decimal::fromUnits(15, 2));
    EXPECT_EQ(percents.texts.value(percents.texts.size() - 1), "15%");
    pub_w_process::end();
}

TEST(ProgressWindow, paintsAtOnceAndLetsNothingElseRun)
{
    QLineEdit behind;
    widgets::show(&behind);
    pub_w_process::begin("备份");
    PaintCounter paints;
    progress()->st_text->installEventFilter(&paints);
    bool posted = false;
    events::post(&behind, [&] { posted = true; });
    QCoreApplication::postEvent(&behind, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, {}, "a"));

    pub_w_process::advance("正在自动备份数据", 1);
    EXPECT_GT(paints.count, 0);
    EXPECT_FALSE(posted);

    pub_w_process::end();
    widgets::settle();
    EXPECT_TRUE(posted);
    EXPECT_EQ(behind.text(), "");
}

} // namespace
