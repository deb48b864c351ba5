#pragma once

#include <QStringList>

#include <functional>
#include <optional>

// The content of one ini file. A change keeps every other line, comments included, as it stands.
class IniFile
{
public:
    enum class Access { Ordinary, OwnerOnly };

    // A missing file is an empty one. Nothing when the file cannot be read or is not text.
    static std::optional<IniFile> load(const QString &path);
    // Loads, changes and saves the file, unless it cannot be loaded or the change returns false.
    static bool edit(const QString &path, Access access, const std::function<bool(IniFile &)> &change);

    // Each line as the reader takes it, in file order.
    struct Line {
        enum class Kind { Blank, Section, Entry, Unreadable } kind;
        QString section; // of an entry: the section above it, empty before the first
        QString key;
        QString value;
    };
    QList<Line> lines() const;

    bool hasSection(const QString &section) const;
    std::optional<QString> value(const QString &section, const QString &key) const;
    bool set(const QString &section, const QString &key, const QString &value); // false for an unusable name
    bool remove(const QString &section, const QString &key);                    // false when there is none

private:
    // Line numbers, -1 for none.
    struct Place {
        qsizetype entry = -1;
        qsizetype sectionEnd = -1; // behind the section's last entry
    };
    Place find(const QString &section, const QString &key) const;

    QStringList m_lines;
};
