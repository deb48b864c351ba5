/*
 * Puts settings files with deliberate mistakes into a temporary program folder and holds the list
 * from settings_warnings::problems() against what the settings' own readers return, so that a
 * warning names the value in use. tellAtStart() is then seen to put that list into one message,
 * and to open none when the list is empty. The last test compares the table behind the check with
 * the declarations that a regular expression finds in the source tree.
 */
#include "platform/core/paths.h"
#include "platform/db/connection.h"
#include "support/program_folder.h"
#include "support/scripted.h"
#include "tabrel/install/installation.h"
#include "tabrel/startup/settings_warnings.h"

#include <QDirIterator>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class SettingsWarnings : public ::testing::Test
{
protected:
    // A failed ASSERT_TRUE leaves write() alone: the failure is recorded, but the calling test
    // goes on.
    void write(const QString &file, const QByteArray &content)
    {
        ASSERT_TRUE(paths::writeFile(folder.path(file), content));
    }

    TempProgramFolder folder;
    ScriptedDialogs dialogs;
};

// Each line that is not taken as written is named with its place and what counts instead, and no password
// is quoted.
TEST_F(SettingsWarnings, ALineNotTakenAsWrittenIsNamedWithTheValueUsed)
{
    write("tabrel.conf", "timeout=30\n"
                         "[database]\n"
                         "timeout=abc\n"
                         "port=70000\n"
                         "timout=30\n"
                         "[login]\n"
                         "initial_operator_password=111\n"
                         "initial_operator_password=222\n"
                         "; a comment\n"
                         "\n"
                         "[databse]\n"
                         "timeout=30\n"
                         "server 127.0.0.1\n"
                         "[printing]\n"
                         "timeout=-5\n"
                         "[sms]\n"
                         "timeout= 15 \n");
    write("config.ini", "[boot]\n"
                        "direct_export=../out\n"
                        "direct_export=elsewhere\n"
                        "print_colour=yes\n"
                        "[boots]\n"
                        "pwd=secret\n");
    // The order is part of the check: tabrel.conf by line, then config.ini by line, and last the
    // folder outside the program's, which is judged by the value that counted and so carries no
    // line number.
    EXPECT_EQ(
        settings_warnings::problems(),
        (QStringList{
            "tabrel.conf 第 1 行：timeout 不在任何一节（如 [database]）之下，没有使用。",
            "tabrel.conf 第 3 行：[database] 的 timeout 应是 1 到 86400 之间的整数，“abc”不是，用的是默认值 "
            "60。",
            "tabrel.conf 第 4 行：[database] 的 port 应是 1 到 65535 之间的整数，“70000”不是，用的是默认值 "
            "3306。",
            "tabrel.conf 第 5 行：[database] 中没有 timout 这个设置，没有使用。",
            "tabrel.conf 第 8 行：[login] 的 initial_operator_password 在第 7 行已经有了，这一行没有使用，"
            "用的是第 7 行的值。",
            "tabrel.conf 第 11 行：没有 [databse] 这一节，其中的设置都没有使用。",
            "tabrel.conf 第 13 行：不是“名称=值”，也不是“[节]”，没有使用。",
            "tabrel.conf 第 15 行：[printing] 的 timeout 应是 1 到 3600 之间的整数，“-5”不是，用的是默认值 "
            "10。",
            "config.ini 第 3 行：[boot] 的 direct_export 在第 2 行已经有了，这一行没有使用，用的是第 2 "
            "行的值“../out”。",
            "config.ini 第 4 行：[boot] 中没有 print_colour 这个设置，没有使用。",
            "config.ini 第 5 行：没有 [boots] 这一节，其中的设置都没有使用。",
            QString("config.ini 中 [boot] 的 direct_export 是“../out”，它不在程序文件夹 %1 "
                    "中，没有使用：导出放在 %2 中。")
                .arg(paths::programFolder(), folder.path("export")),
        }));
    // What the readers take is what the lines say.
    EXPECT_EQ(Connection::silenceLimit({}), 60);
    EXPECT_EQ(installation::port.value(), "3306");
    EXPECT_EQ(installation::initialOperatorPassword.value(), "111");

    settings_warnings::tellAtStart();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(
        dialogs.lastText().startsWith("设置文件中有以下几处没有按所写的使用：\n\ntabrel.conf 第 1 行"));
    EXPECT_FALSE(dialogs.lastText().contains("222") || dialogs.lastText().contains("secret"));

    // Both files are replaced while the test runs, and the reader must give 45 at once instead of
    // the earlier 60.
    write("tabrel.conf", "[database]\ntimeout=45\n[sms]\ntimeout=15\n");
    write("config.ini", "[boot]\nlogin=yes\n[SQL2K]\nDBMS=x\n");
    EXPECT_EQ(settings_warnings::problems(), QStringList{});
    EXPECT_EQ(Connection::silenceLimit({}), 45);
    settings_warnings::tellAtStart();
    // Still the one message from before: an empty list opens no box.
    EXPECT_EQ(dialogs.messages.size(), 1);
}

// Every setting that the sources declare is known to the check, with the range that its reader holds it to.
TEST(SettingsWarningsTable, knowsEverySettingThatTheSourcesDeclare)
{
    // Captures section, key, fallback, least and most; the last three may be missing. Only a
    // declaration with a variable name matches, so a temporary Setting{...} is not counted.
    static const QRegularExpression declared(
        R"re(Setting\s+\w+\{"([^"]+)",\s*"([^"]+)"(?:,\s*"([^"]*)"(?:,\s*(\d+),\s*(\d+))?)?\})re");
    QStringList inSources;
    QDirIterator files(QString(TABREL_SOURCE_DIR) + "/src", {"*.cpp", "*.h"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        for (const QRegularExpressionMatch &match : declared.globalMatch(QString::fromUtf8(file.readAll()))) {
            // The fallback is compared for numbers only. For other settings it is left blank on
            // both sides, so a changed text default does not fail the test.
            const bool isNumber = !match.captured(4).isEmpty();
            inSources << QStringList{match.captured(1), match.captured(2), isNumber ? match.captured(3) : "",
                                     match.captured(4), match.captured(5)}
                             .join(' ');
        }
    }
    ASSERT_GT(inSources.size(), 20) << "the sources were not found";
    QStringList known;
    for (const Setting &setting : settings_warnings::installationSettings()) {
        const bool isNumber = setting.least != 0 || setting.most != 0;
        known << QStringList{setting.section, setting.key, isNumber ? setting.fallback : "",
                             isNumber ? QString::number(setting.least) : "",
                             isNumber ? QString::number(setting.most) : ""}
                     .join(' ');
    }
    // Files come in no fixed order, so both lists are sorted. Duplicates stay, and must match in
    // number too.
    inSources.sort();
    known.sort();
    EXPECT_EQ(known, inSources);
}

} // namespace
