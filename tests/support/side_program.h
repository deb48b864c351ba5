#pragma once

#include "support/virtual_display.h"

#include <QProcess>
#include <QTemporaryDir>

#include <functional>

// A small program of the tests' own that shows real windows on a display: this test program once more,
// which runs the part of that name in place of the tests, with no test harness around it. What it prints
// comes back a line at a time; it is killed with its test. Its temporary folders lie in one of the test's,
// which goes once the program has ended, with what a killed program could not remove.
class SideProgram
{
public:
    using Part = std::function<int()>;

    // A file's static variable of this type makes the part known by its name.
    struct Entry {
        Entry(const char *name, Part part);
    };

    // It runs in that program folder, or else in the tests' own.
    SideProgram(const QString &part, const VirtualDisplay &display, const QString &folder = {});
    ~SideProgram();

    // The words of the next line that begins with this word; none once the program has ended, or when it
    // wrote no such line in time. silence() then tells which.
    QStringList await(const QString &word, int patienceMs = VirtualDisplay::patienceMs);
    QString silence() const { return m_silence; }

    // The other side, for main().
    static bool isThisProcess();
    static int work();
    // For the other side: writes a line whole and at once, from whichever thread.
    static void tell(const QString &line);

private:
    QTemporaryDir m_temporary;
    QProcess m_process;
    QString m_silence;
};
