/*
 * Asks the user through message boxes and file dialogs, by way of one replaceable Service. The
 * free functions end in message(), openFile() or saveFile(), which first call
 * unanswered_commit::tellHeldBack() and then hand over to `current`. That is RealDialogs until
 * setService() puts another in its place. RealDialogs builds each dialog on the stack, runs it in
 * a nested event loop and turns its result into an Answer or a path. FileDialog checks the typed
 * name itself, and its refusals and its question about replacing a file go through message()
 * again, on top of the open dialog.
 */
#include "platform/ui/dialogs.h"

#include "platform/core/characters.h"
#include "platform/core/paths.h"
#include "platform/report/fonts.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/look.h"
#include "platform/ui/unanswered_commit.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>

#include <climits>
#include <unistd.h>

namespace dialogs {

namespace {

using Mode = Service::FileMode;

struct Choice {
    Answer answer;
    QMessageBox::StandardButton button;
};

// The last is also what Esc answers.
QList<Choice> choices(Buttons buttons)
{
    constexpr Choice ok{Answer::Ok, QMessageBox::Ok}, cancel{Answer::Cancel, QMessageBox::Cancel};
    constexpr Choice yes{Answer::Yes, QMessageBox::Yes}, no{Answer::No, QMessageBox::No};
    // The rows stand in the order of Buttons, whose value is the index: YesNo is 2 and finds {yes,
    // no}, so Esc answers No there. A new enumerator needs its row at the same place, or the index
    // runs past the table.
    const QList<Choice> table[] = {{ok}, {ok, cancel}, {yes, no}, {yes, no, cancel}};
    return table[int(buttons)];
}

QPixmap symbol(Icon icon)
{
    // Indexed by the value of Icon, so the order must stay that of the enum: Warning is 2 and
    // finds the "!".
    constexpr std::pair<const char *, QColor> looks[] = {
        {"i", look::accent}, {"?", look::accent}, {"!", {0xe8, 0x9b, 0x1c}}, {"×", {0xd9, 0x4c, 0x42}}};
    const auto &[mark, color] = looks[int(icon)];
    constexpr QRect disc(0, 0, 34, 34);
    // The pixmap is made in device pixels and then told its ratio, so that painting goes on in the
    // 34 units of the disc: at a ratio of 2 it holds 68 by 68 pixels and stays sharp.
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
        // The label that holds the symbol is passed over, or it would be widened as well. A text
        // 60 pixels wide gets 190, and one of 300 keeps its width.
        if (label->pixmap().isNull() && label->sizeHint().width() < leastTextWidth)
            label->setMinimumWidth(leastTextWidth);
    }
}

// A message may quote a long answer of the database, a statement or a list of a thousand numbers: it is shown
// whole, in a part that scrolls and whose text can be selected and copied, so that the box and its
// buttons stay in sight and nothing is left out of the middle.
void fitToScreen(QMessageBox &box, const QString &text)
{
    // Both the name of the label and the grid are details of how Qt builds a message box. Where
    // they are not found, the box keeps its own label.
    auto *label = box.findChild<QLabel *>("qt_msgbox_label");
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    const QScreen *screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    if (!label || !grid || !screen)
        return;
    constexpr qsizetype longestInALabel = 800;
    const QRect available = screen->availableGeometry();
    // On a screen with 1920 by 1080 pixels available, the text may take up to 1152 by 648.
    const int room = available.height() * 3 / 5, widest = available.width() * 3 / 5;
    const QSize natural = label->sizeHint();
    if (text.size() <= longestInALabel && natural.height() <= room && natural.width() <= widest)
        return;
    int row = 0, column = 0, rows = 0, columns = 0;
    // The place is read while the label is still in the grid, since the new part takes over the
    // same cells.
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
    grid->removeWidget(label);
    // Hidden and not deleted, because the box still refers to its label.
    label->hide();
    auto *shown = new QPlainTextEdit(&box);
    shown->setObjectName("message_text");
    shown->setReadOnly(true);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    shown->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    shown->setFrameShape(QFrame::StyledPanel);
    shown->setPlainText(text);
    const int scrollBar = shown->verticalScrollBar()->sizeHint().width();
    // Between two and three fifths of the screen: with 1920 pixels, a text 300 wide gets 768 and
    // one 2000 wide gets 1152.
    const int width = std::min(widest, std::max(natural.width(), available.width() * 2 / 5));
    const int margins = 2 * (shown->frameWidth() + int(shown->document()->documentMargin())) + 4;
    // The text is measured as if the scroll bar were already there, so that lines do not wrap more
    // often than reckoned once it appears. The height of INT_MAX lets the rectangle grow to the
    // whole text, and `room` caps the result below.
    const QRect needed = shown->fontMetrics().boundingRect(QRect(0, 0, width - scrollBar - margins, INT_MAX),
                                                           Qt::TextWordWrap | Qt::TextWrapAnywhere, text);
    shown->setFixedSize(width, std::min(room, needed.height() + margins));
    grid->addWidget(shown, row, column, rows, columns);
}

// The extension is that of the first pattern of the type: "*.txt *.csv" gives "txt". "*.*" does
// not match and gives the default extension, as does a type out of range, since value() then
// returns an empty FileType.
QString extensionFor(const FileRequest &request, qsizetype type)
{
    static const QRegularExpression firstPattern(R"(^\*\.(\w+))");
    const QString own = firstPattern.match(request.types.value(type).patterns).captured(1);
    return own.isEmpty() ? request.defaultExtension : own;
}

// The list keeps the order of request.types, which lets chooseFile() find the type of a filter by
// its index. A label "文本文件 (*.txt)" first loses its bracket, so that the patterns are not shown
// twice. "*.*" becomes "*", which also matches names without a dot.
QStringList nameFilters(const FileRequest &request)
{
    static const QRegularExpression shownPatterns(R"(\s*\(\*.*\)\s*$)");
    QStringList filters;
    // A copy, because remove() and replace() change the strings in place.
    for (FileType type : request.types)
        filters << type.label.remove(shownPatterns) + " (" + type.patterns.replace("*.*", "*") + ')';
    return filters;
}

void propose(QFileDialog &dialog, const QString &path)
{
    const QFileInfo proposed(paths::asTyped(path));
    if (proposed.isDir()) {
        dialog.setDirectory(proposed.filePath());
        return;
    }
    // Where the folder of the proposed file does not exist, the dialog starts in the program's
    // folder but still proposes the name.
    dialog.setDirectory(proposed.dir().exists() ? proposed.path() : paths::programFolder());
    dialog.selectFile(proposed.fileName());
}

qsizetype longestName(const QString &folder)
{
    // pathconf() gives -1 both for a failure and for a file system without a limit, and NAME_MAX
    // stands in for either. The length counts bytes and not characters.
    const long longest = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return longest > 0 ? longest : NAME_MAX;
}

// Blanks at either end and characters that show nothing make a name that is not the one the user sees.
std::optional<QString> unfitName(const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return "请输入文件名";
    // front() and back() need at least one character, which the check above has made sure of.
    if (typed.front().isSpace() || typed.back().isSpace())
        return QString("文件名“%1”的开头或结尾有空格，请去掉").arg(typed);
    if (const std::optional<characters::Stray> stray = characters::stray(typed))
        return "文件名中不能有" + characters::describe(*stray);
    return std::nullopt;
}

// Qt's own dialog reads double quotes in the typed name as a list of files and keeps the first, which is
// then written under a name that nobody typed. Here the typed text is the one name, relative to the folder
// shown; a name that cannot be that file is refused with the reason, and the dialog stays open.
class FileDialog : public QFileDialog
{
public:
    FileDialog(QWidget *owner, const QString &title, Mode mode) : QFileDialog(owner, title), m_mode(mode)
    {
        // Only Qt's own dialog is made of widgets that can be found by name below.
        setOption(QFileDialog::DontUseNativeDialog);
        if (mode == Mode::Open) {
            setFileMode(QFileDialog::ExistingFile);
        } else {
            setAcceptMode(QFileDialog::AcceptSave);
        }
        m_name = findChild<QLineEdit *>("fileNameEdit");
        // setAcceptMode() swaps the Open button for Save, so the button is looked up after it.
        if (const auto *buttons = findChild<QDialogButtonBox *>("buttonBox"))
            m_accept = buttons->button(mode == Mode::Open ? QDialogButtonBox::Open : QDialogButtonBox::Save);
        if (!m_name || !m_accept)
            return;
        // After the dialog's own handler, which may leave it disabled as it was.
        connect(m_name, &QLineEdit::textChanged, this, [this] { keepLive(); });
        // Changes of the text are not the only moments when the dialog disables its button, so the
        // button itself is watched too.
        m_accept->installEventFilter(this);
    }

    // Empty until accept() has taken a name.
    const QString &chosen() const { return m_chosen; }

    // Runs through the checks in order, and each early return leaves the dialog open. Only
    // QDialog::accept() at the end closes it, called past QFileDialog::accept(), which would read
    // the typed text in its own way.
    void accept() override
    {
        const QString typed = m_name ? m_name->text() : QString();
        if (typed.isEmpty())
            return openSelectedFolder();
        if (const std::optional<QString> unfit = unfitName(typed))
            return refuse(*unfit);
        // With /home/a shown, "../b/x.txt" becomes /home/b/x.txt. cleanPath() also drops a slash
        // at the end, which is why the check for one further down looks at `typed`.
        QString path = QDir::cleanPath(expanded(typed));
        if (QFileInfo(path).isDir()) {
            setDirectory(path);
            m_name->clear();
            return;
        }
        if (typed.endsWith('/'))
            return refuse("没有文件夹 " + path);
        // Only the last part of the path counts: "/a.b/report" gets the suffix "txt" and
        // "report.v2" stays as it is. When opening, no suffix has been set and the name is left
        // alone.
        if (!defaultSuffix().isEmpty() && !QFileInfo(path).fileName().contains('.'))
            path += '.' + defaultSuffix();
        const QFileInfo file(path);
        // Asked again, because the suffix may have turned the path into that of an existing
        // folder.
        if (file.isDir())
            return refuse(path + " 是一个文件夹");
        if (!file.dir().exists())
            return refuse("没有文件夹 " + file.path());
        // Measured after the suffix is added and in UTF-8: 86 Chinese characters of 3 bytes make
        // 258, too many where the limit is 255.
        if (const qsizetype longest = longestName(file.path()); file.fileName().toUtf8().size() > longest)
            return refuse(QString("文件名太长：最多 %1 个字节，一个汉字占 3 个").arg(longest));
        if (m_mode == Mode::Open && !file.isFile())
            return refuse("找不到文件 " + path);
        // This comes last, so that the question names the file that would really be replaced. The
        // second button, No, is the default, and declining goes back to the dialog with the typed
        // name still there.
        if (m_mode == Mode::Save && paths::isTaken(path) &&
            !confirm("提示", file.fileName() + " 已存在。\n要替换它吗？", 2))
            return;
        m_chosen = path;
        QDialog::accept();
    }

protected:
    // The dialog disables its button for a name that it would not take as one file, which would leave the
    // user without a reason; here every typed name is taken, or refused with one.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_accept && event->type() == QEvent::EnabledChange)
            keepLive();
        return QFileDialog::eventFilter(watched, event);
    }

private:
    void keepLive()
    {
        // Enabling the button sends another EnabledChange through eventFilter(), which finds it
        // enabled and stops there. With an empty field the dialog's own choice stands.
        if (!m_accept->isEnabled() && !m_name->text().isEmpty())
            m_accept->setEnabled(true);
    }

    // "~/x.txt" leads to the home folder, while "~x" is an ordinary name in the folder shown. An
    // absolute path comes back as it is.
    QString expanded(const QString &typed) const
    {
        if (typed == "~" || typed.startsWith("~/"))
            return QDir::homePath() + typed.mid(1);
        return directory().absoluteFilePath(typed);
    }

    // With nothing typed, the button enters the folder selected in the list. The dialog stays open
    // in either case.
    void openSelectedFolder()
    {
        const QStringList selected = selectedFiles();
        if (!selected.isEmpty() && QFileInfo(selected.first()).isDir())
            setDirectory(selected.first());
    }

    void refuse(const QString &reason) { dialogs::message("提示", reason, Icon::Warning); }

    Mode m_mode;
    QLineEdit *m_name = nullptr;
    QPushButton *m_accept = nullptr;
    QString m_chosen;
};

class RealDialogs : public Service
{
public:
    Answer message(const Message &message) override
    {
        const QList<Choice> offered = choices(message.buttons);
        QMessageBox box(QMessageBox::NoIcon, message.title, {}, QMessageBox::NoButton, owner());
        box.setIconPixmap(symbol(message.icon));
        // Set before the text, which Qt might otherwise take for markup when it contains something
        // like "<b>".
        box.setTextFormat(Qt::PlainText);
        box.setText(message.text);
        box.setTextInteractionFlags(Qt::TextSelectableByMouse);
        leaveRoomForTitle(box);
        // Has to follow setText(), since it measures the label and takes over its place.
        fitToScreen(box, message.text);
        for (const Choice &choice : offered)
            box.addButton(choice.button);
        // defaultButton counts from 1: with Yes and No, 2 picks No. A number out of range falls
        // back to the first button.
        box.setDefaultButton(offered.value(message.defaultButton - 1, offered.first()).button);
        box.setEscapeButton(offered.last().button);

        const auto chosen = std::ranges::find(offered, run(box), &Choice::button);
        // A result that is none of the offered buttons counts as the last one, the same as Esc.
        return chosen == offered.end() ? offered.last().answer : chosen->answer;
    }

    std::optional<QString> chooseFile(Mode mode, const FileRequest &request) override
    {
        FileDialog dialog(owner(), request.title, mode);
        const QStringList filters = nameFilters(request);
        if (!filters.isEmpty())
            dialog.setNameFilters(filters);
        // The dialog adds the extension itself, so that it asks about the file that is really replaced.
        if (mode == Mode::Save) {
            // The first type is the one selected at the start. Without types this is the default
            // extension.
            dialog.setDefaultSuffix(extensionFor(request, 0));
            // The lambda holds references to locals, which is sound only because the dialog runs
            // and ends within this function.
            QObject::connect(&dialog, &QFileDialog::filterSelected, [&](const QString &filter) {
                dialog.setDefaultSuffix(extensionFor(request, filters.indexOf(filter)));
            });
        }
        propose(dialog, request.path);
        if (run(dialog) != QDialog::Accepted || dialog.chosen().isEmpty())
            return std::nullopt;
        return dialog.chosen();
    }

private:
    // A dialog belongs to the modal window on top, such as a file dialog that refuses a name, or
    // else to the active window. Without a visible one it has no owner.
    static QWidget *owner()
    {
        QWidget *modal = QApplication::activeModalWidget();
        QWidget *window = modal ? modal : QApplication::activeWindow();
        return window && window->isVisible() ? window : nullptr;
    }

    static int run(QDialog &dialog)
    {
        // A named object, so that it lives until exec() has returned; a temporary would be gone
        // before the loop begins.
        const dispatch::NestedLoop nested;
        return dialog.exec();
    }
};

RealDialogs realDialogs;
Service *current = &realDialogs;

} // namespace

Answer message(const QString &title, const QString &text, Icon icon, Buttons buttons, int defaultButton)
{
    unanswered_commit::tellHeldBack();
    return current->message({title, text, icon, buttons, defaultButton});
}

bool confirm(const QString &title, const QString &text, int defaultButton)
{
    return message(title, text, Icon::Question, Buttons::YesNo, defaultButton) == Answer::Yes;
}

SaveChoice askToSave(const QString &title, const QString &text)
{
    switch (message(title, text, Icon::Question, Buttons::YesNoCancel)) {
    case Answer::Yes:
        return SaveChoice::Save;
    case Answer::No:
        return SaveChoice::Drop;
    default:
        return SaveChoice::Keep;
    }
}

bool mayDropEdits(const std::function<bool()> &store)
{
    switch (askToSave("提示", "数据已修改，是否需要保存")) {
    case SaveChoice::Save:
        // A failed store returns false, so the window stays open with its edits.
        return store();
    case SaveChoice::Drop:
        return true;
    case SaveChoice::Keep:
        break;
    }
    return false;
}

bool mayDropTyping(const QString &text)
{
    return message("提示", text, Icon::Question, Buttons::OkCancel, 2) == Answer::Ok;
}

std::optional<QString> openFile(const FileRequest &request)
{
    unanswered_commit::tellHeldBack();
    return current->chooseFile(Mode::Open, request);
}

std::optional<QString> saveFile(const FileRequest &request)
{
    unanswered_commit::tellHeldBack();
    return current->chooseFile(Mode::Save, request);
}

void setService(Service *service)
{
    // The service is not owned here, so it must outlive its use or be taken back with null.
    current = service ? service : &realDialogs;
}

} // namespace dialogs
