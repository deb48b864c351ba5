#pragma once

#include "platform/core/value.h"

#include <QStringList>

#include <optional>

// One run that makes an account set for the online account, showing its progress. sqlca starts on the
// central schema and ends on the new set. A failed run leaves nothing behind, and sqlca where it started.
class SetCreation
{
public:
    struct Failure {
        QString text;
        QString title;
    };
    using Outcome = std::optional<Failure>;

    [[nodiscard]] Outcome run(const Value &name, const Value &remark);

private:
    Outcome registerSet(const Value &name, const Value &remark);
    Outcome build();
    Outcome createTables();
    Outcome createRoutines(const QStringList &statements);
    Outcome copyRows();
    void undo();

    QString m_central;
    QString m_database;
    bool m_databaseCreated = false;
};
