#pragma once

#include "platform/core/value.h"

#include <QStringList>

// Reading and making SQL text. Every search passes over literals, quoted names and comments.
namespace sql {

// Or stands for every operator that binds more loosely than AND: OR, XOR and ||.
enum class Keyword { Where, GroupBy, Having, OrderBy, Limit, Union, Or };

struct KeywordPosition {
    Keyword keyword;
    int start;
    int end; // just behind the keyword
};

// The keywords outside brackets, in order, across any white space.
QList<KeywordPosition> topLevelKeywords(const QString &text);

// What a statement means for the open transaction.
enum class Effect {
    Read,
    Write,      // changes or locks rows until the commit
    Definition, // DDL, which commits before it starts
    Other,      // CALL, SET and the rest, which may write and commit
};
Effect effectOf(const QString &statement);

// The statements of a script, split at its semicolons.
QStringList statements(const QString &script);

// The text with each ":name" replaced by "?", and the names in the order of the marks, in lower case.
struct Positional {
    QString text;
    QStringList names;
};
Positional toPositional(const QString &text);

// For a condition that has to travel as text: quoted and escaped, backslashes included.
QString literal(const Value &value);
// The code that the column, a name or "table.name" ready for the statement, holds as a query takes it: null
// where the text is empty or blanks alone, which is no code. The statements spell out the same.
QString code(const QString &column);
// The digits of a decimal as the server reads and writes them, keeping its scale ("-12.50"), written to
// `out`, which has room for decimalRoom characters; gives their end.
constexpr int decimalRoom = 48;
char *writeDigits(char *out, const Decimal &number);
// The selects of `select` (a text with %1 for its condition) for `count` values looked for in the column, a
// select for each part of at most 1,000 of them, for values bound in their order. The server looks each
// value of a shorter list than 200 up in the key to choose its way, and estimates a longer one from the
// table's statistics; a list cut in parts would have it read a small table once for each part.
QStringList selectsOfParts(const QString &select, const QString &column, qsizetype count);
// A back-quoted table, column or schema name; nothing when the text cannot be one.
std::optional<QString> quotedName(const QString &name);

} // namespace sql
