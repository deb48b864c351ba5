/*
 * Hands out the fields of one JSON object and removes each from m_unread as it is read, so that
 * whatever finish() still finds there was not asked for. Errors leave through fail(), which adds
 * the path. A nested object is taken out whole and needs a finish() of its own.
 */
#include "platform/data/json_fields.h"

#include <limits>

namespace {
constexpr int mostObjects = 4096;
}

JsonFields::JsonFields(const QJsonValue &object, QString path)
    : m_unread(object.toObject()), m_path(std::move(path))
{
    if (!object.isObject())
        throw Mistake{m_path, "应为 {...}"};
}

bool JsonFields::has(const QString &key) const
{
    const QJsonValue value = peek(key);
    return !value.isUndefined() && !value.isNull();
}

QJsonValue JsonFields::take(const QString &key)
{
    return m_unread.take(key);
}

QJsonValue JsonFields::takeAs(const QString &key, QJsonValue::Type type, const char *expected)
{
    if (has(key) && peek(key).type() != type)
        fail(key, QString("应为") + expected);
    return take(key);
}

QJsonArray JsonFields::array(const QString &key)
{
    return takeAs(key, QJsonValue::Array, " [...]").toArray();
}

JsonFields JsonFields::object(const QString &key)
{
    // An absent or null object reads as an empty one, so the defaults of its fields stay.
    return {has(key) ? take(key) : QJsonObject(), pathOf(key)};
}

QList<JsonFields> JsonFields::objects(const QString &key)
{
    const QJsonArray items = array(key);
    if (items.size() > mostObjects)
        fail(key, "项目过多");
    QList<JsonFields> result;
    for (const QJsonValue &item : items) {
        // A third item without a name is labelled 2. An item that is no object gets its index too,
        // and the constructor then refuses it under that path.
        const QString label = item[u"name"].toString(QString::number(result.size()));
        result.emplace_back(item, pathOf(key) + '[' + label + ']');
    }
    return result;
}

void JsonFields::read(const QString &key, bool &target)
{
    target = takeAs(key, QJsonValue::Bool, " true 或 false").toBool(target);
}

void JsonFields::read(const QString &key, int &target, int least, int most)
{
    if (!has(key))
        return;
    // Text and fractions such as 2.5 turn into the largest qint64, which lies above any int, so
    // the range check refuses them as well.
    const qint64 number = take(key).toInteger(std::numeric_limits<qint64>::max());
    if (number < least || number > most)
        fail(key, QString("应为 %1 到 %2 的整数").arg(least).arg(most));
    target = int(number);
}

void JsonFields::read(const QString &key, double &target)
{
    target = takeAs(key, QJsonValue::Double, "数字").toDouble(target);
    // When the field is absent, this tests the value that the target already had.
    if (target < 0 || target > largest)
        fail(key, "超出范围");
}

void JsonFields::read(const QString &key, QString &target)
{
    target = takeAs(key, QJsonValue::String, "文字").toString(target);
}

void JsonFields::read(const QString &key, QStringList &target)
{
    if (!has(key))
        return;
    target.clear();
    const QJsonArray items = peek(key).isString() ? QJsonArray{take(key)} : array(key);
    for (const QJsonValue &item : items) {
        if (!item.isString())
            fail(key, "应为文字");
        target.append(item.toString());
    }
}

void JsonFields::readName(const QString &key, QString &target)
{
    read(key, target);
    target = target.toLower();
}

int JsonFields::choice(const QString &key, const QStringList &words)
{
    // A value that is no text becomes an empty one. Only the input is lowered, so the words have
    // to be in lower case.
    const int index = words.indexOf(take(key).toString().toLower());
    if (index < 0)
        fail(key, "应为 " + words.join("、") + " 之一");
    return index;
}

void JsonFields::finish(const QString &problem) const
{
    for (const QString &key : m_unread.keys()) {
        if (has(key))
            fail(key, problem);
    }
}

void JsonFields::fail(const QString &key, const QString &problem) const
{
    throw Mistake{pathOf(key), problem};
}

QString JsonFields::pathOf(const QString &key) const
{
    return m_path.isEmpty() ? key : m_path + '.' + key;
}
