#include "platform/core/written_number.h"

#include <QRegularExpression>

QString written::halfWidth(const QString &text)
{
    return text.normalized(QString::NormalizationForm_KC).replace(u'。', u'.');
}

std::optional<Decimal> written::number(const QString &text)
{
    static const QRegularExpression grouped(R"(^[-+]?[1-9]\d{0,2}(,\d{3})+(\.\d*)?$)");
    QString plain = halfWidth(text).trimmed();
    if (plain.contains(grouped))
        plain.remove(u',');
    return Decimal::parse(plain);
}
