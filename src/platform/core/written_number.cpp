/*
 * Brings typed text to plain half-width form, drops commas that group thousands and leaves the
 * rest to the Decimal parser.
 */
#include "platform/core/written_number.h"

#include <QRegularExpression>

QString written::halfWidth(const QString &text)
{
    constexpr char16_t firstFullWidth = u'！', lastFullWidth = u'～', widthOffset = u'！' - u'!';
    QString plain = text;
    for (QChar &character : plain) {
        if (character >= firstFullWidth && character <= lastFullWidth)
            character = QChar(character.unicode() - widthOffset);
        else if (character == u'\u3000')
            character = u' ';
        else if (character == u'。')
            character = u'.';
    }
    return plain;
}

std::optional<Decimal> written::number(const QString &text)
{
    static const QRegularExpression grouped(R"(^[-+]?[1-9]\d{0,2}(,\d{3})+(\.\d*)?$)");
    QString plain = halfWidth(text).trimmed();
    // The commas go only if the whole text is well grouped: "1,200.50" becomes "1200.50", while
    // "1,5" keeps its comma for the parser to refuse.
    if (plain.contains(grouped))
        plain.remove(u',');
    return Decimal::parse(plain);
}
