/*
 * Writes settings and data sources into a temporary program folder and checks both what the
 * readers give back and what is left on disk. A test plants raw bytes with put(), calls the code
 * under test, and then looks at the file with bytesOf() or modeOf(), which do not go through the
 * ini reader. The fixture is built anew for each test, so no file is carried over from one to the
 * next.
 */
#include "platform/core/data_sources.h"
#include "platform/core/encodings.h"
#include "platform/core/ini.h"
#include "platform/core/settings.h"
#include "support/printers.h"
#include "support/program_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class IniFiles : public testing::Test
{
protected:
    void put(const QString &name, const QByteArray &bytes)
    {
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(paths::writeFile(folder.path(name), bytes));
    }
    QByteArray bytesOf(const QString &name) { return paths::readFile(folder.path(name)).value(); }
    unsigned modeOf(const QString &name)
    {
        struct stat status = {};
        stat(qPrintable(folder.path(name)), &status);
        return status.st_mode & 0777;
    }

    TempProgramFolder folder;
    const Setting password{"database", "password", "initial"};
};

TEST_F(IniFiles, ValuesReadBackExactly)
{
    for (const QString value : {"a=b,c\\n;飞鹊 #1", "", "  padded\t", "\"quoted\"", "\"",
                                "two\r\n[boot]\nk=100%", "@encoded:%41", "　全角　"}) {
        ASSERT_TRUE(ini::write("config.ini", "boot", "key", value));
        EXPECT_EQ(ini::read("Config.INI", "BOOT", "Key", "fallback"), value);
    }
    // The value with line breaks held "[boot]" and "k=100%"; finding no key k shows that its lines
    // did not become entries.
    EXPECT_EQ(ini::read("config.ini", "boot", "k", "fallback"), "fallback");
    EXPECT_FALSE(ini::write("config.ini", "boot", "a=b", "1"));
    EXPECT_FALSE(ini::write("config.ini", "boot\n[other", "a", "1"));
}

TEST_F(IniFiles, AWriteKeepsTheRestOfAHandWrittenFile)
{
    put("config.ini", encodings::encode(u"; 说明\r\n[Boot]\r\nname = 飞鹊 \r\njunk\r\n\r\n[print]\r\nx=1",
                                        encodings::Encoding::Gb18030));
    EXPECT_EQ(ini::read("config.ini", "boot", "name"), "飞鹊");
    ASSERT_TRUE(ini::write("config.ini", "boot", "x", "2"));
    ASSERT_TRUE(ini::write("config.ini", "new", "y", "3"));
    // The new x follows the section's last entry, ahead of the junk line. The GB18030 text comes
    // back as UTF-8, and its CRLF ends become LF.
    EXPECT_EQ(QString(bytesOf("config.ini")),
              "; 说明\n[Boot]\nname = 飞鹊 \nx=2\njunk\n\n[print]\nx=1\n[new]\ny=3\n");
}

TEST_F(IniFiles, ADamagedFileGivesDefaultsAndIsNeverOverwritten)
{
    EXPECT_FALSE(settingsProblem());
    // Byte 0x81 followed by 0x20 is valid in neither UTF-8 nor GB18030.
    for (const QByteArray &damaged : {QByteArray("[database]\npassword=x\n\x81\x20"), QByteArray(64, '\0')}) {
        put("tabrel.conf", damaged);
        EXPECT_EQ(password.value(), "initial");
        EXPECT_TRUE(settingsProblem().value().contains(folder.path("tabrel.conf")));
        EXPECT_FALSE(password.set("new"));
        EXPECT_FALSE(ini::write("tabrel.conf", "a", "b", "c"));
        EXPECT_EQ(bytesOf("tabrel.conf"), damaged);
    }
}

TEST_F(IniFiles, SettingsAreForTheOwnerOnly)
{
    put("tabrel.conf", "[database]\n");
    ASSERT_EQ(chmod(qPrintable(folder.path("tabrel.conf")), 0644), 0);
    ASSERT_TRUE(password.set(""));
    // A stored empty text counts as a value, so the default "initial" does not come back.
    EXPECT_EQ(password.value(), "");
    EXPECT_EQ(modeOf("tabrel.conf"), 0600u);
}

TEST_F(IniFiles, DataSourcesKeepTheirOtherValues)
{
    EXPECT_FALSE(data_sources::exists("vrn"));
    EXPECT_FALSE(data_sources::set("", "port", "1"));
    ASSERT_TRUE(data_sources::set("VRN", "SERVER", "host"));
    ASSERT_TRUE(data_sources::set("vrn", "PWD", "secret"));
    EXPECT_TRUE(data_sources::remove("vrn", "pwd"));
    EXPECT_FALSE(data_sources::remove("vrn", "pwd"));
    EXPECT_TRUE(data_sources::exists("vrn"));
    EXPECT_EQ(data_sources::value("vrn", "server"), "host");
    EXPECT_EQ(modeOf("datasources.conf"), 0600u);
}

} // namespace
