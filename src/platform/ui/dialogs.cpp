#include "platform/ui/dialogs.h"

#include "platform/core/paths.h"
#include "platform/report/fonts.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/look.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QRegularExpression>

namespace dialogs {

namespace {

using FileMode = Service::FileMode;

struct Choice {
    Answer answer;
    QMessageBox::StandardButton button;
};

// A message may quote whatever was typed, and a box that is higher than the screen hides its buttons.
QString abridged(const QString &text)
{
    constexpr size_t longest = 800, kept = 200;
    const std::u32string all = text.toStdU32String();
    if (all.size() <= longest)
        return text;
    return QString::fromStdU32String(all.substr(0, kept) + U"……" + all.substr(all.size() - kept));
}

// The last is also what Esc answers.
QList<Choice> choices(Buttons buttons)
{
    constexpr Choice ok{Answer::Ok, QMessageBox::Ok}, cancel{Answer::Cancel, QMessageBox::Cancel};
    constexpr Choice yes{Answer::Yes, QMessageBox::Yes}, no{Answer::No, QMessageBox::No};
    const QList<Choice> table[] = {{ok}, {ok, cancel}, {yes, no}, {yes, no, cancel}};
    return table[int(buttons)];
}

QPixmap symbol(Icon icon)
{
    constexpr std::pair<const char *, QColor> looks[] = {
        {"i", look::accent}, {"?", look::accent}, {"!", {0xe8, 0x9b, 0x1c}}, {"×", {0xd9, 0x4c, 0x42}}};
    const auto &[mark, color] = looks[int(icon)];
    constexpr QRect disc(0, 0, 34, 34);
    QPixmap pixmap(disc.size() * qApp->devicePixelRatio());
    pixmap.setDevicePixelRatio(qApp->devicePixelRatio());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(disc);
    painter.setPen(Qt::white);
    painter.setFont(fonts::standard(17, true));
    fonts::drawText(painter, disc, mark, Qt::AlignHCenter);
    return pixmap;
}

// A box is as narrow as its text, and over "保存成功" the title bar would have no room for the title.
void leaveRoomForTitle(QMessageBox &box)
{
    constexpr int leastTextWidth = 190;
    for (QLabel *label : box.findChildren<QLabel *>()) {
        if (label->pixmap().isNull() && label->sizeHint().width() < leastTextWidth)
            label->setMinimumWidth(leastTextWidth);
    }
}

QString extensionFor(const FileRequest &request, qsizetype type)
{
    static const QRegularExpression firstPattern(R"(^\*\.(\w+))");
    const QString own = firstPattern.match(request.types.value(type).patterns).captured(1);
    return own.isEmpty() ? request.defaultExtension : own;
}

QStringList nameFilters(const FileRequest &request)
{
    static const QRegularExpression shownPatterns(R"(\s*\(\*.*\)\s*$)");
    QStringList filters;
    for (FileType type : request.types)
        filters << type.label.remove(shownPatterns) + " (" + type.patterns.replace("*.*", "*") + ')';
    return filters;
}

void propose(QFileDialog &dialog, const QString &path)
{
    const QFileInfo proposed(path.isEmpty() ? paths::programFolder() : paths::resolve(path));
    if (proposed.isDir()) {
        dialog.setDirectory(proposed.filePath());
        return;
    }
    dialog.setDirectory(proposed.dir().exists() ? proposed.path() : paths::programFolder());
    dialog.selectFile(proposed.fileName());
}

class RealDialogs : public Service
{
public:
    Answer message(const Message &message) override
    {
        const QList<Choice> offered = choices(message.buttons);
        QMessageBox box(QMessageBox::NoIcon, message.title, {}, QMessageBox::NoButton, owner());
        box.setIconPixmap(symbol(message.icon));
        box.setTextFormat(Qt::PlainText);
        box.setText(message.text);
        leaveRoomForTitle(box);
        for (const Choice &choice : offered)
            box.addButton(choice.button);
        box.setDefaultButton(offered.value(message.defaultButton - 1, offered.first()).button);
        box.setEscapeButton(offered.last().button);

        const auto chosen = std::ranges::find(offered, run(box), &Choice::button);
        return chosen == offered.end() ? offered.last().answer : chosen->answer;
    }

    std::optional<QString> chooseFile(FileMode mode, const FileRequest &request) override
    {
        QFileDialog dialog(owner(), request.title);
        if (mode == FileMode::Open) {
            dialog.setFileMode(QFileDialog::ExistingFile);
        } else {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
        }
        const QStringList filters = nameFilters(request);
        if (!filters.isEmpty())
            dialog.setNameFilters(filters);
        // The dialog adds the extension itself, so that it asks about the file that is really replaced.
        if (mode == FileMode::Save) {
            dialog.setDefaultSuffix(extensionFor(request, 0));
            QObject::connect(&dialog, &QFileDialog::filterSelected, [&](const QString &filter) {
                dialog.setDefaultSuffix(extensionFor(request, filters.indexOf(filter)));
            });
        }
        propose(dialog, request.path);
        if (run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().first();
    }

private:
    static QWidget *owner()
    {
        QWidget *modal = QApplication::activeModalWidget();
        QWidget *window = modal ? modal : QApplication::activeWindow();
        return window && window->isVisible() ? window : nullptr;
    }

    static int run(QDialog &dialog)
    {
        const dispatch::NestedLoop nested;
        return dialog.exec();
    }
};

RealDialogs realDialogs;
Service *current = &realDialogs;

} // namespace

Answer message(const QString &title, const QString &text, Icon icon, Buttons buttons, int defaultButton)
{
    return current->message({title, abridged(text), icon, buttons, defaultButton});
}

bool confirm(const QString &title, const QString &text, int defaultButton)
{
    return message(title, text, Icon::Question, Buttons::YesNo, defaultButton) == Answer::Yes;
}

std::optional<QString> openFile(const FileRequest &request)
{
    return current->chooseFile(FileMode::Open, request);
}

std::optional<QString> saveFile(const FileRequest &request)
{
    return current->chooseFile(FileMode::Save, request);
}

void setService(Service *service)
{
    current = service ? service : &realDialogs;
}

} // namespace dialogs
