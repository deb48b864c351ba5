/*
 * Reads PDF files back through two command-line tools: pdftotext gives the words with their boxes
 * as XML, and pdftoppm draws a page, in which inkBox() finds the printed area. Points and pixels
 * both become millimetres here.
 */
#include "support/pdf.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace pdf {

QString Page::text() const
{
    QStringList texts;
    for (const Word &word : words)
        texts << word.text;
    return texts.join(' ');
}

QRectF Page::boxOf(const QString &text) const
{
    for (const Word &word : words) {
        if (word.text == text)
            return word.box;
    }
    return {};
}

namespace {

// In NFKC but for the radicals, which it would turn into the ideographs they look like: a face that names
// ideographs by radicals must show.
QString normalized(const QString &text)
{
    // The text is normalized in runs between radicals. "ＡＢ⼈Ｃ" gives the run ＡＢ, which becomes AB,
    // then ⼈ as it is, then C from the last run: "AB⼈C".
    QString result, run;
    for (const QChar c : text) {
        if (c.unicode() < 0x2e80 || c.unicode() > 0x2fdf) {
            run += c;
            continue;
        }
        result += run.normalized(QString::NormalizationForm_KC) + c;
        run.clear();
    }
    return result + run.normalized(QString::NormalizationForm_KC);
}

} // namespace

QList<Page> read(const QString &path)
{
    QProcess reader;
    reader.start("pdftotext", {"-bbox", path, "-"});
    reader.waitForFinished(-1);

    QList<Page> pages;
    QXmlStreamReader xml(reader.readAllStandardOutput());
    const auto length = [&xml](const char *name) {
        // A PDF point is 1/72 inch: a width of 595 gives 595 * 25.4 / 72, about 209.9 mm.
        return xml.attributes().value(name).toDouble() * 25.4 / 72;
    };
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"page") {
            pages << Page{{length("width"), length("height")}};
        } else if (xml.name() == u"word") {
            // The box has to be read before the text, because readElementText() moves the reader
            // on to the end tag, which has no attributes.
            const QRectF box(QPointF(length("xMin"), length("yMin")),
                             QPointF(length("xMax"), length("yMax")));
            pages.last().words << Word{normalized(xml.readElementText()), box};
        }
    }
    return pages;
}

QImage render(const QString &path, int page, int dpi)
{
    const QTemporaryDir folder;
    QProcess renderer;
    renderer.start("pdftoppm",
                   {"-gray", "-png", "-singlefile", "-r", QString::number(dpi), "-f", QString::number(page),
                    "-l", QString::number(page), path, folder.filePath("page")});
    renderer.waitForFinished(-1);
    // The picture is loaded before the folder is deleted on return; without a file it is null.
    // Grayscale8 gives the one byte per pixel that inkBox() counts on.
    return QImage(folder.filePath("page.png")).convertToFormat(QImage::Format_Grayscale8);
}

QRectF inkBox(const QImage &drawn, int dpi)
{
    QRect box;
    for (int y = 0; y < drawn.height(); ++y) {
        const uchar *line = drawn.constScanLine(y);
        for (int x = 0; x < drawn.width(); ++x)
            if (line[x] < 128)
                box |= QRect(x, y, 1, 1);
    }
    // At 254 dpi a pixel is 0.1 mm, so ink in columns 100 to 199 gives x 10 and width 10.
    const double millimetres = 25.4 / dpi;
    return box.isNull() ? QRectF()
                        : QRectF(box.x() * millimetres, box.y() * millimetres, box.width() * millimetres,
                                 box.height() * millimetres);
}

} // namespace pdf
