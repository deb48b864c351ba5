/*
 * Runs the file, disk, printer, network and clock helpers against the real system, mostly through
 * the shared object gnu_pubfunc. The file tests work in a temporary folder that serves as the
 * program's own, so a bare name and the full path of that folder reach the same file. Where the
 * outcome depends on the user's rights, as with echoes and the clock, the test first finds out or
 * gives up those rights. Helpers that can fail answer with false, an empty result, an invalid date
 * or -1, and the tests keep these apart from valid empty answers.
 */
#include "quillon/util/n_public_function.h"
#include "support/printers.h"
#include "support/program_folder.h"

#include "support/scripted_printer.h"

#include <QCoreApplication>
#include <QLockFile>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <unistd.h>

namespace {

class FileUtilities : public testing::Test
{
protected:
    // Writes by the bare name but returns the full path, because some helpers, such as the move,
    // refuse a bare source. A failed write is reported and the test goes on, since ASSERT macros
    // cannot be used in a function that returns a value.
    QString make(const QString &name, const QByteArray &content)
    {
        EXPECT_TRUE(f_filewrite(name, content));
        return folder.path(name);
    }

    TempProgramFolder folder;
};

TEST_F(FileUtilities, ReadOnlyIsTheWriteBitAndGuardsAgainstDeleting)
{
    const QString file = make("a.txt", "a");
    // An empty text is an answer, a plain file without attributes; a missing file gives no answer
    // at all.
    EXPECT_EQ(gnu_pubfunc.uf_file_getattributes(file), "");
    EXPECT_EQ(gnu_pubfunc.uf_file_getattributes(folder.path()), "D");
    EXPECT_FALSE(gnu_pubfunc.uf_file_getattributes("missing"));
    EXPECT_FALSE(gnu_pubfunc.uf_file_setattributes("missing", "R+"));

    // With both signs for one attribute the file stays writable. The next call shows that small
    // letters and commas are accepted, and that h+ succeeds without showing up among the
    // attributes.
    EXPECT_TRUE(gnu_pubfunc.uf_file_setattributes(file, "R-R+"));
    EXPECT_EQ(gnu_pubfunc.uf_file_getattributes(file), "");
    EXPECT_TRUE(gnu_pubfunc.uf_file_setattributes(file, "h+,r+"));
    EXPECT_EQ(gnu_pubfunc.uf_file_getattributes(file), "R");
    // Deleting spares a read-only file unless the second argument is false.
    EXPECT_FALSE(gnu_pubfunc.uf_file_delete(file));
    EXPECT_TRUE(gnu_pubfunc.uf_file_delete(file, false));
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(FileUtilities, MovingCompletesTheNameAndReplacesOnlyWhenAsked)
{
    const QString source = make("x.txt", "new");
    ASSERT_TRUE(gnu_pubfunc.uf_directory_create("子目录"));
    const QString target = make("子目录/x.txt", "old");
    gnu_pubfunc.uf_file_setattributes(target, "R+");

    EXPECT_FALSE(gnu_pubfunc.uf_file_move("x.txt", "y.txt")) << "the source must be a full path";
    // Even with replacing allowed, a target that differs from the source only in case is refused.
    EXPECT_FALSE(gnu_pubfunc.uf_file_move(source, "X.TXT", false));
    EXPECT_FALSE(gnu_pubfunc.uf_file_move(source, "子目录"));
    EXPECT_EQ(f_fileread(target), "old");
    // The target names only a folder, ended by a backslash, so the file keeps its own name there.
    // With false it replaces x.txt although that one is read-only.
    EXPECT_TRUE(gnu_pubfunc.uf_file_move(source, "子目录\\", false));
    EXPECT_EQ(f_fileread(target), "new");
    EXPECT_FALSE(QFile::exists(source));
    // The folder still holds the moved x.txt, and only an empty one may be removed.
    EXPECT_FALSE(gnu_pubfunc.uf_directory_remove("子目录"));
}

TEST_F(FileUtilities, AFailedMoveKeepsTheTarget)
{
    // Readable, and beyond anybody's power to move.
    const QString target = make("kept.txt", "old");
    EXPECT_FALSE(gnu_pubfunc.uf_file_move("/proc/version", target, false));
    EXPECT_EQ(f_fileread(target), "old");
    // No half-made copy or set-aside original may stay beside the target.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"kept.txt"});
}

TEST_F(FileUtilities, CopyAndRename)
{
    const QString source = make("a.txt", "new");
    const QString target = make("b.txt", "old");
    EXPECT_FALSE(gnu_pubfunc.uf_file_copy(source, target));
    EXPECT_FALSE(gnu_pubfunc.uf_file_rename(source, "b.txt"));
    EXPECT_EQ(f_fileread(target), "old");
    EXPECT_TRUE(gnu_pubfunc.uf_file_copy(source, target, false));
    EXPECT_EQ(f_fileread(target), "new");

    gnu_pubfunc.uf_directory_create("other");
    // Renaming stays within the folder of the source; a path into another folder is refused even
    // though that folder exists.
    EXPECT_FALSE(gnu_pubfunc.uf_file_rename(source, folder.path("other/c.txt")));
    EXPECT_TRUE(gnu_pubfunc.uf_file_rename(source, "c.txt"));
    EXPECT_EQ(f_fileread("c.txt"), "new");
}

TEST_F(FileUtilities, WholeFilesAndTheirTimes)
{
    // Two bytes for each character make 40000 bytes, all of which must arrive in one text.
    EXPECT_EQ(gnu_pubfunc.pub_f_readfile(make("gbk.txt", QByteArray("\xd6\xd0").repeated(20000))),
              QString(20000, u'中'));
    EXPECT_EQ(gnu_pubfunc.pub_f_readfile(make("empty.txt", {})), "");
    // In GBK the byte E9 opens a pair, and here nothing follows it, so the file gives no text
    // rather than a damaged one.
    EXPECT_FALSE(gnu_pubfunc.pub_f_readfile(make("latin1.txt", "Caf\xE9")));
    EXPECT_FALSE(gnu_pubfunc.pub_f_readfile("missing"));
    // Writing nothing over the 40000 bytes must cut the file to zero length, not leave the old
    // content.
    EXPECT_EQ(QFileInfo(make("gbk.txt", {})).size(), 0);

    const QDateTime moment({2024, 2, 29}, {23, 59, 58});
    QFile file(folder.path("gbk.txt"));
    // The file gets 750 milliseconds more than is expected back: the time is cut to whole seconds,
    // not rounded up to 23:59:59.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite) &&
                file.setFileTime(moment.addMSecs(750), QFile::FileModificationTime));
    EXPECT_EQ(gnu_pubfunc.uf_file_getdatetime("gbk.txt", FileFunctions::FileTime::Modified), moment);
    EXPECT_FALSE(gnu_pubfunc.uf_file_getdatetime("missing", FileFunctions::FileTime::Modified).isValid());
}

TEST(SystemUtilities, setsThePaperOfTheRunInTenthsOfAMillimetre)
{
    const ScriptedPrinter printer;
    EXPECT_TRUE(SystemFunctions::uf_printer_setpapersize(1400, 2415, 1));
    EXPECT_FALSE(SystemFunctions::uf_printer_setpapersize(0, 1400, 2));
    EXPECT_FALSE(SystemFunctions::uf_printer_setpapersize(2100, 2970, 3));
    // The two refused calls leave the accepted paper in force. Its 1400 and 2415 tenths come back
    // as 241.5 by 140 mm, with the sides in the other order.
    EXPECT_EQ(Paper::of({}).millimetres(), QSizeF(241.5, 140));
}

TEST(SystemUtilities, DrivesAreMountedVolumes)
{
    EXPECT_TRUE(gnu_pubfunc.uf_disk_getavailable().startsWith('C'));
    // Drive C and the root folder are one volume, whatever path follows the letter.
    EXPECT_EQ(gnu_pubfunc.uf_disk_getserialnumber("c:\\temp").value(),
              gnu_pubfunc.uf_disk_getserialnumber("/").value());
    EXPECT_GE(gnu_pubfunc.uf_disk_getfreespace("C"), 0);
    EXPECT_EQ(gnu_pubfunc.uf_disk_gettype("/dev/shm"), "RAMDISK");
    for (const char *none : {"", "A"}) {
        EXPECT_FALSE(gnu_pubfunc.uf_disk_gettype(none));
        EXPECT_FALSE(gnu_pubfunc.uf_disk_getvolumename(none));
        // Zero would mean a full disk, so a drive that does not exist answers -1.
        EXPECT_EQ(gnu_pubfunc.uf_disk_getfreespace(none), -1);
    }
}

TEST(SystemUtilities, OnlyAnEchoReplyCountsAsAPing)
{
    // The name of the loopback is refused too, although its numeric address is answered below.
    for (const char *address : {"localhost", "255.255.255.255", "192.0.2.213", ""})
        EXPECT_FALSE(gnu_pubfunc.uf_network_ping(address)) << address;

    // A failed socket call gives -1, so the larger value is negative only if this user can open
    // neither kind of ICMP socket.
    const int probe =
        std::max(socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP), socket(AF_INET, SOCK_RAW, IPPROTO_ICMP));
    EXPECT_EQ(gnu_pubfunc.uf_network_ping("127.0.0.1"), probe >= 0) << "it takes a user who may send echoes";

    // Builds an optional IP header, the 8 bytes of ICMP header and 20 blanks of payload.
    const auto packet = [](quint8 type, quint8 code, quint16 sequence, QByteArray ipHeader = {}) {
        icmphdr header{.type = type, .code = code, .checksum = 0, .un = {}};
        header.un.echo.sequence = sequence;
        return ipHeader + QByteArray(reinterpret_cast<const char *>(&header), sizeof header) +
               QByteArray(20, ' ');
    };
    // 0x45 stands for version 4 and a header of 5 words, 5 * 4 = 20 bytes, which must be skipped
    // to reach the ICMP part.
    const QByteArray ipHeader = QByteArray(1, '\x45') + QByteArray(19, '\0');
    const struct {
        QByteArray packet;
        // A raw socket delivers the IP header in front of the message, a datagram socket does not.
        bool raw, reply;
    } cases[] = {
        {packet(ICMP_ECHOREPLY, 0, 7), false, true},
        {packet(ICMP_ECHOREPLY, 0, 7, ipHeader), true, true},
        {packet(ICMP_ECHOREPLY, 0, 8), false, false},
        {packet(ICMP_ECHOREPLY, 1, 7), false, false},
        {packet(ICMP_DEST_UNREACH, ICMP_HOST_UNREACH, 7), false, false},
        {packet(ICMP_DEST_UNREACH, ICMP_PORT_UNREACH, 7, ipHeader), true, false},
        {packet(ICMP_TIME_EXCEEDED, 0, 7, ipHeader), true, false},
        {packet(ICMP_ECHO, 0, 7, ipHeader), true, false}, // our own request, seen on the loopback
        {packet(ICMP_ECHOREPLY, 0, 7).left(7), false, false},
        {ipHeader, true, false},
        {{}, true, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isEchoReply(c.packet, c.raw, 7), c.reply) << c.packet.toHex().toStdString();
}

TEST(SystemUtilities, TheProgramsFolderAndNameMakeItsPath)
{
    const QString folder = gnu_pubfunc.uf_application_getlocation();
    EXPECT_TRUE(folder.endsWith('/'));
    EXPECT_EQ(folder + gnu_pubfunc.uf_application_getfilename(), QCoreApplication::applicationFilePath());
    EXPECT_TRUE(gnu_pubfunc.uf_directory_gettemp().endsWith('/'));
    EXPECT_TRUE(gnu_pubfunc.uf_directory_isavailable(gnu_pubfunc.uf_directory_gettemp()));
    EXPECT_TRUE(QFileInfo(gnu_pubfunc.uf_directory_getsystem() + "/" + "ls").isExecutable());
}

TEST(SystemUtilities, SettingTheClockMakesTheCallAndReportsItsRefusal)
{
    // As nobody, whom no system lets set its clock; a test must not change it.
    const auto asNobody = [] {
        // If root cannot drop its rights, the child leaves with 2 before touching the clock, and
        // the test fails.
        if (geteuid() == 0 && setuid(65534) != 0)
            std::_Exit(2);
        // Exit code 0 stands for the refusal that the test expects.
        std::_Exit(gnu_pubfunc.uf_system_setdatetime(QDateTime::currentDateTime()) ? 1 : 0);
    };
    // This style starts the test program anew for the child instead of only forking, which matters
    // once other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(asNobody(), testing::ExitedWithCode(0), "");
    EXPECT_FALSE(gnu_pubfunc.uf_system_setdatetime({}));
}

TEST(SystemUtilities, ARunningInstanceIsFoundButNeverTheOwnProcess)
{
    static const QTemporaryDir runtime; // outlives the lock, which lasts as long as the process
    const QByteArray before = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    const auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", before); });

    QLockFile otherInstance(runtime.filePath("tabrel.lock"));
    // A lock held through another QLockFile counts as another instance, even within this process.
    ASSERT_TRUE(otherInstance.tryLock());
    EXPECT_TRUE(gnu_pubfunc.uf_application_isrunning());
    otherInstance.unlock();
    // The first call after the release takes the lock for this process. The second must not
    // mistake that lock for another instance, and the last line shows that it is still held.
    EXPECT_FALSE(gnu_pubfunc.uf_application_isrunning());
    EXPECT_FALSE(gnu_pubfunc.uf_application_isrunning());
    EXPECT_FALSE(otherInstance.tryLock());
}

} // namespace
