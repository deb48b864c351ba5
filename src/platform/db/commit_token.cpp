#include "platform/db/commit_token.h"

#include <QHash>
#include <QRandomGenerator>

#include <chrono>

namespace commit_token {
namespace {

constexpr int sweptAtOnce = 20;
constexpr auto sweepInterval = std::chrono::minutes(10);

// By database. The settled tokens are lost when the transaction that removes them is rolled back; then
// their age removes them.
struct Kept {
    QStringList unneeded;
    std::optional<std::chrono::steady_clock::time_point> swept; // when old tokens were last looked for
    bool backlog = false;                                       // the last look found a full batch
};

QHash<QString, Kept> &kept()
{
    static QHash<QString, Kept> tokens;
    return tokens;
}

QString newToken()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex();
}

// Old tokens that no copy of the program will ask for, a few at a time, looked for at the first commit after
// a connect to the database and then every few minutes, or at each commit while more are waiting. Skipping
// what is locked, one save never waits here for another.
std::optional<QStringList> oldTokens(Transaction &db, Kept &state)
{
    const auto now = std::chrono::steady_clock::now();
    if (state.swept && !state.backlog && now - *state.swept < sweepInterval)
        return QStringList();
    const auto old =
        db.selectAll(QString("select token from commit_token where made < now() - interval %1 day"
                             " limit %2 for update skip locked")
                         .arg(keptDays)
                         .arg(sweptAtOnce));
    if (!old)
        return std::nullopt;
    state.swept = now;
    state.backlog = old->size() == sweptAtOnce;
    QStringList tokens;
    for (const ValueList &row : *old)
        tokens << row[0].toText();
    return tokens;
}

bool remove(Transaction &db, const QStringList &tokens)
{
    if (tokens.isEmpty())
        return true;
    const QStringList marks(tokens.size(), "?");
    ValueList values;
    for (const QString &token : tokens)
        values << token;
    return db.execute("delete from commit_token where token in (" + marks.join(", ") + ")", values);
}

} // namespace

// The new token takes the row of a settled one where there is one, which removes that one in the same
// statement.
std::optional<QString> write(Transaction &db)
{
    Kept &state = kept()[db.database()];
    QStringList unneeded = std::exchange(state.unneeded, {});
    const std::optional<QStringList> old = oldTokens(db, state);
    if (!old)
        return std::nullopt;
    unneeded << *old;
    const QString token = newToken();
    if (!unneeded.isEmpty()) {
        const QString reused = unneeded.takeFirst();
        if (!remove(db, unneeded) ||
            !db.execute("update commit_token set token = ?, made = now() where token = ?", {token, reused}))
            return std::nullopt;
        if (db.affectedRows() == 1)
            return token;
    }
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

void connected(Transaction &db)
{
    kept()[db.database()].swept.reset();
}

void settled(Transaction &db, const QString &token)
{
    if (!token.isEmpty())
        kept()[db.database()].unneeded << token;
}

} // namespace commit_token
