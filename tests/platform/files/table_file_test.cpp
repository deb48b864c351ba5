/*
 * Checks writeTable and readTable against each other and against Python libraries. A test has our
 * code write a table, or a script make a workbook, and reads it back as one text for each row, so
 * an expected list can show cells or a refusal. Cases that those writers do not produce come from
 * changed bytes: helpers rebuild the records of an xls stream or replace the sheet inside an xlsx.
 * Paths are reused, so a file has to be read or copied before the next one is made.
 */
#include "platform/files/table_file.h"

#include "platform/core/paths.h"
#include "platform/core/waiting.h"
#include "platform/files/compound_file.h"

#include "support/child_processes.h"
#include "support/printers.h"
#include "support/program_folder.h"
#include "support/spreadsheets.h"

#include <QDir>
#include <QRandomGenerator>
#include <QtEndian>

#include <gmock/gmock.h>

#include <csignal>
#include <sys/resource.h>

namespace {

using encodings::Encoding;
using files::Format;
using spreadsheets::python;
using testing::ElementsAre;

const QDate day(2024, 1, 5);
const QTime morning(9, 30, 15);

files::Table goods()
{
    // These are values that formats easily lose: the zeros of 007, a character outside GBK, an
    // integer with more digits than a double holds, the first day of the 1900 calendar, and a text
    // that looks like a formula. The last two names agree in their first ten characters, the most
    // a dbf field name holds, so one becomes quantity_a and the other quantity_1.
    return {{{"code", "编号"},
             {"name", "名称"},
             {"price", "单价"},
             {"quantity", "数量"},
             {"day", "日期"},
             {"quantity_at_1", "时刻"},
             {"quantity_at_2", "时间"}},
            {{"007", "螺丝 <M4>, \"长\" & 𠮷", *Decimal::parse(u"12.5"), 1001, day, QDateTime(day, morning),
              morning},
             {"=1+1", {}, *Decimal::parse(u"-0.1"), 123456789012345678, QDate(1900, 1, 1), {}, {}}}};
}

class TableFile : public testing::Test
{
protected:
    // Each call replaces the file of the call before. The name ends in txt whatever the format, so
    // it gives the reader no hint.
    QString written(const files::Table &table, Format format, const files::WriteOptions &options = {})
    {
        const QString path = folder.path("表.txt");
        QString error;
        EXPECT_TRUE(files::writeTable(path, table, format, options, &error)) << qPrintable(error);
        return path;
    }

    QString fileWith(const QByteArray &content, const QString &name = "given.xls")
    {
        EXPECT_TRUE(paths::writeFile(folder.path(name), content));
        return folder.path(name);
    }

    // The script finds the target in its variable path. Each call uses made.xls again, for xlsx
    // content too, so a test that needs two books has to copy the first.
    QString madeBy(const QString &script)
    {
        python(script, folder.path("made.xls"));
        return folder.path("made.xls");
    }

    // One text for each row, or the error alone.
    static QStringList read(const QString &path)
    {
        QString error;
        const auto rows = files::readTable(path, &error);
        QStringList lines;
        // A failed read becomes one row with one cell, the message, which tests compare word for
        // word.
        for (const ValueList &row : rows.value_or(files::Rows{{error}})) {
            QStringList cells;
            for (const Value &value : row)
                cells << value.toText();
            lines << cells.join('|');
        }
        return lines;
    }

    TempProgramFolder folder;
};

TEST_F(TableFile, otherReadersFindTypedCellsInOurWorkbooks)
{
    // The quotes in the expected lines mark texts. 123456789012345678 is one of them, since a
    // double would change its last digits, while 1001 stays a number.
    for (const Format format : {Format::Xls, Format::Xlsx}) {
        EXPECT_THAT(
            spreadsheets::rowsOf(written(goods(), format)),
            ElementsAre(
                "'编号'|'名称'|'单价'|'数量'|'日期'|'时刻'|'时间'",
                "'007'|'螺丝 <M4>, \"长\" & 𠮷'|12.5|1001|2024-01-05 00:00:00|2024-01-05 09:30:15|09:30:15",
                "'=1+1'||-0.1|'123456789012345678'|1900-01-01 00:00:00||"));
    }
    // A character beyond the code page, which a reader would refuse, is given up.
    EXPECT_THAT(python(R"py(
import dbf
table = dbf.Table(path)
table.open()
print(str(table.codepage).split()[0], '|'.join(table.field_names))
for row in table: print('|'.join('' if value is None else str(value).strip() for value in row))
)py",
                       fileWith(*paths::readFile(written(goods(), Format::Dbf)), "goods.dbf")),
                ElementsAre("cp936 code|name|price|quantity|day|quantity_a|quantity_1",
                            "007|螺丝 <M4>, \"长\" & ?|12.5|1001|2024-01-05|2024-01-05 09:30:15|09:30:15",
                            "=1+1||-0.1|123456789012345678|1900-01-01||"));
}

TEST_F(TableFile, everyImportableFormatReadsBackWhateverItsName)
{
    for (const Format format :
         {Format::Text, Format::Csv, Format::Xml, Format::Dbf, Format::Xls, Format::Xlsx}) {
        for (const Encoding encoding : {Encoding::Utf8, Encoding::Utf16Le}) {
            const QString path = written(goods(), format, {false, encoding});
            // Apart from csv, the copy has an ending that names no format, so the type has to be
            // found in the bytes.
            const QString name = folder.path(format == Format::Csv ? "a.csv" : "a.dat");
            ASSERT_TRUE(paths::writeFile(name, *paths::readFile(path)));
            const QString beyondGbk = format == Format::Dbf ? "?" : "𠮷";
            // The options leave out the headings, so two rows come back. The second ends after the
            // date: its last two cells are empty and are not returned, unlike the empty one in the
            // middle.
            EXPECT_THAT(read(name), ElementsAre("007|螺丝 <M4>, \"长\" & " + beyondGbk +
                                                    "|12.5|1001|2024-01-05|2024-01-05 09:30:15|09:30:15",
                                                "=1+1||-0.1|123456789012345678|1900-01-01"))
                << int(format);
        }
    }
}

// A name that the user picked is read as it stands: a backslash is part of it, and so is its letter case.
TEST_F(TableFile, theFileReadIsTheOneNamed)
{
    // With the folder x in place, x/y.csv is a file inside it and x\y.csv a file beside it. Each
    // contains its own name, so the text read tells which one was opened.
    ASSERT_TRUE(QDir(folder.path()).mkdir("x"));
    for (const QString name : {"x\\y.csv", "x/y.csv", "a.csv"})
        fileWith(name.toUtf8(), name);
    const std::pair<QString, QString> cases[] = {
        {"x\\y.csv", "x\\y.csv"},  {"x/y.csv", "x/y.csv"},      {"a.csv", "a.csv"},
        {"A.csv", "无法打开文件"}, {"X/Y.csv", "无法打开文件"},
    };
    // The local name read is the expected text and hides the fixture's method, hence the qualified
    // call.
    for (const auto &[name, read] : cases)
        EXPECT_THAT(TableFile::read(folder.path(name)), ElementsAre(read)) << qPrintable(name);
}

TEST_F(TableFile, aLongXlsContinuesOnAFurtherSheet)
{
    files::Table table{{{"n", "序号"}, {"text", "摘要"}}, {{0, QString("𠮷").repeated(3000)}}};
    // With the row above, that makes 70000 rows. A sheet has 65536, one of them for the headings,
    // so rows 0 to 65534 fill the first; 65535 to 69999 are 4465 rows, or 4466 with the headings
    // repeated.
    for (int n = 1; n < 70000; ++n)
        table.rows.push_back({n, QString("第%1行").arg(n).leftJustified(50, '.')});
    const QString path = written(table, Format::Xls);

    EXPECT_THAT(
        python("for s in xlrd.open_workbook(path).sheets():\n"
               "    print(s.nrows, s.cell_value(0, 0), len(s.cell_value(1, 1)), s.cell_value(-1, 1)[:7])",
               path),
        ElementsAre("65536 序号 3000 第65534行", "4466 序号 50 第69999行"));
    // Read back whole, the headings of the further sheet once.
    QString error;
    const auto rows = files::readTable(path, &error);
    ASSERT_TRUE(rows) << qPrintable(error);
    EXPECT_EQ(rows->size(), 70001);
    EXPECT_TRUE(rows->mid(1) == table.rows);

    // Without headings, a further sheet cannot be told from another table: the book is refused with its name.
    EXPECT_THAT(read(written(table, Format::Xls, {.headings = false})),
                ElementsAre("工作表“Sheet1”已满 65536 行，后面的工作表“Sheet2”中还有数据，但标题与它不同，"
                            "无法确定是否接着它，没有导入任何数据。请把要导入的数据放在一张工作表中，"
                            "或另存为 xlsx 或 csv 文件后再导入"));
}

TEST_F(TableFile, textFormatsKeepTheirShape)
{
    // A text that starts with @, = or + gets an apostrophe in front; -5 is a number and gets none.
    // '=x has one already and gets a second: the reader takes one off, and without the doubling it
    // would come back as =x.
    const files::Table table{{{"a", "甲"}, {"b", "乙"}},
                             {{"a\tb\r\nc", -5}, {"@SUM(1)", "'=x"}, {"=HYPERLINK(\"http://x\")", "+1"}}};
    const auto content = [&](Format format, const files::WriteOptions &options = {}) {
        return *encodings::decodeStrictly(*paths::readFile(written(table, format, options))).text;
    };

    // A spreadsheet program opens the text file as cells: what looks like a formula stays a text there.
    EXPECT_EQ(content(Format::Text),
              "甲\t乙\r\na b c\t-5\r\n'@SUM(1)\t''=x\r\n'=HYPERLINK(\"http://x\")\t'+1\r\n");
    EXPECT_THAT(read(written(table, Format::Text)),
                ElementsAre("甲|乙", "a b c|-5", "@SUM(1)|'=x", "=HYPERLINK(\"http://x\")|+1"));
    EXPECT_EQ(content(Format::Text, {.guardFormulas = false}),
              "甲\t乙\r\na b c\t-5\r\n@SUM(1)\t'=x\r\n=HYPERLINK(\"http://x\")\t+1\r\n");
    EXPECT_EQ(content(Format::Csv), "\"甲\",\"乙\"\r\n\"a\tb\r\nc\",-5\r\n\"'@SUM(1)\",\"''=x\"\r\n"
                                    "\"'=HYPERLINK(\"\"http://x\"\")\",\"'+1\"\r\n");
    EXPECT_THAT(read(fileWith(content(Format::Csv).toUtf8())),
                ElementsAre("甲|乙", "a\tb\r\nc|-5", "@SUM(1)|'=x", "=HYPERLINK(\"http://x\")|+1"));
    EXPECT_THAT(content(Format::Html).toStdString(),
                testing::ContainsRegex("mso-number-format[^>]*>a\tb<br>c</td><td>-5</td>"));
    // Eight bytes: the mark FF FE, 2D 4E for U+4E2D, and two bytes each for CR and LF.
    EXPECT_EQ(paths::readFile(written({{{"a"}}, {{"中"}}}, Format::Text, {false, Encoding::Utf16Le})),
              QByteArray("\xFF\xFE\x2D\x4E\r\0\n\0", 8));
    // A single column has no tab, so the comma in its text must not make the reader take the file
    // for csv and split the row.
    EXPECT_THAT(read(written({{{"a"}}, {{"one, column"}}}, Format::Text, {false})),
                ElementsAre("one, column"));
}

TEST_F(TableFile, htmlTellsSpreadsheetsWhatEachCellIs)
{
    const QString html = *encodings::decodeStrictly(*paths::readFile(written(goods(), Format::Html))).text;
    // The \@ format marks a cell as text. Without it a spreadsheet would show 007 as 7, take =1+1
    // as a formula and round the long number.
    const QString asText = R"(<td style="mso-number-format:'\@'" sdnum="1033;0;@">)";
    for (const char *text : {"007", "=1+1", "123456789012345678"})
        EXPECT_TRUE(html.contains(asText + text + "</td>")) << text;
    EXPECT_TRUE(html.contains("<td>1001</td>"));
    // sdval has the number behind the shown text: day 45296 here, and below 34215 / 86400 of a day
    // for 09:30:15.
    EXPECT_TRUE(html.contains(
        R"(mso-number-format:'yyyy\-mm\-dd'" sdval="45296" sdnum="1033;0;YYYY-MM-DD">2024-01-05<)"));
    EXPECT_TRUE(html.contains(R"(sdval="0.396006944444444" sdnum="1033;0;HH:MM:SS">09:30:15<)"));
}

TEST_F(TableFile, dbfTextIsReadInTheCodePageThatTheFileDeclares)
{
    // Built by hand so that the declared code page and the encoding of the text can be chosen
    // apart. The header is 32 bytes, 32 more for each field and a closing byte, here 97; a record
    // has one byte for the deletion mark before its 6 + 8.
    const QString writer = R"py(
import struct
def dbf(code_page, encoding):
    fields = [(b'CODE', b'C', 6, 0), (b'PRICE', b'N', 8, 1)]
    records = [('007', '1001.0'), ('螺母', '3.5')]
    header = struct.pack('<BBBBIHH17xBH', 3, 124, 1, 5, len(records), 33 + 32 * len(fields),
                         1 + sum(f[2] for f in fields), code_page, 0)
    for name, kind, size, places in fields:
        header += struct.pack('<11scIBB14x', name, kind, 0, size, places)
    body = b''.join(b' ' + a.encode(encoding).ljust(6) + b.encode().rjust(8) for a, b in records)
    return header + b'\r' + body + b'\x1a'
)py";
    // Code page 0 declares nothing, and UTF-8 is recognized then. 螺母 fills the six bytes of its
    // field in UTF-8 and has two spaces after it in GBK.
    for (const char *made : {"dbf(0, 'utf-8')", "dbf(0x7A, 'gbk')", "dbf(0x4D, 'gbk')"}) {
        EXPECT_THAT(read(madeBy(writer + "open(path, 'wb').write(" + made + ")")),
                    ElementsAre("007|1001", "螺母|3.5"))
            << made;
    }
}

TEST_F(TableFile, csvMayBeGb18030)
{
    // Nothing in a csv names its encoding, so it is found from the bytes. The quoted comma stays
    // in its cell, the doubled quotes become single ones, and the blank line stays as an empty
    // row.
    const QByteArray csv = encodings::encode(u"编号,名称\n007,\"镀锌,\"\"大\"\"\"\n\n,末", Encoding::Gb18030);
    EXPECT_THAT(read(fileWith(csv)), ElementsAre("编号|名称", "007|镀锌,\"大\"", "", "|末"));
}

TEST_F(TableFile, readsTheActiveSheetOfOtherWriters)
{
    // The cells begin at B2, so an empty row and an empty first cell come before them. 0.1 + 0.2
    // is stored as 0.30000000000000004 and has to read as 0.3. If the first sheet were read
    // instead of the active one, other would show.
    const auto expected = ElementsAre("", "|007|1001|0.3|2024-01-05|2024-01-05 09:30:15|09:30:15");
    const QString cells = R"py(
cells = [('007', '@'), (1001.0, '0.00'), (0.1 + 0.2, '0.0'), (datetime.date(2024, 1, 5), 'yyyy"年"m"月"d"日"'),
         (datetime.datetime(2024, 1, 5, 9, 30, 15), 'yyyy/mm/dd hh:mm:ss'), (datetime.time(9, 30, 15), 'h:mm:ss')]
)py";
    EXPECT_THAT(read(madeBy(cells + R"py(
book = xlwt.Workbook()
book.add_sheet('other').write(0, 0, 'other')
sheet = book.add_sheet('active')
for n, (value, mask) in enumerate(cells): sheet.write(1, n + 1, value, xlwt.easyxf(num_format_str=mask))
book.active_sheet = 1
book.save(path))py")),
                expected);
    EXPECT_THAT(read(madeBy(cells + R"py(
book = openpyxl.Workbook()
book.epoch = openpyxl.utils.datetime.CALENDAR_MAC_1904
book.active['A1'] = 'other'
book.active = sheet = book.create_sheet()
for n, (value, mask) in enumerate(cells): sheet.cell(2, n + 2, value).number_format = mask
book.save(path))py")),
                expected);
}

TEST_F(TableFile, readsTheResultsOfXlsFormulas)
{
    // xlwt stores no result: the eight bytes that it leaves end in FF FF, which marks a result
    // that is not a number. A double of the same length replaces them, so no position in the file
    // moves.
    EXPECT_THAT(read(madeBy(R"py(
import struct
book = xlwt.Workbook()
book.add_sheet('a').write(0, 1, xlwt.Formula('2*6.25'))
book.save(path)
content = open(path, 'rb').read()
open(path, 'wb').write(content.replace(b'\3\0\0\0\0\0\xff\xff', struct.pack('<d', 12.5))))py")),
                ElementsAre("|12.5"));
}

// 43834 is 45296 - 1462, the days between the two calendars. Each round of the script's loop
// replaces one marker, so the results go to the formulas in file order. The same 0.25 is a date
// with a time under one format and a time alone under the other.
TEST_F(TableFile, datesOfA1904WorkbookKeepTheirDay)
{
    // The cached results of DATE(2024,1,5) and of a date-time formula, as days since 1904.
    EXPECT_THAT(read(madeBy(R"py(
import struct
book = xlwt.Workbook()
book.dates_1904 = True
sheet = book.add_sheet('a')
sheet.write(0, 0, datetime.date(2024, 1, 5), xlwt.easyxf(num_format_str='yyyy-mm-dd'))
sheet.write(0, 1, xlwt.Formula('DATE(2024,1,5)'), xlwt.easyxf(num_format_str='yyyy-mm-dd'))
sheet.write(0, 2, xlwt.Formula('DATE(1904,1,1)+0.25'), xlwt.easyxf(num_format_str='yyyy/m/d h:mm'))
sheet.write(0, 3, xlwt.Formula('TIME(6,0,0)'), xlwt.easyxf(num_format_str='h:mm:ss'))
book.save(path)
content = open(path, 'rb').read()
results = iter([43834.0, 0.25, 0.25])
marker = b'\3\0\0\0\0\0\xff\xff'
while marker in content: content = content.replace(marker, struct.pack('<d', next(results)), 1)
open(path, 'wb').write(content))py")),
                ElementsAre("2024-01-05|2024-01-05|1904-01-01 06:00:00|06:00:00"));

    // A time typed into a date-time cell: the office suite shows it on 1904-01-01.
    EXPECT_THAT(read(madeBy(R"py(
book = openpyxl.Workbook()
book.epoch = openpyxl.utils.datetime.CALENDAR_MAC_1904
book.active.cell(1, 1, datetime.datetime(1904, 1, 1, 9, 30)).number_format = 'yyyy-mm-dd hh:mm'
book.active.cell(1, 2, datetime.time(9, 30)).number_format = 'h:mm:ss'
book.save(path))py")),
                ElementsAre("1904-01-01 09:30:00|09:30:00"));
}

TEST_F(TableFile, spansOfTimeAreReadAsTheirFormatShowsThem)
{
    // The first format is a built-in one of both file formats, the others are the workbook's own.
    const QString cells = R"py(
cells = [(1.5, '[h]:mm:ss'), (1.5, '[mm]:ss'), (1.25 + 30 / 86400, '[h]"小时"mm"分"ss"秒"'), (51.84 / 86400, '[ss].00'),
         (-0.75, '[h]:mm'), (0.5, 'h:mm:ss')]
)py";
    // 1.5 days are 36 hours or 2160 minutes: a unit in brackets is not cut at a day or an hour.
    // 1.25 days and 30 seconds give 30 hours, and -0.75 gives -18:00. The last format has no
    // brackets, so its 0.5 is a time of day.
    const auto expected = ElementsAre("36:00:00|2160:00|30小时00分30秒|51.84|-18:00|12:00:00");
    // A span counts from no date, so both calendars have to give the same texts.
    for (const char *epoch : {"False", "True"}) {
        EXPECT_THAT(read(madeBy(cells + R"py(
book = xlwt.Workbook()
book.dates_1904 = )py" + epoch + R"py(
sheet = book.add_sheet('a')
for n, (value, mask) in enumerate(cells): sheet.write(0, n, value, xlwt.easyxf(num_format_str=mask))
book.save(path))py")),
                    expected)
            << "xls " << epoch;
        EXPECT_THAT(read(madeBy(cells + R"py(
book = openpyxl.Workbook()
if )py" + epoch + R"py(: book.epoch = openpyxl.utils.datetime.CALENDAR_MAC_1904
for n, (value, mask) in enumerate(cells): book.active.cell(1, n + 1, value).number_format = mask
book.save(path))py")),
                    expected)
            << "xlsx " << epoch;
    }
}

// 12.34 can be held as 1234 with a flag to divide by 100, while 123456789.125 needs a full double;
// both forms have to give the exact decimal text.
TEST_F(TableFile, readsXlsNumbersInEachOfTheirRecords)
{
    // Whole numbers and some decimals go into compact records, several cells to one; a boolean, which is its
    // text, goes into its own.
    EXPECT_THAT(read(madeBy(R"py(
book = xlwt.Workbook()
sheet = book.add_sheet('a')
for n, value in enumerate([1001, -5, 12.34, 0.5, True, 123456789.125, -123456.78]): sheet.write(0, n, value)
sheet.write(1, 2, 7)
book.save(path))py")),
                ElementsAre("1001|-5|12.34|0.5|TRUE|123456789.125|-123456.78", "||7"));
}

TEST_F(TableFile, longXlsTextsAreReadWhole)
{
    // A record holds at most 8224 bytes, so these texts run on into further records. The z shows
    // that the end is not lost, and 32767 is the most characters that a cell can hold.
    EXPECT_THAT(read(madeBy(R"py(
book = xlwt.Workbook()
sheet = book.add_sheet('a')
sheet.write(0, 0, 'a' * 20000)
sheet.write(0, 1, '长' * 9000 + 'z')
sheet.write(1, 0, 'b' * 32767)
book.save(path))py")),
                ElementsAre(QString(20000, 'a') + "|" + QString(9000, u'长') + "z", QString(32767, 'b')));
}

// A record is its type and its body size, two bytes each with the low byte first, and then the
// body. A caller has to split a body longer than 8224 bytes itself.
QByteArray biffRecord(quint16 type, const QByteArray &body)
{
    QByteArray record(4, 0);
    qToLittleEndian(type, record.data());
    qToLittleEndian(quint16(body.size()), record.data() + 2);
    return record + body;
}

// Gives each formula of the workbook's stream, in their order, the cached result that the office suite
// writes and our writer leaves empty: the eight bytes of the result, and the records that follow it.
void giveFormulaResults(const QString &path, const QList<std::pair<QByteArray, QByteArray>> &results)
{
    const QByteArray stream = files::compoundStream(*paths::readFile(path), "Workbook");
    QByteArray patched;
    qsizetype formulas = 0;
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const auto type = qFromLittleEndian<quint16>(stream.constData() + at);
        const auto size = qFromLittleEndian<quint16>(stream.constData() + at + 2);
        QByteArray body = stream.mid(at + 4, size);
        at += 4 + size;
        // 0x0006 is a formula. Once the results have run out, further formulas are copied as they
        // are.
        if (type != 0x0006 || formulas >= results.size()) {
            patched += biffRecord(type, body);
            continue;
        }
        const auto &[result, following] = results[formulas++];
        // The result is at bytes 6 to 13, after the row, the column and the cell format. Records
        // put in here move what follows, and the stored sheet positions are not adjusted; the
        // books passed in have one sheet, which starts before its first formula.
        patched += biffRecord(type, body.replace(6, 8, result)) + following;
    }
    ASSERT_EQ(formulas, results.size());
    ASSERT_TRUE(paths::writeFile(path, files::toCompoundFile("Workbook", patched)));
}

// A text of 12,000 characters in a text record and its continuation, and a flag.
TEST_F(TableFile, formulaResultsAreReadWithTheirLongTexts)
{
    const QString path = madeBy(R"py(
book = xlwt.Workbook()
sheet = book.add_sheet('a')
sheet.write(0, 0, xlwt.Formula('REPT("Y",12000)'))
sheet.write(0, 1, xlwt.Formula('1=1'))
book.save(path))py");
    const QByteArray text(12000, 'Y');
    // Three bytes go to the length and the flag, so 8221 characters fit in the first record and
    // 3779 go to the continuation, which begins with a flag byte of its own.
    const int first = 8224 - 3;
    QByteArray head(3, 0);
    qToLittleEndian(quint16(text.size()), head.data());
    // FF FF at the end says that the result is not a number, and the first byte which kind it is:
    // 0 for a text in the records that follow, 1 for a boolean with its value in the third byte.
    giveFormulaResults(path, {{QByteArray("\0\0\0\0\0\0\xff\xff", 8),
                               biffRecord(0x0207, head + text.left(first)) +
                                   biffRecord(0x003C, QByteArray(1, 0) + text.mid(first))},
                              {QByteArray("\1\0\1\0\0\0\xff\xff", 8), {}}});
    EXPECT_THAT(read(path), ElementsAre(QString(text) + "|TRUE"));
}

// A writer that stores no results of formulas, as scripting libraries write workbooks: in xls and xlsx
// alike, a formula of constants, of the sheet's own cells and of common functions is read as a spreadsheet
// program shows it, and one that needs more is refused with its place and its text, never read as empty.
TEST_F(TableFile, formulasWithoutStoredResultsAreWorkedOutOrRefused)
{
    // The quoted formula is cut to 40 characters, as the case of 5000 brackets below shows.
    const QString refused =
        "第 2 行 %1 列“%2”的单元格是没有保存计算结果的公式“=%3”。请用电子表格程序打开文件并"
        "保存，让它算出结果后再导入";
    // Sheet row 2 under the titles of row 1; a cell that starts with "=" is a formula.
    const std::pair<QStringList, QString> cases[] = {
        {{"=2*13.5", R"(="北"&"京")", "=-(1+2)/4", R"(="A"&10%)", "=-2^2"}, "27|北京|-0.75|A0.1|4"},
        {{"=2*E2", "=SUM(1,2)", "=SUM(A2:B2)", R"(="")", "7"}, "14|3|17||7"},
        {{R"(=IF(E2>5,"大","小"))", "=ROUND(2.675,2)", R"(=CONCATENATE("x",E2))", "=MAX(E2,4)/2", "3"},
         "小|2.68|x3|2|3"},
        {{"=ROUNDUP(-2.341,1)", "=ROUNDDOWN(2.349,2)", "=MOD(-7,3)", "=AVERAGE(1,2,6)", "=INT(-1.5)",
          "=ROUNDUP(1234,-2)"},
         "-2.4|2.34|2|3|-2|1300"},
        {{"=NOW()", "1"}, refused.arg("A", "单价", "NOW()")},
        {{"1", "=A2+C2", "=B2"}, refused.arg("B", "数量", "A2+C2")},
        {{"=A1*2"}, refused.arg("A", "单价", "A1*2")},
    };
    // In the second case E2 is 7, so A2 is 14, B2 is 3 and C2 their sum 17: a formula may need
    // others first. -2^2 is 4 because the sign binds before the power, and MOD(-7,3) is 2 because
    // it takes the divisor's sign. In the sixth case B2 and C2 need each other, and in the seventh
    // A1 is a text; both are refused.
    for (const auto &[cells, expected] : cases) {
        QStringList xls = {"book = xlwt.Workbook()", "sheet = book.add_sheet('a')",
                           "sheet.write(0, 0, '单价')", "sheet.write(0, 1, '数量')"},
                    xlsx = {"book = openpyxl.Workbook()", "sheet = book.active", "sheet['A1'] = '单价'",
                            "sheet['B1'] = '数量'"};
        for (qsizetype column = 0; column < cells.size(); ++column) {
            const QString &cell = cells[column];
            const bool formula = cell.startsWith('=');
            // xlwt takes a formula without its equals sign, openpyxl a text that starts with one.
            // Triple quotes let the formula contain quotes; other cells are pasted as Python
            // numbers.
            xls << QString("sheet.write(1, %1, %2)")
                       .arg(column)
                       .arg(formula ? "xlwt.Formula('''" + cell.mid(1) + "''')" : cell);
            xlsx << QString("sheet['%1'] = %2")
                        .arg(QString(QChar(char16_t(u'A' + column))) + "2")
                        .arg(formula ? "'''" + cell + "'''" : cell);
        }
        // A refusal starts with 第 and takes the place of the whole reading, titles included.
        const QStringList read =
            expected.startsWith("第") ? QStringList{expected} : QStringList{"单价|数量", expected};
        EXPECT_EQ(TableFile::read(madeBy((xls << "book.save(path)").join('\n'))), read)
            << "xls " << qPrintable(cells.join(' '));
        EXPECT_EQ(TableFile::read(madeBy((xlsx << "book.save(path)").join('\n'))), read)
            << "xlsx " << qPrintable(cells.join(' '));
    }
    // Brackets deeper than a spreadsheet program nests them are refused, not followed to the end of the
    // stack.
    EXPECT_EQ(read(madeBy("book = openpyxl.Workbook()\nsheet = book.active\nsheet['A1'] = '单价'\n"
                          "sheet['A2'] = '=' + '(' * 5000 + '1' + ')' * 5000\nbook.save(path)")),
              QStringList{refused.arg("A", "单价", QString(40, '('))});
}

// Without stored results too: a formula over a date of the same sheet is worked out as the day it shows, and
// one that is refused is quoted as the file writes it, a function that is not worked out and another
// sheet's cell included.
TEST_F(TableFile, aFormulaOverADateIsWorkedOutAndARefusedOneQuotedAsWritten)
{
    const QString refused =
        "第 2 行 A "
        "列“甲”的单元格是没有保存计算结果的公式“=%1”。请用电子表格程序打开文件并保存，让它算出结果后再"
        "导入";
    // C2 is 2024-01-05 and B2 is 1, so C2+B2*7 is 2024-01-12. The formula's cell has a date
    // format, and the result is shown in it.
    const std::pair<QString, QString> cases[] = {
        {"C2+1", "2024-01-06|1|2024-01-05"},
        {"C2", "2024-01-05|1|2024-01-05"},
        {"C2+B2*7", "2024-01-12|1|2024-01-05"},
        {R"(UPPER("ab"))", refused.arg(R"(UPPER("ab"))")},
        {"Sheet2!A1", refused.arg("Sheet2!A1")},
        {"SUM('其他 表'!A1:B2)+1", refused.arg("SUM('其他 表'!A1:B2)+1")},
    };
    for (const auto &[formula, expected] : cases) {
        // The other sheets are added before the formula that names them. 其他 表 has a space and
        // needs quotes in the formula, which the message has to keep.
        const QString xls = "book = xlwt.Workbook()\nsheet = book.add_sheet('a')\n"
                            "book.add_sheet('Sheet2')\nbook.add_sheet('其他 表')\n"
                            "day = xlwt.easyxf(num_format_str='yyyy-mm-dd')\n"
                            "for n, title in enumerate(['甲', '乙', '日期']): sheet.write(0, n, title)\n"
                            "sheet.write(1, 0, xlwt.Formula('''" +
                            formula +
                            "'''), day)\nsheet.write(1, 1, 1)\n"
                            "sheet.write(1, 2, datetime.date(2024, 1, 5), day)\nbook.save(path)";
        const QString xlsx = "book = openpyxl.Workbook()\nsheet = book.active\nsheet.title = 'a'\n"
                             "book.create_sheet('Sheet2')\nbook.create_sheet('其他 表')\n"
                             "sheet.append(['甲', '乙', '日期'])\n"
                             "sheet.append(['''=" +
                             formula +
                             "''', 1, datetime.date(2024, 1, 5)])\n"
                             "sheet['A2'].number_format = 'yyyy-mm-dd'\nbook.save(path)";
        const QStringList read =
            expected.startsWith("第") ? QStringList{expected} : QStringList{"甲|乙|日期", expected};
        EXPECT_EQ(TableFile::read(madeBy(xls)), read) << "xls " << qPrintable(formula);
        EXPECT_EQ(TableFile::read(madeBy(xlsx)), read) << "xlsx " << qPrintable(formula);
    }
}

// The book's record of the engine that worked its formulas out, after the book's first record; the sheets'
// positions move by its size. 0 asks for the formulas to be worked out on opening.
void nameTheEngine(const QString &path, quint32 engine)
{
    const QByteArray stream = files::compoundStream(*paths::readFile(path), "Workbook");
    // The body repeats the record type, then has two zero bytes and the engine in four. resize
    // leaves the new bytes unset until the next line fills them.
    QByteArray body("\xC1\x01\0\0", 4), marked;
    body.resize(8);
    qToLittleEndian(engine, body.data() + 4);
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const auto type = qFromLittleEndian<quint16>(stream.constData() + at);
        QByteArray record = stream.mid(at, 4 + qFromLittleEndian<quint16>(stream.constData() + at + 2));
        // 0x0085 names a sheet, and its body begins with the place where that sheet starts in the
        // stream. The added record takes 4 + 8 = 12 bytes ahead of the sheets, so each position
        // grows by 12; left alone, it would point into another record.
        if (type == 0x0085)
            qToLittleEndian(qFromLittleEndian<quint32>(record.constData() + 4) + 12, record.data() + 4);
        marked += record;
        if (at == 0)
            marked += biffRecord(0x01C1, body);
        at += record.size();
    }
    ASSERT_TRUE(paths::writeFile(path, files::toCompoundFile("Workbook", marked)));
}

// A spreadsheet program stores a formula's empty text as a writer without results leaves every formula, and
// a writer may store 0 for every formula: only the engine that the book names tells them apart.
TEST_F(TableFile, aStoredResultIsReadOnlyAsFarAsTheBookSaysItWasWorkedOut)
{
    const QString script = R"py(
book = xlwt.Workbook()
sheet = book.add_sheet('a')
sheet.write(0, 0, xlwt.Formula('%1'))
sheet.write(0, 1, 5)
book.save(path))py";
    const QString refused =
        "第 1 行 A 列的单元格是没有保存计算结果的公式“=VLOOKUP(9,B1:C1,2,FALSE)”。请用电子"
        "表格程序打开文件并保存，让它算出结果后再导入";
    // madeBy writes to the same path each time, so the book is copied before the next one is made.
    const auto made = [&](const QString &formula, const QString &name) {
        const QString path = folder.path(name);
        EXPECT_TRUE(QFile::copy(madeBy(script.arg(formula)), path));
        return path;
    };
    const QString lookup = made("VLOOKUP(9,B1:C1,2,FALSE)", "lookup.xls"), twice = made("2*B1", "twice.xls");
    giveFormulaResults(twice, {{QByteArray(8, 0), {}}});
    const std::optional<quint32> unsaid, toBeWorkedOut = 0, workedOut = 191029;
    // Without the record, the empty text is refused but the 0 is taken as a result. With engine 0
    // nothing stored counts: 2*B1 is worked out as 10, and the VLOOKUP is refused. With an engine
    // named, both stored results are read, the empty text as an empty cell.
    const std::tuple<QString, std::optional<quint32>, QString> cases[] = {
        {lookup, unsaid, refused}, {lookup, toBeWorkedOut, refused}, {lookup, workedOut, "|5"},
        {twice, unsaid, "0|5"},    {twice, toBeWorkedOut, "10|5"},   {twice, workedOut, "0|5"},
    };
    for (const auto &[made, engine, expected] : cases) {
        const QString path = folder.path("engine.xls");
        // QFile::copy does not overwrite, so the book of the previous round has to go first.
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(made, path));
        if (engine)
            nameTheEngine(path, *engine);
        EXPECT_THAT(read(path), ElementsAre(expected)) << qPrintable(made) << " " << engine.value_or(-1);
    }
}

// A workbook whose sheet is the given Python expression.
QString xlsxWithSheet(const QString &xml)
{
    // The parts of a plain workbook are copied into a new zip, with the expression in place of the
    // sheet. Python works it out, so a short one such as b' ' * (129 << 20) can make a huge sheet.
    return "import io\nplain = io.BytesIO()\nopenpyxl.Workbook().save(plain)\nplain = "
           "zipfile.ZipFile(plain)\n"
           "with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED, compresslevel=1) as out:\n"
           "    for name in plain.namelist():\n"
           "        out.writestr(name, (" +
           xml + ") if 'sheet1' in name else plain.read(name))";
}

// A writer that stores 0 for every formula asks for them to be worked out on opening: its 0 is not read.
TEST_F(TableFile, aResultThatTheWorkbookCallsStaleIsWorkedOutAgain)
{
    // Cells without references take their places in order, so 7 is B1 and NOW() is C1. One formula
    // that cannot be worked out refuses the whole file, though 2*B1 could be.
    EXPECT_THAT(
        read(madeBy(xlsxWithSheet("'<w><row><c><f>2*B1</f><v>0</v></c><c><v>7</v></c><c><f>NOW()</f><v>0</v>"
                                  "</c></row></w>'"))),
        ElementsAre("第 1 行 C 列的单元格是没有保存计算结果的公式“=NOW()”。请用电子表格程序打开文件并保存，"
                    "让它算出结果后再导入"));
    EXPECT_THAT(read(madeBy(xlsxWithSheet("'<w><row><c><f>2*B1</f><v>0</v></c><c><v>7</v></c></row></w>'"))),
                ElementsAre("14|7"));
}

TEST_F(TableFile, readsInlineAndRichStrings)
{
    // The runs of a rich text are joined, _x0041_ is an escaped A, and the reading aid in rPh is
    // left out, so luo does not appear.
    EXPECT_THAT(
        read(madeBy(xlsxWithSheet(
            "'<w><row><c t=\"inlineStr\"><is><r><t>螺</t></r><r><t>丝_x0041_</t></r><rPh><t>luo</t></rPh>"
            "</is></c><c t=\"b\"><v>0</v></c><c><f>1+1</f><v>2</v></c></row></w>'"))),
        ElementsAre("螺丝A|FALSE|2"));
}

// An error value, a cell's own or a formula's result, is never data: the reading stops there and names the
// place, with the title above it where there is one.
TEST_F(TableFile, anErrorValueStopsTheReadingAtItsPlace)
{
    const QString refusal = "第 %1的单元格是错误值 %2，不是数据。请在表格中改正后再导入";
    const QString xls = madeBy(R"py(
book = xlwt.Workbook()
sheet = book.add_sheet('a')
sheet.write(0, 0, ' 单价 ')
sheet.write(1, 1, False)
sheet.write(2, 0, xlwt.Formula('1/0'))
book.save(path))py");
    // The first byte, 2, makes the result an error, and the third, 7, is the code of #DIV/0!. The
    // title is expected without the spaces around it.
    giveFormulaResults(xls, {{QByteArray("\2\0\x07\0\0\0\xff\xff", 8), {}}});
    EXPECT_THAT(read(xls), ElementsAre(refusal.arg("3 行 A 列“单价”", "#DIV/0!")));

    // Nothing stands above AB2, so the message has no title. The place comes from the reference:
    // AB2 is just the second cell of its row.
    EXPECT_THAT(read(madeBy(xlsxWithSheet(
                    "'<w><row r=\"2\"><c r=\"A2\" t=\"b\"><f>1=1</f><v>1</v></c><c r=\"AB2\" t=\"e\">"
                    "<f>NA()</f><v>#N/A</v></c></row></w>'"))),
                ElementsAre(refusal.arg("2 行 AB 列", "#N/A")));
}

TEST_F(TableFile, anExcel5BookHasItsBooleansAndRefusesItsErrorValues)
{
    using namespace spreadsheets::excel5;
    // The two bytes are the value and a flag: 0 for a boolean, 1 for an error, whose code 0x2A is
    // #N/A. Rows and columns count from 0, so (1, 0) is A2 and (2, 1) is B3.
    const QByteArray flags = flagOrError(1, 0, "\1\0") + flagOrError(1, 1, "\0\0");
    EXPECT_THAT(read(fileWith(book(flags))), ElementsAre("", "TRUE|FALSE"));
    EXPECT_THAT(read(fileWith(book(flags + flagOrError(2, 1, "\x2A\1")))),
                ElementsAre("第 3 行 B 列的单元格是错误值 #N/A，不是数据。请在表格中改正后再导入"));
}

TEST_F(TableFile, badFilesGiveAClearText)
{
    const QString damaged = files::FileError::damaged().text;
    // Keeps the first three quarters, so the start still shows the format but the end is missing.
    const auto half = [&](Format format) {
        const QByteArray whole = *paths::readFile(written(goods(), format));
        return whole.left(whole.size() * 3 / 4);
    };
    // Bytes 4 to 7 of a dbf header are the number of records, here 2147483647.
    const QByteArray hugeDbf =
        paths::readFile(written(goods(), Format::Dbf))->replace(4, 4, "\xFF\xFF\xFF\x7F");
    // In the PNG case the zero is the fifth byte but the fourth character, since 89 50 is read as
    // one two-byte character. The quote in a,"b is never closed, which counts as damage.
    const std::pair<QByteArray, QString> contents[] = {
        {"", "文件中没有数据"},
        {half(Format::Xls), damaged},
        {half(Format::Xlsx), damaged},
        {half(Format::Xml), damaged},
        {half(Format::Dbf), damaged},
        {hugeDbf, damaged},
        {"a,\"b", damaged},
        {QByteArray("\x89PNG\0\0\0\0", 8), "文件第 1 行第 4 个字符是控制字符（U+0000），没有导入任何数据。"},
        {QByteArray("a,b\nc\0d,e\n", 10), "文件第 2 行第 2 个字符是控制字符（U+0000），没有导入任何数据。"},
        {half(Format::Html), "这是网页格式的文件，请先用电子表格程序另存为 xls、xlsx 或 csv 文件"},
        {"<!DOCTYPE r [<!ENTITY e 'ha'>]><r><w><c>&e;</c></w></r>", "不能读取带有文档类型声明的 XML"},
    };
    for (const auto &[content, error] : contents)
        EXPECT_THAT(read(fileWith(content)), ElementsAre(error)) << content.left(20).toHex().data();
    EXPECT_THAT(read(folder.path("missing.xls")), ElementsAre("无法打开文件"));

    // Each limit is named with what the user can do: fewer rows in a file, or a workbook saved as csv,
    // which takes less to read.
    const QString tooLarge = "文件的内容过大（%1），无法读取。请把数据分成几个行数较少的文件，再分别导入";
    const QString workbookTooLarge =
        "文件的内容过大（%1），无法读取。请把数据分成几个行数较少的文件，或把它另存为 csv 文件，再导入";
    // 129 MB of spaces compress to little, so the limit has to count the unpacked size. XFD is
    // column 16384: the last sheet stores 300 cells, but counted up to XFD its rows have 300 *
    // 16384 = 4,915,200, above 4,000,000.
    const std::pair<QString, QString> sheets[] = {
        {"b' ' * (129 << 20)", workbookTooLarge.arg("工作表解压后超过 128 MB")},
        {"'<w><row r=\"2000000000\"><c><v>1</v></c></row></w>'", tooLarge.arg("超过 1048576 行或 16384 列")},
        {"'<w>' + '<row><c r=\"XFD1\"><v>1</v></c></row>' * 300 + '</w>'",
         tooLarge.arg("超过 400 万个单元格")},
    };
    for (const auto &[sheet, error] : sheets)
        EXPECT_THAT(read(madeBy(xlsxWithSheet(sheet))), ElementsAre(error)) << qPrintable(sheet);
    EXPECT_THAT(read(fileWith(QByteArray((128 << 20) + 1, ','))),
                ElementsAre(tooLarge.arg("文件超过 128 MB")));
    // b would expand to just 48 characters; the file is refused for its declaration, not for its
    // size.
    const QString entities = "'<!DOCTYPE w [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"
                             "<w><row><c t=\"inlineStr\"><is><t>&b;</t></is></c></row></w>'";
    EXPECT_THAT(read(madeBy(xlsxWithSheet(entities))), ElementsAre("不能读取带有文档类型声明的 XML"));
}

TEST_F(TableFile, aMangledXlsNeverTakesUsDown)
{
    const QByteArray sound = *paths::readFile(written(goods(), Format::Xls));
    QByteArray vast = sound;
    vast.replace(vast.indexOf(QByteArray("\0\2\x0E\0", 4)) + 8, 4,
                 "\xFF\xFF\xFF\x7F"); // the declared row count
    // The cells are read where they are, whatever the sheet claims to hold.
    EXPECT_EQ(read(fileWith(vast)), read(fileWith(sound)));
    QByteArray overclaiming = sound;
    // 0x00FC is the table of shared texts. Its header and the total count take 8 bytes, and the
    // unique count follows. Unlike the false row count above, this one makes the file count as
    // damaged.
    const qsizetype strings = overclaiming.indexOf(QByteArray("\xFC\0", 2));
    ASSERT_GT(strings, 0);
    overclaiming.replace(strings + 8, 4, "\xFF\xFF\xFF\x7F"); // the count of unique texts
    EXPECT_THAT(read(fileWith(overclaiming)), ElementsAre(files::FileError::damaged().text));

    // The fixed seed gives the same damage on each run, so a failing round can be repeated.
    QRandomGenerator random(1);
    for (int round = 0; round < 60; ++round) {
        QByteArray mangled = sound;
        // The first 8 bytes are the signature of a compound file and stay as they are, so the file
        // still looks like an xls.
        for (int i = 0; i < 12; ++i)
            mangled[random.bounded(8, int(mangled.size()))] = char(random.bounded(256));
        QString error;
        // Changed bytes may still give a readable book, so rows are as good as a message; no rows
        // and no message fails.
        EXPECT_TRUE(files::readTable(fileWith(mangled), &error) || !error.isEmpty());
    }
}

// A caller that has something to do meanwhile, such as painting, does it while a workbook is read in its
// child process, and while a file is made and written in a thread of its own; the outcome is the same.
TEST_F(TableFile, aCallerDoesWhatItDoesMeanwhileWhileAFileIsReadOrWritten)
{
    // Filled before a Meanwhile exists, as the plain outcome to compare with.
    QMap<Format, QStringList> plain;
    for (const Format format : {Format::Xls, Format::Xlsx, Format::Xml, Format::Csv})
        plain[format] = read(written(goods(), format));
    QString plainError;
    EXPECT_FALSE(files::writeTable(folder.path("no/such/folder.xls"), goods(), Format::Xls, {}, &plainError));

    bool whileTheChildReads = false;
    // Stays in force to the end of the test. The call may come many times, also when no child is
    // running, so the flag stays set once a child was seen.
    const waiting::Meanwhile meanwhile([&] { whileTheChildReads = whileTheChildReads || hasChildProcess(); });
    for (const Format format : plain.keys()) {
        SCOPED_TRACE(int(format));
        ASSERT_FALSE(hasChildProcess());
        EXPECT_EQ(read(written(goods(), format)), plain[format]);
        // The csv is the exception: no child process may be seen while it is read.
        EXPECT_EQ(whileTheChildReads, format != Format::Csv);
        whileTheChildReads = false;
    }
    QString error;
    EXPECT_FALSE(files::writeTable(folder.path("no/such/folder.xls"), goods(), Format::Xls, {}, &error));
    EXPECT_EQ(error, plainError);
}

TEST_F(TableFile, aFailedWriteLeavesTheOldFile)
{
    const QString path = fileWith("old");
    QString error;
    EXPECT_FALSE(files::writeTable(folder.path("no/such/folder.xls"), goods(), Format::Xls, {}, &error));
    EXPECT_NE(error, "");

    // A limit on the size of files stands in for a full disk.
    rlimit before;
    getrlimit(RLIMIT_FSIZE, &before);
    // Lowers just the soft limit. The hard one stays as it was, since an ordinary process could
    // not raise it again afterwards.
    const rlimit tiny{16, before.rlim_max};
    // A write past the limit sends SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error instead.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tiny);
    const auto writes = [&](Format format) { return files::writeTable(path, goods(), format); };
    // The outcome is kept and checked after the limit is lifted, so that a failing check can print
    // its output. any_of stops at the first write that succeeds, which is enough to fail the test.
    const bool any = std::ranges::any_of(std::array{Format::Text, Format::Xls, Format::Xlsx}, writes);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, handler);

    EXPECT_FALSE(any);
    EXPECT_EQ(paths::readFile(path), "old");
}

} // namespace
