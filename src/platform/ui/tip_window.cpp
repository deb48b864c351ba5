/*
 * Keeps a table of text areas on widgets and shows the text of one at a time in a popup that is
 * made on demand. Events enter through relay(), which looks up the tool under the pointer and then
 * starts the wait, shows a tip or hides it. The wait and the direct ways in all end in show(),
 * which settles the popup's kind and has it size, place and paint itself. A pending id and a shown
 * id hold the state, 0 meaning none, and hide() clears both. Delay and font are shared by all tip
 * windows.
 */
#include "platform/ui/tip_window.h"

#include <QApplication>
#include <QBitmap>
#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

int restDelay = 700;
QFont *tipFont = nullptr;

constexpr int padding = 4;
constexpr int stem = 10;  // height of the balloon's stem
constexpr int radius = 6; // of the balloon's corners
constexpr int belowPointer = 20;
constexpr int pointerHeight = 16; // where a balloon's stem points under the pointer

QFont currentFont()
{
    // QTipLabel is the class of Qt's own tips, so without a font of our own the tips look like
    // those of the platform.
    return tipFont ? *tipFont : QApplication::font("QTipLabel");
}

// Whether the window system blends see-through windows with what lies below them. On X a compositing
// manager owns the selection _NET_WM_CM_S<screen>; without one, the see-through parts of a window are black.
bool windowSystemComposes()
{
    if (QGuiApplication::platformName() == "wayland")
        return true;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t *connection = x11->connection();
    int screen = 0;
    char *host = nullptr;
    int display = 0;
    // Parsing a null name reads the DISPLAY variable and gives 0 on failure. A display of :0.1
    // gives screen 1, and so the selection _NET_WM_CM_S1.
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0)
        screen = 0;
    std::free(host);
    const QByteArray selection = "_NET_WM_CM_S" + QByteArray::number(screen);
    // Asked for only if it exists: a name that the server has never seen gives no atom, and then
    // nobody can own the selection.
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, true, uint16_t(selection.size()), selection.constData()),
        nullptr);
    bool owned = false;
    if (atom && atom->atom != XCB_NONE) {
        xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
        owned = owner && owner->owner != XCB_NONE;
        std::free(owner);
    }
    std::free(atom);
    return owned;
}

} // namespace

// The popup that shows one text, square or as a balloon whose stem points up at the given place. Where the
// window system composes, the balloon lies on a see-through window with smooth edges; elsewhere a mask
// cuts the window to the balloon's own pixels.
class TipPopup : public QWidget
{
public:
    // The composed state is kept for balloons only; a rectangle is never see-through and so suits
    // either state.
    TipPopup(TipWindow::Style style, bool composed)
        : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
          m_style(style), m_composed(composed && style == TipWindow::Style::Balloon)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground, m_composed);
    }

    // A see-through window is chosen when it is made, so a popup serves only the state it was made for.
    bool suits(bool composed) const
    {
        return m_style == TipWindow::Style::Rectangle || m_composed == composed;
    }

    void present(const QString &text, const QPoint &at)
    {
        m_text = text;
        m_at = at;
        setFont(currentFont());
        const QSize textSize = fontMetrics().size(Qt::TextExpandTabs, text);
        // Padding on both sides and one pixel of frame on each. A text of 100 by 16 gives 110 by
        // 26, and as a balloon 118 by 36, the stem included.
        QSize size = textSize + QSize(2 * padding + 2, 2 * padding + 2);
        QPoint topLeft = at + QPoint(0, belowPointer);
        if (m_style == TipWindow::Style::Balloon) {
            size += QSize(2 * padding, stem);
            // The stem's tip is drawn 16 pixels from the left edge at the very top, so this shift
            // puts it on the given place.
            topLeft = at - QPoint(stem + radius, 0);
        }
        // A place on no screen is left as it is.
        if (const QScreen *screen = QApplication::screenAt(at)) {
            const QRect room = screen->availableGeometry();
            // The upper bound is never let below the lower one, as std::clamp requires; a tip
            // wider than the screen therefore starts at its left edge. On a screen from 0 to 1919,
            // a tip 200 wide starts at 1720 at most.
            topLeft.setX(
                std::clamp(topLeft.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
            topLeft.setY(
                std::clamp(topLeft.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
        }
        setGeometry({topLeft, size});
        // The mask is made anew at each showing, since it has to fit the size of the new text.
        if (m_style == TipWindow::Style::Balloon && !m_composed)
            setMask(balloonMask(size));
        show();
        raise();
        // A new text of the same size in the same place changes no geometry, so the repaint has to
        // be asked for.
        update();
    }

    const QString &text() const { return m_text; }
    // The point that the tip was shown for.
    const QPoint &place() const { return m_at; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QPalette colours = QToolTip_palette();
        painter.setPen(colours.color(QPalette::ToolTipText));
        painter.setBrush(colours.color(QPalette::ToolTipBase));
        // Smoothing leaves partly transparent pixels at the edge, which only a see-through window
        // can show; a mask keeps or cuts whole pixels.
        painter.setRenderHint(QPainter::Antialiasing, m_composed);
        paintShape(painter, size());
        painter.drawText(body(size()).adjusted(padding + 1, padding + 1, -padding, -padding),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs, m_text);
    }

private:
    QRect body(const QSize &size) const
    {
        // A one-pixel outline reaches one pixel beyond the rectangle to the right and below, and
        // would be cut off there.
        QRect area = QRect(QPoint(), size).adjusted(0, 0, -1, -1);
        if (m_style == TipWindow::Style::Balloon)
            area.setTop(stem);
        return area;
    }

    // With the painter's pen and brush.
    void paintShape(QPainter &painter, const QSize &size) const
    {
        if (m_style == TipWindow::Style::Rectangle) {
            painter.drawRect(body(size));
            return;
        }
        QPainterPath outline;
        outline.addRoundedRect(body(size), radius, radius);
        QPainterPath point;
        // The stem's foot lies one pixel inside the body, from x 11 to 21, so that the two shapes
        // overlap and their union has no line between them.
        point.moveTo(stem + radius - stem / 2, stem + 1);
        point.lineTo(stem + radius, 0);
        point.lineTo(stem + radius + stem / 2, stem + 1);
        point.closeSubpath();
        painter.drawPath(outline.united(point));
    }

    // Exactly the pixels that paintShape() covers without smoothing.
    QBitmap balloonMask(const QSize &size) const
    {
        QImage shape(size, QImage::Format_ARGB32_Premultiplied);
        shape.fill(Qt::transparent);
        QPainter painter(&shape);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::black);
        paintShape(painter, size);
        painter.end();
        return QBitmap::fromImage(shape.createAlphaMask());
    }

    static QPalette QToolTip_palette()
    {
        QPalette palette = QApplication::palette("QTipLabel");
        // Text in the colour of its ground could not be read, so the ground is replaced.
        if (palette.color(QPalette::ToolTipBase) == palette.color(QPalette::ToolTipText))
            palette.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xe1));
        return palette;
    }

    TipWindow::Style m_style;
    bool m_composed;
    QString m_text;
    QPoint m_at;
};

TipWindow::TipWindow(Style style) : m_style(style)
{
    m_wait.setSingleShot(true);
    QObject::connect(&m_wait, &QTimer::timeout, [this] {
        // remove() does not stop a running wait, so the tool may be gone by now, and show() needs
        // one that exists.
        if (m_tools.contains(m_pending))
            show(m_pending, m_pendingPosition);
    });
}

TipWindow::~TipWindow()
{
    delete m_popup;
}

TipWindow &TipWindow::shared()
{
    static TipWindow *window = nullptr;
    if (!window) {
        window = new TipWindow;
        // The popup is a widget and has to go before the application does, which a static object's
        // own destructor would not ensure. The pointer is cleared as well, so that nothing keeps
        // the deleted object.
        qAddPostRoutine([] { delete std::exchange(window, nullptr); });
    }
    return *window;
}

int TipWindow::add(QWidget *widget, const QRect &area, const QString &text)
{
    if (!widget)
        return 0;
    m_tools[++m_lastId] = {widget, area, text};
    return m_lastId;
}

void TipWindow::remove(int id)
{
    if (id == m_shown)
        hide();
    m_tools.erase(id);
}

void TipWindow::removeAll(const QWidget *widget)
{
    // Hiding from within the sweep is possible because hide() leaves the table alone. A null
    // widget matches the tools whose widget has been destroyed, and so clears them out.
    std::erase_if(m_tools, [this, widget](const auto &entry) {
        if (entry.second.widget != widget)
            return false;
        if (entry.first == m_shown)
            hide();
        return true;
    });
}

int TipWindow::count() const
{
    // A destroyed widget leaves its tools in the table with a null pointer, and they are not
    // counted.
    return int(
        std::ranges::count_if(m_tools, [](const auto &entry) { return !entry.second.widget.isNull(); }));
}

bool TipWindow::contains(int id) const
{
    return m_tools.contains(id) && m_tools.at(id).widget;
}

QWidget *TipWindow::widget(int id) const
{
    return m_tools.contains(id) ? m_tools.at(id).widget.data() : nullptr;
}

QString TipWindow::text(int id) const
{
    return m_tools.contains(id) ? m_tools.at(id).text : QString();
}

QRect TipWindow::area(int id) const
{
    return m_tools.contains(id) ? m_tools.at(id).area : QRect();
}

void TipWindow::setText(int id, const QString &text)
{
    // Looking up an unknown id with the brackets below would add an empty tool.
    if (!m_tools.contains(id))
        return;
    m_tools[id].text = text;
    // A tip on screen takes the new text at once and is sized again for the place it was first
    // shown for.
    if (id == m_shown && m_popup)
        m_popup->present(text, m_popup->place());
}

void TipWindow::setArea(int id, const QRect &area)
{
    if (m_tools.contains(id))
        m_tools[id].area = area;
}

int TipWindow::toolAt(const QWidget *widget, const QPoint &position) const
{
    // The table is ordered by id, so where areas overlap the tool added first wins. Areas count
    // from the contents' corner: with contents at (2, 2), an area of 20 by 20 at (0, 0) covers 2
    // to 21 each way. A tool without text is passed over and lets one below it answer.
    for (const auto &[id, tool] : m_tools)
        if (tool.widget == widget && !tool.text.isEmpty() &&
            tool.area.translated(widget->contentsRect().topLeft()).contains(position))
            return id;
    return 0;
}

void TipWindow::relay(QWidget *widget, const QEvent &event)
{
    if (!widget)
        return;
    switch (event.type()) {
    case QEvent::MouseMove: {
        const auto &move = static_cast<const QMouseEvent &>(event);
        const QPoint position = move.position().toPoint();
        const int id = toolAt(widget, position);
        if (id == 0) {
            // Leaving every tool also ends a wait that has begun.
            hide();
        } else if (m_shown != 0 && id != m_shown) {
            // With a tip already up, the next tool's tip follows without a wait. A move within the
            // shown tool does nothing, so its tip stays where it is.
            show(id, stemPoint(move.globalPosition().toPoint()));
        } else if (m_shown == 0) {
            m_pending = id;
            m_pendingPosition = stemPoint(move.globalPosition().toPoint());
            // Each move starts the wait afresh, so it runs out only once the pointer has stopped.
            m_wait.start(restDelay);
        }
        return;
    }
    case QEvent::ToolTip: {
        const auto &rest = static_cast<const QHelpEvent &>(event);
        if (const int id = toolAt(widget, rest.pos()))
            show(id, stemPoint(rest.globalPos()));
        else
            hide();
        return;
    }
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::Hide:
        hide();
        return;
    default:
        return;
    }
}

// A balloon under the pointer would take the pointer from the widget, which would hide it again at once.
QPoint TipWindow::stemPoint(const QPoint &pointer) const
{
    // A pointer at (100, 100) puts the stem at (100, 116). A rectangle gets the pointer's own
    // place, since present() sets it lower by itself.
    return m_style == Style::Balloon ? pointer + QPoint(0, pointerHeight) : pointer;
}

int TipWindow::showAt(int id, const QPoint &globalPosition)
{
    // A tool whose widget has been destroyed counts as missing too.
    if (!contains(id))
        return -1;
    show(id, globalPosition);
    return 1;
}

void TipWindow::show(int id, const QPoint &globalPosition)
{
    m_wait.stop();
    m_pending = 0;
    // Asked at each showing, since a compositing manager can start or stop while the program runs.
    const bool composed = m_style == Style::Balloon && windowSystemComposes();
    // Deleting the popup clears the guarded pointer, so the next check makes a new one of the
    // right kind.
    if (m_popup && !m_popup->suits(composed))
        delete m_popup;
    if (!m_popup)
        m_popup = new TipPopup(m_style, composed);
    m_shown = id;
    m_popup->present(m_tools.at(id).text, globalPosition);
}

void TipWindow::hide()
{
    // The wait is stopped with the tip, or a press during the wait would be followed by a tip.
    m_wait.stop();
    m_pending = 0;
    m_shown = 0;
    if (m_popup)
        m_popup->hide();
}

int TipWindow::shownTool() const
{
    // The id alone is not enough, as the popup can vanish or be hidden without hide().
    return m_popup && m_popup->isVisible() ? m_shown : 0;
}

QString TipWindow::shownText() const
{
    return shownTool() ? m_popup->text() : QString();
}

QWidget *TipWindow::popup() const
{
    return m_popup;
}

void TipWindow::setDelay(int milliseconds)
{
    // Counts from the next wait that starts; one already running keeps its time.
    restDelay = milliseconds;
}

void TipWindow::setFont(const QFont &font)
{
    if (!tipFont) {
        // Made on the heap at first use and freed as the application ends, so that no font is
        // built before it or outlives it. A tip on screen takes a new font when it is next
        // presented.
        tipFont = new QFont(font);
        qAddPostRoutine([] { delete std::exchange(tipFont, nullptr); });
    } else {
        *tipFont = font;
    }
}
