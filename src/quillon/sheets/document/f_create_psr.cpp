/*
 * Maps a report name to its file in the print template folder and fills that file from the shipped
 * definition named in dwsyntax.
 */
#include "quillon/sheets/document/f_create_psr.h"

#include "context/context.h"
#include "platform/core/paths.h"
#include "platform/data/definition_json.h"

#include <QDir>

QString templatePath(const QString &reportName)
{
    if (reportName.contains('/') || reportName.contains('\\'))
        return {};
    return paths::resolve("报表/" + reportName + ".psr");
}

QString f_create_psr(const QString &reportName)
{
    const QString path = templatePath(reportName);
    // Where a report has several rows, the one with the lowest id counts.
    const SingleRow base =
        sqlca().selectRow("select basedw from dwsyntax where reportdw = ? order by id limit 1", {reportName});
    if (path.isEmpty() || !base.ok())
        return {};
    QFile shipped(definition_json::resourcePath(base[0].toText()));
    // The definition is opened before the folder is made, so a missing one creates nothing.
    const bool written = shipped.exists() && shipped.open(QIODevice::ReadOnly) &&
                         QDir().mkpath(QFileInfo(path).path()) && paths::writeFile(path, shipped.readAll());
    return written ? path : QString();
}
