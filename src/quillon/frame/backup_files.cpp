#include "quillon/frame/backup_files.h"

#include "platform/core/ini.h"
#include "platform/core/paths.h"
#include "quillon/frame/set_release.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>

namespace backup_files {
namespace {

constexpr auto defaultRoot = "backup";

// When the dump ended, as its last line says: nothing when the file is not a finished dump, an empty
// time when the dump left the date out. The dump writes the hour without its leading zero.
std::optional<std::optional<QDateTime>> completion(QFile &file)
{
    constexpr qint64 tail = 200;
    if (!file.seek(std::max<qint64>(0, file.size() - tail)))
        return std::nullopt;
    static const QRegularExpression line(
        R"(-- Dump completed(?: on (\d{4}-\d\d-\d\d) +(\d{1,2}):(\d\d:\d\d))?)");
    const QRegularExpressionMatch found = line.match(QString::fromLatin1(file.read(tail)));
    if (!found.hasMatch())
        return std::nullopt;
    if (found.captured(1).isEmpty())
        return std::optional<QDateTime>();
    const QDateTime made = QDateTime::fromString(
        found.captured(1) + ' ' + found.captured(2).rightJustified(2, '0') + ':' + found.captured(3),
        "yyyy-MM-dd HH:mm:ss");
    return made.isValid() ? std::optional(made) : std::optional<QDateTime>();
}

constexpr std::pair<Release, const char *> releaseWords[] = {
    {Release::Current, "current"}, {Release::Older, "older"}, {Release::HalfUpgraded, "half-upgraded"}};

// What a file says of a database in it.
struct Contents {
    bool named = false; // the database is in it
    Release release = Release::Older;
    bool beforeUpgrade = false;
};

// The program's own heading, where the file begins with one for that database.
std::optional<Contents> headed(QFile &file, const QString &database)
{
    if (!file.seek(0))
        return std::nullopt;
    static const QRegularExpression line(
        R"(^-- tabrel backup of `([^`]+)`: release (\S+)(, before its upgrade)?$)");
    const QRegularExpressionMatch found = line.match(QString::fromUtf8(file.readLine(512)).trimmed());
    if (!found.hasMatch() || found.captured(1) != database)
        return std::nullopt;
    const auto word = std::ranges::find(releaseWords, found.captured(2),
                                        [](const auto &entry) { return QString(entry.second); });
    if (word == std::end(releaseWords))
        return std::nullopt;
    return Contents{true, word->first, !found.captured(3).isEmpty()};
}

// The tokens of a dump as the client reads them: a statement ends at a semicolon outside quotes and
// comments, on whatever line, and the rows of an insert may follow its VALUES on lines of their own. The
// content of a versioned comment (/*!40100 ... */), which the server runs, is read as statements are;
// other comments are passed over.
class DumpTokens
{
public:
    enum class Kind { Word, Name, Text, Mark, End };
    struct Token {
        Kind kind = Kind::End;
        QByteArray text; // a name or a text unquoted; a word in upper case
    };

    explicit DumpTokens(QFile &file) : m_file(file) {}

    Token next()
    {
        for (;;) {
            const int c = get();
            if (c < 0)
                return {};
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
                continue;
            if (c == '-' && peek() == '-' && isBlankOrEnd(peek(1))) {
                skipLine();
                continue;
            }
            if (c == '#') {
                skipLine();
                continue;
            }
            if (c == '/' && peek() == '*') {
                get();
                if (peek() == '!' || (peek() == 'M' && peek(1) == '!')) {
                    if (get() == 'M')
                        get();
                    while (peek() >= '0' && peek() <= '9')
                        get();
                    ++m_versioned;
                } else {
                    skipComment();
                }
                continue;
            }
            if (c == '*' && peek() == '/' && m_versioned > 0) {
                get();
                --m_versioned;
                continue;
            }
            if (c == '\'' || c == '"')
                return {Kind::Text, quoted(char(c), true)};
            if (c == '`')
                return {Kind::Name, quoted('`', false)};
            if (isWordChar(c)) {
                QByteArray word(1, char(c));
                while (isWordChar(peek()))
                    word += char(get());
                return {Kind::Word, word.toUpper()};
            }
            return {Kind::Mark, QByteArray(1, char(c))};
        }
    }

private:
    static bool isWordChar(int c)
    {
        return c == '_' || c == '$' || c == '.' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
               (c >= 'a' && c <= 'z') || c >= 0x80;
    }
    static bool isBlankOrEnd(int c) { return c < 0 || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    bool fill()
    {
        if (m_at < m_buffer.size())
            return true;
        m_buffer = m_file.read(1 << 16);
        m_at = 0;
        return !m_buffer.isEmpty();
    }
    int get()
    {
        if (!fill())
            return -1;
        return static_cast<unsigned char>(m_buffer[m_at++]);
    }
    // The byte `ahead` beyond the next one, without taking it.
    int peek(qsizetype ahead = 0)
    {
        if (!fill())
            return -1;
        while (m_at + ahead >= m_buffer.size()) {
            const QByteArray more = m_file.read(1 << 16);
            if (more.isEmpty())
                return -1;
            m_buffer = m_buffer.mid(m_at) + more;
            m_at = 0;
        }
        return static_cast<unsigned char>(m_buffer[m_at + ahead]);
    }
    void skipLine()
    {
        for (int c = get(); c >= 0 && c != '\n'; c = get()) {
        }
    }
    void skipComment()
    {
        for (int c = get(); c >= 0; c = get()) {
            if (c == '*' && peek() == '/') {
                get();
                return;
            }
        }
    }
    // Up to the closing quote, which a doubled one does not close; in a text a backslash escapes too.
    QByteArray quoted(char quote, bool escapes)
    {
        QByteArray text;
        for (int c = get(); c >= 0; c = get()) {
            if (c == quote) {
                if (peek() != quote)
                    return text;
                get();
            } else if (c == '\\' && escapes) {
                c = get();
                constexpr std::pair<char, char> escaped[] = {{'0', '\0'}, {'n', '\n'}, {'r', '\r'},
                                                             {'t', '\t'}, {'b', '\b'}, {'Z', '\x1a'}};
                const auto found = std::ranges::find(escaped, char(c), &std::pair<char, char>::first);
                if (found != std::end(escaped))
                    c = found->second;
                if (c < 0)
                    break;
            }
            text += char(c);
        }
        return text;
    }

    QFile &m_file;
    QByteArray m_buffer;
    qsizetype m_at = 0;
    int m_versioned = 0;
};

using Token = DumpTokens::Token;
using Kind = DumpTokens::Kind;

bool isWord(const Token &token, const char *word)
{
    return token.kind == Kind::Word && token.text == word;
}
bool isMark(const Token &token, char mark)
{
    return token.kind == Kind::Mark && token.text.size() == 1 && token.text[0] == mark;
}
QByteArray nameOf(const Token &token)
{
    return token.kind == Kind::Name || token.kind == Kind::Word ? token.text : QByteArray();
}

// Words that begin what a table's definition holds besides its columns.
bool beginsAConstraint(const Token &token)
{
    static const QSet<QByteArray> words{"PRIMARY", "KEY",   "INDEX",    "UNIQUE",  "CONSTRAINT",
                                        "FOREIGN", "CHECK", "FULLTEXT", "SPATIAL", "PERIOD"};
    return token.kind == Kind::Word && words.contains(token.text);
}

// The statements of a dump that tell what a database in it holds, read one by one. A dump of several
// databases makes each and switches to it by USE before its tables, wherever it stands in the file: the
// sets that follow the central schema may lie far down. In the database's part, the row of the set's own
// mark tells a set of this release (and so, in a backup written before there was a mark, does a row of the
// catalogue with the earlier builds' marker as its name, or the comment that an upgrade left on the
// database), and the table of an upgrade's record one half-way through it; a set with none of these is of
// the older release. Without `release` the reading ends where the database is found.
Contents read(QFile &file, const QString &database, bool whole, bool release)
{
    Contents contents;
    if (!file.seek(0))
        return contents;
    const QByteArray wanted = database.toUtf8();
    DumpTokens tokens(file);
    // The program's own mark, or where there is none what the builds before it left.
    bool inside = !whole, ownMark = false, marked = false, upgrading = false;
    contents.named = !whole;
    // The catalogue's columns, in the order of its definition, and which of them holds the name.
    qsizetype nameColumn = -1;
    Token token = tokens.next();
    const auto skipStatement = [&] {
        while (token.kind != Kind::End && !isMark(token, ';'))
            token = tokens.next();
    };
    while (token.kind != Kind::End) {
        if (isMark(token, ';')) {
            token = tokens.next();
            continue;
        }
        if (isWord(token, "USE")) {
            token = tokens.next();
            const QByteArray name = nameOf(token);
            if (whole) {
                if (inside && name != wanted)
                    break; // the database's part has ended
                inside = name == wanted;
                contents.named |= inside;
                if (inside && !release)
                    break;
            }
            skipStatement();
            continue;
        }
        if (isWord(token, "CREATE")) {
            token = tokens.next();
            while (isWord(token, "OR") || isWord(token, "REPLACE") || isWord(token, "TEMPORARY"))
                token = tokens.next();
            if (isWord(token, "DATABASE") || isWord(token, "SCHEMA")) {
                token = tokens.next();
                while (isWord(token, "IF") || isWord(token, "NOT") || isWord(token, "EXISTS"))
                    token = tokens.next();
                const bool ours = nameOf(token) == wanted;
                if (whole && ours) {
                    contents.named = true;
                    if (!release)
                        break;
                }
                while (token.kind != Kind::End && !isMark(token, ';')) {
                    if (isWord(token, "COMMENT")) {
                        token = tokens.next();
                        if (isMark(token, '='))
                            token = tokens.next();
                        if (ours && token.kind == Kind::Text && token.text == upgradedComment)
                            marked = true;
                    }
                    token = tokens.next();
                }
                continue;
            }
            if (isWord(token, "TABLE") && inside && release) {
                token = tokens.next();
                while (isWord(token, "IF") || isWord(token, "NOT") || isWord(token, "EXISTS"))
                    token = tokens.next();
                const QByteArray table = nameOf(token);
                if (table == set_release::journalTable)
                    upgrading = true;
                if (table == "pub_t_func") {
                    // Each column's definition begins at depth one with its name.
                    QList<QByteArray> columns;
                    int depth = 0;
                    bool atStart = false;
                    for (token = tokens.next(); token.kind != Kind::End && !isMark(token, ';');
                         token = tokens.next()) {
                        if (isMark(token, '(')) {
                            atStart = ++depth == 1;
                            continue;
                        }
                        if (isMark(token, ')')) {
                            --depth;
                            continue;
                        }
                        if (depth == 1 && isMark(token, ',')) {
                            atStart = true;
                            continue;
                        }
                        if (atStart && !beginsAConstraint(token))
                            columns << nameOf(token).toLower();
                        atStart = false;
                    }
                    nameColumn = columns.indexOf("funcname");
                    continue;
                }
            }
            skipStatement();
            continue;
        }
        if ((isWord(token, "INSERT") || isWord(token, "REPLACE")) && inside && release) {
            token = tokens.next();
            while (isWord(token, "INTO") || isWord(token, "IGNORE") || isWord(token, "LOW_PRIORITY") ||
                   isWord(token, "DELAYED") || isWord(token, "HIGH_PRIORITY"))
                token = tokens.next();
            const QByteArray table = nameOf(token);
            if (table == set_release::markTable) {
                for (token = tokens.next(); token.kind != Kind::End && !isMark(token, ';');
                     token = tokens.next()) {
                    if (token.kind == Kind::Text && token.text == set_release::thisRelease)
                        ownMark = true;
                }
                continue;
            }
            if (table != "pub_t_func") {
                skipStatement();
                continue;
            }
            token = tokens.next();
            qsizetype column = nameColumn;
            if (isMark(token, '(')) { // the columns named
                QList<QByteArray> named;
                for (token = tokens.next(); token.kind != Kind::End && !isMark(token, ')');
                     token = tokens.next()) {
                    if (!isMark(token, ','))
                        named << nameOf(token).toLower();
                }
                column = named.indexOf("funcname");
                token = tokens.next();
            }
            if (!isWord(token, "VALUES") && !isWord(token, "VALUE")) {
                skipStatement();
                continue;
            }
            // Row by row, value by value; where the name's place is not known, any text of a row.
            int depth = 0;
            qsizetype at = 0;
            for (token = tokens.next(); token.kind != Kind::End && !isMark(token, ';');
                 token = tokens.next()) {
                if (isMark(token, '(')) {
                    if (++depth == 1)
                        at = 0;
                } else if (isMark(token, ')')) {
                    --depth;
                } else if (depth == 1 && isMark(token, ',')) {
                    ++at;
                } else if (depth == 1 && token.kind == Kind::Text && (column < 0 || at == column) &&
                           token.text == releaseMarker) {
                    marked = true;
                }
            }
            continue;
        }
        skipStatement();
    }
    contents.release = upgrading           ? Release::HalfUpgraded
                       : ownMark || marked ? Release::Current
                                           : Release::Older;
    return contents;
}

// The newest of those that hold the database, of the release wanted where one is. The newest are read
// first, so that only as many files are read as it takes.
std::optional<Backup> newest(const std::function<std::optional<Backup>(Backup, QFile &)> &holds,
                             std::optional<Release> wanted = std::nullopt)
{
    QList<Backup> found;
    QDirIterator files(folder(), {"*.sql"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo info = files.nextFileInfo();
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (const auto made = completion(file))
            found << Backup{info.filePath(), *made, info.lastModified()};
    }
    std::ranges::sort(found, [](const Backup &one, const Backup &other) {
        if (one.made.has_value() != other.made.has_value())
            return one.made.has_value();
        return one.made != other.made ? *one.made > *other.made : one.path > other.path;
    });
    std::optional<Backup> other;
    for (const Backup &backup : std::as_const(found)) {
        QFile file(backup.path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const std::optional<Backup> holding = holds(backup, file);
        if (!holding)
            continue;
        if (!wanted || holding->release == *wanted)
            return holding;
        if (!other)
            other = holding;
    }
    return other;
}

} // namespace

QString describe(const Backup &backup)
{
    constexpr auto shown = "yyyy-MM-dd hh:mm";
    const QString fileTime = backup.fileTime.toString(shown);
    if (!backup.made)
        return backup.path + "（文件中没有写明备份的时间；文件的时间是 " + fileTime + "）";
    const QString made = "备份于 " + backup.made->toString(shown);
    constexpr qint64 sameMinute = 60;
    if (std::abs(backup.made->secsTo(backup.fileTime)) <= sameMinute)
        return backup.path + "（" + made + "）";
    return backup.path + "（" + made + "；文件的时间是 " + fileTime + "，是复制或移动时留下的）";
}

QString folder()
{
    QString root = ini::read("config.ini", "boot", "bakpath", defaultRoot).trimmed();
    if (root.isEmpty())
        root = defaultRoot;
    return QDir::cleanPath(QDir(paths::programFolder()).absoluteFilePath(root.replace('\\', '/')));
}

QString heading(const QString &database, Release release, bool beforeUpgrade)
{
    const auto word = std::ranges::find(releaseWords, release, &std::pair<Release, const char *>::first);
    return "-- tabrel backup of `" + database + "`: release " + word->second +
           (beforeUpgrade ? ", before its upgrade" : "") + '\n';
}

// A set's own backup is named after its database and the time, and the upgrade's have their kind behind
// the time; what each holds, its heading or its content says.
std::optional<Backup> newestOf(const QString &database, std::optional<Release> wanted)
{
    const QRegularExpression own("^" + QRegularExpression::escape(database) + R"(-\d{6}(?:-[a-z-]+)?\.sql$)");
    return newest(
        [&](Backup backup, QFile &file) -> std::optional<Backup> {
            backup.whole = !own.match(QFileInfo(backup.path).fileName()).hasMatch();
            const std::optional<Contents> heading = backup.whole ? std::nullopt : headed(file, database);
            const Contents contents = read(file, database, backup.whole, wanted.has_value());
            if (!contents.named)
                return std::nullopt;
            // The statements say which release the set is of; the heading only what they cannot, that the
            // upgrade wrote it, and that only of a set of the older release.
            backup.release = contents.release;
            backup.beforeUpgrade = heading && heading->beforeUpgrade &&
                                   heading->release == contents.release && contents.release == Release::Older;
            return backup;
        },
        wanted);
}

std::optional<Backup> newestWhole(const QString &central)
{
    return newest([&](Backup backup, QFile &file) -> std::optional<Backup> {
        if (!read(file, central, true, false).named)
            return std::nullopt;
        backup.whole = true;
        return backup;
    });
}

} // namespace backup_files
