#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

// Reads the fields of one JSON object strictly: a value of the wrong kind, and a field that nobody asked
// for, are thrown as a Mistake that holds the field's path. A field that is absent or null leaves its
// target as it is.
class JsonFields
{
public:
    struct Mistake {
        QString field; // "columns[kh_mc].width"
        QString problem;
    };

    JsonFields(const QJsonValue &object, QString path);

    bool has(const QString &key) const;
    QJsonValue peek(const QString &key) const { return m_unread.value(key); }
    QJsonValue take(const QString &key);
    QJsonArray array(const QString &key);
    JsonFields object(const QString &key);
    // The objects of an array, each with its name or its index in its path.
    QList<JsonFields> objects(const QString &key);

    void read(const QString &key, bool &target);
    void read(const QString &key, int &target, int least = -largest, int most = largest);
    void read(const QString &key, double &target);
    void read(const QString &key, QString &target);
    void read(const QString &key, QStringList &target); // one text, or an array of them
    void readName(const QString &key, QString &target); // in lower case
    // `words` are in the order of the enumerators.
    template <class Enum>
    void readChoice(const QString &key, Enum &target, const QStringList &words)
    {
        if (has(key))
            target = static_cast<Enum>(choice(key, words));
    }

    // Refuses whatever has not been read.
    void finish(const QString &problem = "未知的字段") const;
    [[noreturn]] void fail(const QString &key, const QString &problem) const;
    QString pathOf(const QString &key) const;

    // Keeps sums of sizes far from overflow.
    static constexpr int largest = 100'000;

private:
    QJsonValue takeAs(const QString &key, QJsonValue::Type type, const char *expected);
    int choice(const QString &key, const QStringList &words);

    QJsonObject m_unread;
    QString m_path;
};
