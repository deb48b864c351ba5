#pragma once

#include <QColor>
#include <QFont>
#include <QVariant>

class QEvent;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace dataview {

// The widget that shows the text and caret of the current cell, on one line or several. It never has the
// focus itself: the view keeps that, and hands on the input that is meant for the text.
class EditorWidget
{
public:
    struct Look {
        QFont font;
        QColor color;
        QColor background;
        Qt::Alignment alignment;
        int padding = 0;
        bool multiLine = false;
        bool password = false;
        bool readOnly = false;

        bool operator==(const Look &) const = default;
    };

    explicit EditorWidget(QWidget &view);

    void setLook(const Look &look);
    const Look &look() const { return m_look; }
    // Both rectangles are within the view; nothing is drawn outside `clip`.
    void showAt(const QRect &box, const QRect &clip);
    void hide();
    void setFocused(bool focused);

    QString text() const;
    void setText(const QString &text); // with the caret at its end
    void insert(const QString &text);  // in place of the selection
    QString selectedText() const;
    int selectionStart() const; // the caret when nothing is selected
    void select(int anchor, int caret);
    void selectAll();
    int positionAt(const QPoint &inView) const;

    // True when the widget used the key or input-method event.
    bool send(QEvent &event);
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const;

private:
    QWidget *widget() const;
    void adopt(QWidget *editor);
    void sendFocus(bool focused);

    QWidget &m_view;
    QWidget *m_clip;
    QLineEdit *m_line;
    QPlainTextEdit *m_lines = nullptr; // made when first needed
    Look m_look;
    bool m_focused = false;
};

} // namespace dataview
