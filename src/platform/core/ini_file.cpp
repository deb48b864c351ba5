/*
 * Keeps an ini file as its list of raw lines and parses them anew on each question, so a change
 * leaves the other lines alone. sectionOf() and keyOf() decide what a line is, for lines() and
 * find() alike; value(), set(), remove() and hasSection() work from the place that find() returns.
 * valueOf() undoes storedForm(), so the two must change together. edit() holds one lock over
 * loading, changing and saving.
 */
#include "platform/core/ini_file.h"

#include "platform/core/encodings.h"
#include "platform/core/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Marks a percent-encoded value: one with a line break or another control character.
constexpr QStringView encodedMark = u"@encoded:";

bool hasControlCharacter(const QString &text)
{
    // The tab, \x09, is left out: it can stand inside a line.
    static const QRegularExpression control(R"([\x00-\x08\x0a-\x1f])");
    return text.contains(control);
}

bool isQuoted(QStringView text)
{
    return text.size() >= 2 && text.front() == u'"' && text.back() == u'"';
}

QString storedForm(const QString &value)
{
    if (hasControlCharacter(value))
        return encodedMark.toString() + QString::fromLatin1(value.toUtf8().toPercentEncoding());
    // Quotes keep outer blanks from being trimmed and guard text that would itself read as quoted
    // or encoded. A value "a" that has its own quotes is stored as ""a"", and valueOf() takes off
    // one pair.
    if (value != value.trimmed() || isQuoted(value) || value.startsWith(encodedMark))
        return u'"' + value + u'"';
    return value;
}

QString valueOf(QStringView line)
{
    // The first = ends the key, so a value may contain more of them.
    const QStringView stored = line.sliced(line.indexOf(u'=') + 1).trimmed();
    if (stored.startsWith(encodedMark))
        return QString::fromUtf8(QByteArray::fromPercentEncoding(stored.sliced(encodedMark.size()).toUtf8()));
    return (isQuoted(stored) ? stored.sliced(1, stored.size() - 2) : stored).toString();
}

std::optional<QStringView> sectionOf(QStringView line)
{
    line = line.trimmed();
    if (!line.startsWith(u'[') || !line.contains(u']'))
        return std::nullopt;
    // Up to the last ], so a name may contain one: [a]b] gives a]b.
    return line.first(line.lastIndexOf(u']')).sliced(1);
}

std::optional<QStringView> keyOf(QStringView line)
{
    line = line.trimmed();
    const qsizetype equals = line.indexOf(u'=');
    if (equals <= 0 || QStringView(u";#[").contains(line.front()))
        return std::nullopt;
    return line.first(equals);
}

bool isNamed(std::optional<QStringView> found, QStringView name)
{
    return found && found->trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<IniFile> IniFile::load(const QString &path)
{
    if (!QFileInfo::exists(path))
        return IniFile();
    const auto bytes = paths::readFile(path);
    const auto text = bytes ? encodings::decodeStrictly(*bytes).text : std::nullopt;
    if (!text || text->contains(QChar::Null))
        return std::nullopt;

    // \r\n stands first, or it would match as two line ends.
    static const QRegularExpression lineEnd("\r\n|\r|\n");
    IniFile file;
    file.m_lines = text->split(lineEnd);
    // A line end at the end of the file leaves an empty last part, which would grow into a blank
    // line when edit() adds its own.
    if (file.m_lines.last().isEmpty())
        file.m_lines.removeLast();
    return file;
}

bool IniFile::edit(const QString &path, Access access, const std::function<bool(IniFile &)> &change)
{
    // Two programs may share the folder. The lock is on the folder since saving replaces the file.
    const int folder = open(QFile::encodeName(QFileInfo(path).path()).constData(), O_RDONLY | O_CLOEXEC);
    if (folder < 0)
        return false;
    const auto unlock = qScopeGuard([folder] { close(folder); });
    // Loading must follow the lock, or another program's change made in between would be
    // overwritten. The guard closes the folder, and so unlocks it, only after the write in the
    // return statement.
    flock(folder, LOCK_EX);

    auto file = load(path);
    if (!file || !change(*file))
        return false;
    const QByteArray content = (file->m_lines.join(u'\n') + u'\n').toUtf8();
    return access == Access::OwnerOnly ? paths::writePrivateFile(path, content)
                                       : paths::writeFile(path, content);
}

QList<IniFile::Line> IniFile::lines() const
{
    QList<Line> taken;
    QString section;
    for (const QString &text : m_lines) {
        const QStringView line = QStringView(text).trimmed();
        if (const auto header = sectionOf(line)) {
            section = header->trimmed().toString();
            taken << Line{Line::Kind::Section, section, {}, {}};
        } else if (const auto key = keyOf(line)) {
            taken << Line{Line::Kind::Entry, section, key->trimmed().toString(), valueOf(line)};
        } else if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) {
            taken << Line{Line::Kind::Blank, section, {}, {}};
        } else {
            taken << Line{Line::Kind::Unreadable, section, {}, {}};
        }
    }
    return taken;
}

bool IniFile::hasSection(const QString &section) const
{
    // No entry has an empty key, so only sectionEnd is set, and a header alone is enough for that.
    return find(section, {}).sectionEnd >= 0;
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const qsizetype entry = find(section, key).entry;
    return entry < 0 ? std::nullopt : std::optional(valueOf(m_lines[entry]));
}

bool IniFile::set(const QString &section, const QString &key, const QString &value)
{
    const QString line = key + u'=' + storedForm(value);
    // The finished line is read back as a test: the key "a=b" would return as "a", and one that
    // starts with ; as none, so both are refused.
    if (section.trimmed().isEmpty() || hasControlCharacter(section + key) || !isNamed(keyOf(line), key))
        return false;

    const Place place = find(section, key);
    if (place.entry >= 0)
        m_lines[place.entry] = line;
    else if (place.sectionEnd >= 0)
        m_lines.insert(place.sectionEnd, line);
    else
        m_lines << u'[' + section + u']' << line;
    return true;
}

bool IniFile::remove(const QString &section, const QString &key)
{
    const qsizetype entry = find(section, key).entry;
    if (entry >= 0)
        m_lines.removeAt(entry);
    return entry >= 0;
}

IniFile::Place IniFile::find(const QString &section, const QString &key) const
{
    Place place;
    bool inside = false;
    // Stops at the first match, so of duplicate keys the first counts.
    for (qsizetype i = 0; i < m_lines.size() && place.entry < 0; ++i) {
        const auto header = sectionOf(m_lines[i]);
        const auto entryKey = keyOf(m_lines[i]);
        if (header)
            inside = isNamed(header, section);
        // Blanks and comments do not move the end: with the lines [a], x=1, an empty one and [b],
        // a new key of a goes in at index 2, before the empty line.
        if (inside && (header || entryKey))
            place.sectionEnd = i + 1;
        if (inside && isNamed(entryKey, key))
            place.entry = i;
    }
    return place;
}
