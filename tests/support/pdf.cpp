#include "support/pdf.h"

#include <QProcess>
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

QList<Page> read(const QString &path)
{
    QProcess reader;
    reader.start("pdftotext", {"-bbox", path, "-"});
    reader.waitForFinished(-1);

    QList<Page> pages;
    QXmlStreamReader xml(reader.readAllStandardOutput());
    const auto length = [&xml](const char *name) {
        return xml.attributes().value(name).toDouble() * 25.4 / 72;
    };
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"page") {
            pages << Page{{length("width"), length("height")}};
        } else if (xml.name() == u"word") {
            const QRectF box(QPointF(length("xMin"), length("yMin")),
                             QPointF(length("xMax"), length("yMax")));
            // The font maps some characters back to their radical forms.
            pages.last().words << Word{xml.readElementText().normalized(QString::NormalizationForm_KC), box};
        }
    }
    return pages;
}

} // namespace pdf
