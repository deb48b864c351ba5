#include "support/spreadsheets.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace spreadsheets {

QStringList python(const QString &script, const QString &path)
{
    const QString preamble = "import datetime, sys, zipfile, openpyxl, xlrd, xlwt\npath = sys.argv[1]\n";
    QProcess process;
    process.start("/usr/bin/python3", {"-X", "utf8", "-c", preamble + script, path});
    const bool finished = process.waitForFinished(-1);
    EXPECT_TRUE(finished && process.exitCode() == 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

QStringList rowsOf(const QString &path)
{
    return python(R"py(
def shown(value):
    if value is None or value == '': return ''
    if isinstance(value, float) and value.is_integer(): return str(int(value))
    return repr(value) if isinstance(value, str) else str(value)

def old_value(cell):
    if cell.ctype != xlrd.XL_CELL_DATE: return cell.value
    moment = xlrd.xldate_as_datetime(cell.value, 0)
    return moment.time() if cell.value < 1 else moment

if zipfile.is_zipfile(path):
    rows = [['formula' if cell.data_type == 'f' else cell.value for cell in row]
            for sheet in openpyxl.load_workbook(open(path, 'rb')) for row in sheet.rows]
else:
    rows = [map(old_value, row) for sheet in xlrd.open_workbook(path).sheets() for row in sheet.get_rows()]
for row in rows: print('|'.join(map(shown, row)))
)py",
                  path);
}

} // namespace spreadsheets
