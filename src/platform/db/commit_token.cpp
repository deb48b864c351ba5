#include "platform/db/commit_token.h"

#include <QHash>
#include <QRandomGenerator>

namespace commit_token {
namespace {

// By database. Lost when the transaction that removes them is rolled back; then their age removes them.
QHash<QString, QStringList> &unneeded()
{
    static QHash<QString, QStringList> tokens;
    return tokens;
}

QString newToken()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex();
}

// The old ones too, a few at a time. Skipping what is locked, one save never waits here for another.
bool removeUnneeded(Transaction &db)
{
    const auto old =
        db.selectAll(QString("select token from commit_token where made < now() - interval %1 day"
                             " limit 20 for update skip locked")
                         .arg(keptDays));
    if (!old)
        return false;
    QStringList tokens = unneeded().take(db.database());
    for (const ValueList &row : *old)
        tokens << row[0].toText();
    if (tokens.isEmpty())
        return true;
    const QStringList marks(tokens.size(), "?");
    ValueList values;
    for (const QString &token : std::as_const(tokens))
        values << token;
    return db.execute("delete from commit_token where token in (" + marks.join(", ") + ")", values);
}

} // namespace

std::optional<QString> write(Transaction &db)
{
    if (!removeUnneeded(db))
        return std::nullopt;
    const QString token = newToken();
    if (!db.execute("insert into commit_token (token, made) values (?, now())", {token}))
        return std::nullopt;
    return token;
}

std::optional<bool> wasCommitted(Transaction &db, const QString &token)
{
    const SingleRow found = db.selectRow("select 1 from commit_token where token = ? for update", {token});
    if (found.failed())
        return std::nullopt;
    return found.ok();
}

void settled(Transaction &db, const QString &token)
{
    if (!token.isEmpty())
        unneeded()[db.database()] << token;
}

} // namespace commit_token
