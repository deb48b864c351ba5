#pragma once

#include "platform/core/paths.h"

#include <QTemporaryDir>

// An empty temporary folder that is the program folder while the object lives.
class TempProgramFolder
{
public:
    TempProgramFolder() { paths::setProgramFolder(m_folder.path()); }
    ~TempProgramFolder() { paths::setProgramFolder(m_previous); }

    QString path() const { return m_folder.path(); }
    QString path(const QString &name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
    QString m_previous = paths::programFolder();
};
