/*
 * Goes through a settings file once, line by line, and gives at most one message for a line, in
 * the file's order. Sections and keys are compared in lower case with the known settings, whose
 * fits() judges the values. A file that cannot be loaded gives an empty list.
 */
#include "platform/core/settings_check.h"

#include "platform/core/ini_file.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace settings_check {
namespace {

// Judges by the name alone: "key" counts only at the end, so apiKey is secret and keyboard is not,
// while "pass" counts anywhere.
bool isSecret(const QString &key)
{
    const QString name = key.toLower();
    return name.contains("password") || name.contains("pwd") || name.endsWith("key") || name.contains("pass");
}

QString quoted(const QString &key, const QString &value)
{
    return isSecret(key) ? QString() : "“" + value + "”";
}

} // namespace

QStringList problems(const QString &path, const QList<Setting> &known)
{
    const std::optional<IniFile> file = IniFile::load(path);
    if (!file)
        return {};
    // Points into `known`, which must stay unchanged while the hash is in use.
    QHash<QString, const Setting *> keys;
    QSet<QString> sections;
    for (const Setting &setting : known) {
        sections << QString(setting.section).toLower();
        // The line break keeps the two names apart: without it, a + bc and ab + c would be the
        // same key.
        keys.insert(QString(setting.section).toLower() + '\n' + QString(setting.key).toLower(), &setting);
    }

    const QString name = QFileInfo(path).fileName();
    QStringList found;
    QHash<QString, qsizetype> firstLine;
    const QList<IniFile::Line> lines = file->lines();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const IniFile::Line &line = lines[i];
        const QString at = QString("%1 第 %2 行：").arg(name).arg(i + 1);
        const QString section = line.section.toLower();
        switch (line.kind) {
        case IniFile::Line::Kind::Blank:
            break;
        case IniFile::Line::Kind::Unreadable:
            found << at + "不是“名称=值”，也不是“[节]”，没有使用。";
            break;
        case IniFile::Line::Kind::Section:
            if (!sections.contains(section))
                found << at + QString("没有 [%1] 这一节，其中的设置都没有使用。").arg(line.section);
            break;
        case IniFile::Line::Kind::Entry: {
            if (line.section.isEmpty()) {
                found << at + QString("%1 不在任何一节（如 [database]）之下，没有使用。").arg(line.key);
                break;
            }
            // The section's own line has already been reported, so its entries add nothing.
            if (!sections.contains(section))
                break;
            const QString id = section + '\n' + line.key.toLower();
            const Setting *setting = keys.value(id);
            // A repeated key is tested before the range, because the value of a line that is not
            // used does not matter.
            if (!setting) {
                found << at + QString("[%1] 中没有 %2 这个设置，没有使用。").arg(line.section, line.key);
            } else if (firstLine.contains(id)) {
                found << at + QString("[%1] 的 %2 在第 %3 行已经有了，这一行没有使用，用的是第 %3 行的值%4。")
                                  .arg(line.section, line.key)
                                  .arg(firstLine[id] + 1)
                                  .arg(quoted(line.key, lines[firstLine[id]].value));
            } else if (!setting->fits(line.value)) {
                // The value is filled in last, together with the fallback, so a percent sign in it
                // is not taken for a place.
                found << at + QString("[%1] 的 %2 应是 %3 到 %4 之间的整数，%5不是，用的是默认值 %6。")
                                  .arg(line.section, line.key)
                                  .arg(setting->least)
                                  .arg(setting->most)
                                  .arg(quoted(line.key, line.value), setting->fallback);
            }
            if (!firstLine.contains(id))
                firstLine.insert(id, i);
            break;
        }
        }
    }
    return found;
}

} // namespace settings_check
