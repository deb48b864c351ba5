#pragma once

#include <QStringList>

#include <functional>
#include <optional>

// Message boxes and file dialogs. Tests script them through a Service of their own.
namespace dialogs {

enum class Icon { Information, Question, Warning, Stop };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

struct Message {
    QString title;
    QString text; // plain text, never markup
    Icon icon = Icon::Information;
    Buttons buttons = Buttons::Ok;
    int defaultButton = 1;
};

struct FileType {
    QString label;    // "文本文件 (*.txt)"
    QString patterns; // "*.txt", several separated by blanks
};

struct FileRequest {
    QString title;
    QString path; // a folder, or the proposed file
    QList<FileType> types;
    QString defaultExtension; // for a name without one, when the chosen type has none either
};

Answer message(const QString &title, const QString &text, Icon icon = Icon::Information,
               Buttons buttons = Buttons::Ok, int defaultButton = 1);
// A Yes/No question.
bool confirm(const QString &title, const QString &text, int defaultButton = 1);
// Every question whose 否 drops work: it offers 取消 too, which Esc and the title bar's close answer. An
// answer that is neither 是 nor 否 keeps the work.
enum class SaveChoice { Save, Drop, Keep };
SaveChoice askToSave(const QString &title, const QString &text);
// That question before a window drops its edits: 是 runs `store`, which tells whether it stored them, 否
// drops them and 取消 keeps them. True where the window may close.
bool mayDropEdits(const std::function<bool()> &store);
// Before a window drops typing that it has no way to keep: 确定 drops it, and 取消, the default, which Esc
// and the title bar's close answer, keeps it. True where the window may close.
bool mayDropTyping(const QString &text);
// Full paths; nothing when cancelled. Saving asks before an existing file or link is replaced.
std::optional<QString> openFile(const FileRequest &request);
std::optional<QString> saveFile(const FileRequest &request);

class Service
{
public:
    enum class FileMode { Open, Save };
    virtual ~Service() = default;
    virtual Answer message(const Message &message) = 0;
    virtual std::optional<QString> chooseFile(FileMode mode, const FileRequest &request) = 0;
};
void setService(Service *service); // null: the real dialogs

} // namespace dialogs
