/*
 * Puts a cell's text in a single-line or a multi-line Qt editor and lets callers treat the two as
 * one. setLook() decides which of them is in use, and the other methods follow that choice through
 * m_look.multiLine or widget(). Both editors are children of a clip widget, which showAt() cuts to
 * the visible part of the cell. As the editors never hold the focus, keys and input-method events
 * reach them through send(), and sendFocus() feeds them focus events made up for the purpose.
 */
#include "platform/ui/data_view/editor_widget.h"

#include "platform/report/fonts.h"
#include "platform/report/shapes.h"
#include "platform/ui/held_text.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <limits>

namespace dataview {
namespace {

constexpr int lineEditMargin = 2; // which a line edit always keeps

} // namespace

EditorWidget::EditorWidget(QWidget &view)
    : m_view(view), m_clip(new QWidget(&view)), m_line(new QLineEdit(m_clip))
{
    // Mouse events pass through to the view below, for the clip widget and the editors inside it
    // alike.
    m_clip->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_clip->hide();
    m_line->setFrame(false);
    m_line->setMaxLength(std::numeric_limits<int>::max() / 2); // a paste is never cut short
    adopt(m_line);
}

void EditorWidget::adopt(QWidget *editor)
{
    editor->setFocusPolicy(Qt::NoFocus); // first, since a proxy would take the policy over
    editor->setFocusProxy(&m_view);
    editor->setAcceptDrops(false);
}

QWidget *EditorWidget::widget() const
{
    // m_lines is never null here when multiLine is set, because setLook() makes it before it
    // stores such a look.
    return m_look.multiLine ? static_cast<QWidget *>(m_lines) : m_line;
}

void EditorWidget::setLook(const Look &look)
{
    if (look == m_look)
        return;
    if (look.multiLine && !m_lines) {
        m_lines = new QPlainTextEdit(m_clip);
        m_lines->setFrameShape(QFrame::NoFrame);
        m_lines->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_lines->document()->setDocumentMargin(lineEditMargin);
        adopt(m_lines);
    }
    // Read while m_look is still the old one, so that text() asks the editor that is being left.
    // When the kind of editor stays the same nothing is carried, and caret and selection survive.
    const std::optional<QString> carried =
        look.multiLine != m_look.multiLine ? std::optional(text()) : std::nullopt;
    m_look = look;
    m_line->setVisible(!look.multiLine);
    m_line->setAlignment(look.alignment | Qt::AlignVCenter);
    m_line->setEchoMode(look.password ? QLineEdit::Password : QLineEdit::Normal);
    m_line->setReadOnly(look.readOnly);
    if (m_lines) {
        m_lines->setVisible(look.multiLine);
        m_lines->setReadOnly(look.readOnly);
    }

    QPalette palette = m_view.palette();
    palette.setColor(QPalette::Text, look.color);
    palette.setColor(QPalette::Base, look.background);
    palette.setColor(QPalette::Active, QPalette::Highlight, shapes::accent);
    palette.setColor(QPalette::Active, QPalette::HighlightedText, Qt::white);
    widget()->setPalette(palette);
    widget()->setFont(look.font);
    if (carried)
        setText(*carried);
    // send() reaches only the editor in use, so one that has just taken over has not heard of the
    // current focus state.
    sendFocus(m_focused);
}

// The clip widget covers the visible part and the editor keeps its full size inside it. With a box
// at (10, 20) and a clip that begins at x = 40, the clip widget starts at (40, 20) and the editor
// at (-30, 0) within it.
void EditorWidget::showAt(const QRect &box, const QRect &clip)
{
    const QRect seen = box & clip;
    m_clip->setGeometry(seen);
    widget()->setGeometry(box.translated(-seen.topLeft()));
    // The text stays where it was painted, which is higher than a line edit would put it.
    const QFontMetrics metrics(m_look.font);
    const int ownBaseline = (box.height() - metrics.height() + 1) / 2 + metrics.ascent();
    // Opposite margins above and below move the text up without changing the height left for it.
    // At the sides the line edit's own 2 pixels are counted in: a padding of 5 gives a margin of
    // 3.
    const int lift = ownBaseline - qRound(fonts::centredBaseline(m_look.font, QRectF(QPointF(), box.size())));
    const int side = m_look.padding - lineEditMargin;
    if (const QMargins margins(side, -lift, side, lift); margins != m_line->textMargins())
        m_line->setTextMargins(margins);
    m_clip->show();
}

void EditorWidget::hide()
{
    m_clip->hide();
}

void EditorWidget::setFocused(bool focused)
{
    // Only a change is passed on; repeated calls with the same state send nothing.
    if (std::exchange(m_focused, focused) != focused)
        sendFocus(focused);
}

// With this reason the editors leave their selection alone. A widget that is told of the focus also makes
// itself the origin of the input method's coordinates, which must stay the view's.
void EditorWidget::sendFocus(bool focused)
{
    QInputMethod *inputMethod = QGuiApplication::inputMethod();
    const QTransform origin = inputMethod->inputItemTransform();
    const QRectF area = inputMethod->inputItemRectangle();
    QFocusEvent event(focused ? QEvent::FocusIn : QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    send(event);
    inputMethod->setInputItemTransform(origin);
    inputMethod->setInputItemRectangle(area);
}

QString EditorWidget::text() const
{
    return m_look.multiLine ? heldText(*m_lines->document()) : m_line->text();
}

void EditorWidget::setText(const QString &text)
{
    if (!m_look.multiLine)
        return m_line->setText(text);
    // setPlainText() leaves the caret at the start, unlike QLineEdit::setText().
    m_lines->setPlainText(text);
    m_lines->moveCursor(QTextCursor::End);
}

void EditorWidget::insert(const QString &text)
{
    if (m_look.multiLine)
        m_lines->insertPlainText(text);
    else
        m_line->insert(text);
}

QString EditorWidget::selectedText() const
{
    if (!m_look.multiLine)
        return m_line->selectedText();
    // QTextCursor separates paragraphs with U+2029 rather than a line feed.
    return m_lines->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n');
}

int EditorWidget::selectionStart() const
{
    if (m_look.multiLine)
        return m_lines->textCursor().selectionStart();
    // QLineEdit gives -1 as the start when nothing is selected.
    return m_line->hasSelectedText() ? m_line->selectionStart() : m_line->cursorPosition();
}

void EditorWidget::select(int anchor, int caret)
{
    const int end = int(text().size());
    anchor = std::clamp(anchor, 0, end);
    caret = std::clamp(caret, 0, end);
    if (m_look.multiLine) {
        QTextCursor cursor = m_lines->textCursor();
        cursor.setPosition(anchor);
        cursor.setPosition(caret, QTextCursor::KeepAnchor);
        m_lines->setTextCursor(cursor);
    } else if (anchor == caret) {
        m_line->setCursorPosition(caret);
    } else {
        // A negative length keeps the caret in front of the anchor: select(5, 2) becomes
        // setSelection(5, -3), with the caret at 2.
        m_line->setSelection(anchor, caret - anchor);
    }
}

// The caret goes to the start, so that the start of a long text is what shows.
void EditorWidget::selectAll()
{
    select(int(text().size()), 0);
}

int EditorWidget::positionAt(const QPoint &inView) const
{
    const QPoint position = widget()->mapFrom(&m_view, inView);
    return m_look.multiLine ? m_lines->cursorForPosition(position).position()
                            : m_line->cursorPositionAt(position);
}

// Not through the application, which would pass an unused event up to the view again.
bool EditorWidget::send(QEvent &event)
{
    event.accept();
    // event() is protected in QWidget but public in QObject, and the virtual call still ends in
    // the editor's own handler.
    static_cast<QObject *>(widget())->event(&event);
    return event.isAccepted();
}

QVariant EditorWidget::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const QVariant answer = widget()->inputMethodQuery(query);
    if (query != Qt::ImCursorRectangle && query != Qt::ImAnchorRectangle)
        return answer;
    // The editor answers in its own coordinates, while the input method is given the view's.
    return answer.toRectF().translated(widget()->mapTo(&m_view, QPoint()));
}

} // namespace dataview
