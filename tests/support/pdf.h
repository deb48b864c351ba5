#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

// A PDF file as an independent reader sees it. Lengths are millimetres from the page's top left corner.
namespace pdf {

struct Word {
    QString text; // in NFKC, so full-width punctuation reads as ASCII; radicals stay radicals
    QRectF box;
};

struct Page {
    QSizeF size;
    QList<Word> words;

    QString text() const; // the words with a blank between them
    bool has(const QString &word) const { return !boxOf(word).isNull(); }
    QRectF boxOf(const QString &word) const; // of the first; null when there is none
};

// No pages for a file that cannot be read.
QList<Page> read(const QString &path);

// A page drawn in grey at so many dots per inch, as an independent renderer draws it; null when it cannot be.
QImage render(const QString &path, int page, int dpi);
// Where a drawn page has ink, in millimetres from its top left corner; null for a blank page.
QRectF inkBox(const QImage &drawn, int dpi);

} // namespace pdf
