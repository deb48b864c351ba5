#pragma once

#include "platform/core/paths.h"
#include "support/kept_folder.h"

#include <QTemporaryDir>

// An empty temporary folder that is the program folder while the object lives. It stays after a failed test.
class TempProgramFolder
{
public:
    TempProgramFolder() { paths::setProgramFolder(m_folder.path()); }
    ~TempProgramFolder()
    {
        paths::setProgramFolder(m_previous);
        keepIfFailed(m_folder, "The program folder");
    }

    QString path() const { return m_folder.path(); }
    QString path(const QString &name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
    QString m_previous = paths::programFolder();
};
