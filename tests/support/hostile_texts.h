#pragma once

#include <QStringList>

#include <vector>

// Texts that break careless code, and how to tell that one of them has got through to the server.
namespace hostile {

const QStringList &texts();
// Whether a single-line text may hold it: no control character but a tab, none that turns its direction.
bool fitsOneLine(const QString &text);
// Whether a text that keeps its line breaks may hold it.
bool fitsLines(const QString &text);
// A text with a character that no single-line text holds, or with a tab, and what becomes of it: either
// the refusal's words for the character, "控制字符（第 2 个字符，U+0001）", or the text as it is stored.
struct StrayCase {
    QString text;
    QString refusal;
    QString stored;
};
const std::vector<StrayCase> &strayCases();

// Short and on one line, for the message of a failed test.
std::string label(const QString &text);
// True when a message passes on the server's own words about a statement.
bool isSqlError(const QString &message);

} // namespace hostile
