/*
 * Checks how a function's buttons are loaded from pub_t_funcmeth: seeded picture names lead to a
 * file, an unknown name is reported as a Qt warning, and a failed read leaves no rows and shows
 * one dialog. The warnings reach the test through noteWarning, which fills the list only while it
 * is installed as message handler.
 */
#include "quillon/frame/method_rows.h"

#include "platform/core/picture_table.h"
#include "platform/db/server_action.h"
#include "support/delivery_notes.h"
#include "support/shop_test.h"

#include <errmsg.h>

namespace {

QStringList warnings;

// Qt takes a plain function here, which cannot capture anything, so the texts go into a global
// list that the test clears first.
void noteWarning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg)
        warnings << text;
}

using MethodPictures = ShopTest;

TEST_F(MethodPictures, EverySeededButtonHasItsPicture)
{
    for (const ValueList &row :
         rows("select distinct uppict from pub_t_funcmeth where ifnull(trim(uppict), '') <> ''"))
        EXPECT_FALSE(pictureFile(row[0].toText()).isEmpty()) << qPrintable(row[0].toText());
}

TEST_F(MethodPictures, AnUnknownPictureIsReportedWhenTheRowsAreLoaded)
{
    addFunction({999001, "测试", "w_test", {{"S", "保存", "ue_save"}, {"T", "统计", "ue_count"}}});
    // Only method T gets a name that no picture has, so exactly one warning is due.
    run("update pub_t_funcmeth set uppict = if(methid = 'S', 'Save!', 'Sava!') where funcid = 999001");
    warnings.clear();
    const QtMessageHandler before = qInstallMessageHandler(noteWarning);
    EXPECT_TRUE(MethodRows().load("999001"));
    // The handler applies to the whole process, so the former one returns as soon as the rows are
    // loaded.
    qInstallMessageHandler(before);
    EXPECT_EQ(warnings,
              QStringList{"pub_t_funcmeth: method T of function 999001 names the unknown picture Sava!"});
}

// As when the server dies while a window opens, after the action has started it again once.
TEST_F(MethodPictures, CommandsThatCannotBeReadAreReportedInTheDatabasesWords)
{
    const server_action::Scope opening;
    // Notes the failure within the open scope, so load fails although the server is running.
    server_action::noteFailure(DbError::reported(CR_SERVER_LOST, "Lost connection"));
    MethodRows methods;
    EXPECT_FALSE(methods.load(QString::number(delivery_notes::function)));
    EXPECT_EQ(methods.rowCount(), 0);
    EXPECT_EQ(dialogs.takeTexts(), QStringList{DbError::lostServerText});
}

} // namespace
