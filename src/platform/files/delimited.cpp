/*
 * Writes tables as lines of separated fields and reads them back. joined() serves both formats and
 * is given a function that writes one field; Splitter reads both with a method that takes one
 * field off the front of the remaining text. What guarded() adds on writing, unguarded() removes
 * on reading, so both have to rest on the same looksLikeFormula().
 */
#include "platform/files/delimited.h"

#include <QRegularExpression>

namespace files {
namespace {

// Headings pass through the same field function as the values, so they are treated alike. Each
// line ends with CR LF, the last one too.
QString joined(const Table &table, bool headings, QChar separator,
               const std::function<QString(const Value &)> &field)
{
    QString text;
    const auto addLine = [&](const ValueList &values) {
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (i > 0)
                text += separator;
            text += field(values[i]);
        }
        text += u"\r\n";
    };
    if (headings)
        addLine(table.titles());
    std::ranges::for_each(table.rows, addLine);
    return text;
}

// Also behind apostrophes, so that a text which already starts with one reads back unchanged.
bool looksLikeFormula(const QString &text)
{
    static const QRegularExpression start(R"(^'*\s*[-=+@])");
    return start.match(text).hasMatch();
}

// The number -5 stays as it is, while the text "-5" gets an apostrophe.
QString guarded(const Value &value, QString text)
{
    return value.isText() && looksLikeFormula(text) ? text.prepend('\'') : text;
}

// "'=1" becomes "=1", but "'tis" keeps its apostrophe, as nothing like a formula follows.
QString unguarded(QString text)
{
    return text.startsWith('\'') && looksLikeFormula(text) ? text.mid(1) : text;
}

QString tabbedField(const Value &value, Formulas formulas)
{
    // CR LF is replaced first, or it would leave two blanks.
    QString text =
        value.toText().replace("\r\n", " ").replace('\r', ' ').replace('\n', ' ').replace('\t', ' ');
    return formulas == Formulas::Guarded ? guarded(value, text) : text;
}

QString csvField(const Value &value)
{
    QString text = value.toText();
    if (!value.isText() || text.isEmpty())
        return text;
    // The guard goes inside the quotes, since reading takes the quotes off first.
    return '"' + guarded(value, text).replace('"', "\"\"") + '"';
}

class Splitter
{
public:
    // Only a view is kept, so the text has to outlive the splitter.
    Splitter(QStringView text, QChar separator) : m_rest(text), m_separator(separator) {}

    Rows split(QString (Splitter::*field)())
    {
        RowCollector rows;
        // The line end after the last row leaves nothing over and so adds no row. An empty line in
        // between gives a row with one empty field.
        for (qint64 row = 0; !m_rest.isEmpty(); ++row) {
            qint64 column = 0;
            do
                rows.set(row, column++, (this->*field)());
            while (skip(m_separator));
            // CR LF, LF and a lone CR each count as one line end.
            skip('\r');
            skip('\n');
        }
        return rows.take();
    }

    QString guardedField() { return unguarded(plainField()); }

    QString plainField()
    {
        const auto end =
            std::ranges::find_if(m_rest, [&](QChar c) { return c == m_separator || c == '\r' || c == '\n'; });
        return take(end - m_rest.begin());
    }

    QString csvField()
    {
        // A quote matters only at the start of a field. What follows the closing one is added, so
        // "ab"c reads as abc.
        QString text = skip('"') ? quoted() : QString();
        text += plainField();
        return unguarded(text);
    }

private:
    QString quoted()
    {
        // The opening quote is already taken. If a second quote follows the one found, it stands
        // for a quote in the text, which the loop's step adds; otherwise the field is closed.
        for (QString text;; text += '"') {
            const qsizetype end = m_rest.indexOf('"');
            if (end < 0)
                throw FileError::damaged();
            text += take(end);
            skip('"');
            if (!skip('"'))
                return text;
        }
    }

    QString take(qsizetype count)
    {
        return std::exchange(m_rest, m_rest.sliced(count)).first(count).toString();
    }

    bool skip(QChar wanted)
    {
        if (!m_rest.startsWith(wanted))
            return false;
        m_rest = m_rest.sliced(1);
        return true;
    }

    QStringView m_rest;
    QChar m_separator;
};

} // namespace

QString toTabbedText(const Table &table, bool headings, Formulas formulas)
{
    return joined(table, headings, '\t', [&](const Value &value) { return tabbedField(value, formulas); });
}

Rows fromTabbedText(QStringView text, Formulas formulas)
{
    return Splitter(text, '\t')
        .split(formulas == Formulas::Guarded ? &Splitter::guardedField : &Splitter::plainField);
}

QString toCsv(const Table &table, bool headings)
{
    return joined(table, headings, ',', csvField);
}

Rows fromCsv(QStringView text)
{
    return Splitter(text, ',').split(&Splitter::csvField);
}

} // namespace files
