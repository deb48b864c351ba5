/*
 * Gives the application one fixed look: a style on top of Fusion, a palette, a font, an icon and
 * Chinese texts for Qt's own dialogs. install() sets all of these and needs the QApplication to
 * exist, as the translator becomes its child. Afterwards the two colour setters change single
 * widgets through their own palettes.
 */
#include "platform/ui/look.h"

#include "platform/report/fonts.h"
#include "platform/ui/menu_view.h"
#include "platform/ui/pictures.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QToolTip>
#include <QTranslator>

namespace look {

namespace {

// Keeps no state. Each override either answers a call itself or passes it on to Fusion, at times
// with a changed option or painter.
class Style : public QProxyStyle
{
public:
    Style() : QProxyStyle("Fusion") {}

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *extra) const override
    {
        switch (hint) {
        case SH_MenuBar_AltKeyNavigation: // Alt alone must not take the caret out of a cell
        case SH_DialogButtonBox_ButtonsHaveIcons:
        // Makes the choices drop down as a list under the box, not as a menu laid over it.
        case SH_ComboBox_Popup:
        case SH_EtchDisabledText:
            return false;
        case SH_UnderlineShortcut:
            return true;
        case SH_LineEdit_PasswordCharacter: // as data views paint a password that is not being edited
            return '*';
        case SH_DialogButtonLayout:
            return QDialogButtonBox::WinLayout;
        default:
            return QProxyStyle::styleHint(hint, option, widget, extra);
        }
    }

    // Captions of buttons get boxes that are lower than our font's line, and often barely wide enough.
    void drawItemText(QPainter *painter, const QRect &box, int flags, const QPalette &palette, bool enabled,
                      const QString &text, QPalette::ColorRole role) const override
    {
        painter->save();
        // Only captions on a single line are fitted; text that wraps, or is drawn without
        // mnemonics, keeps its font.
        if (flags & Qt::TextShowMnemonic && !(flags & Qt::TextWordWrap)) {
            // The & is not drawn and must not count: "&Save" is measured as "Save". The text may
            // be one pixel wider than the box and its line taller, so clipping is turned off
            // below, or the edges of the glyphs would be cut.
            painter->setFont(fonts::fitted(painter->font(), QString(text).remove('&'), box.width() + 1));
            flags |= Qt::TextDontClip;
            if (flags & Qt::AlignHCenter) // the glyphs sit low in the font's line
                painter->translate(0, -1);
        }
        QProxyStyle::drawItemText(painter, box, flags, palette, enabled, text, role);
        painter->restore();
    }

    // Fusion marks the focused button only after a Tab key. Enter moves the focus on as well, and the button
    // that the next Enter presses must be seen.
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        // Painted first, to lie under what Fusion draws. A menu item is no button option, so the
        // cast below gives null and the call goes on to Fusion.
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
            item && element == CE_MenuItem)
            MenuView::paintItemBackground(*item, *painter, widget);
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        if (element != CE_PushButton || !button || !(button->state & State_HasFocus))
            return QProxyStyle::drawControl(element, option, painter, widget);
        // The option belongs to the caller and is const, so the extra state goes into a copy. With
        // it Fusion draws the focus mark however the focus arrived.
        QStyleOptionButton shown = *button;
        shown.state |= State_KeyboardFocusChange;
        QProxyStyle::drawControl(element, &shown, painter, widget);
    }

    // Fusion draws a menu's panel only when paintPanel() returns false.
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element == PE_IndicatorTabClose)
            drawCloseMark(*option, *painter);
        else if (element == PE_PanelMenu && MenuView::paintPanel(*option, *painter, widget))
            return;
        else
            QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    static void drawCloseMark(const QStyleOption &option, QPainter &painter)
    {
        // Raised while the mouse is over the button, sunken while it is pressed; both get the
        // filled disc and a white cross.
        const bool hot = option.state & (State_Raised | State_Sunken);
        // Taken in floating point, as the integer centre of a box 16 wide is 7 and not 8, which
        // would put the cross off the middle.
        const QPointF centre = QRectF(option.rect).center();
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        if (hot) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0xd9, 0x4c, 0x42));
            painter.drawEllipse(centre, 7.5, 7.5);
        }
        painter.setPen(QPen(hot ? QColor(Qt::white) : QColor(0x6b, 0x75, 0x82), 1.4));
        painter.drawLine(centre + QPointF(-3, -3), centre + QPointF(3, 3));
        painter.drawLine(centre + QPointF(-3, 3), centre + QPointF(3, -3));
        painter.restore();
    }
};

QPalette fixedPalette()
{
    const QColor face = colors::toColor(colors::buttonFace);
    // Derives every role from the face colour; the lines below replace those that should differ.
    QPalette palette(face, face);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xf5, 0xf8, 0xfc));
    palette.setColor(QPalette::Mid, line);
    palette.setColor(QPalette::Dark, line.darker(125));
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, accent.darker(115));
    palette.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xe8));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    // setColor() without a group writes the active, inactive and disabled colours alike. A
    // disabled colour must therefore be set after the general one for its role, here and in the
    // loop.
    palette.setColor(QPalette::Disabled, QPalette::Base, face);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, colors::toColor(colors::windowText));
        palette.setColor(QPalette::Disabled, role, QColor(0x8d, 0x93, 0x9b));
    }
    return palette;
}

// Starts from the widget's present palette, so a text colour and a background set one after the
// other both stay. The disabled group is left out, so a disabled widget keeps its greyed colours.
void setColor(QWidget *widget, std::initializer_list<QPalette::ColorRole> roles, const QColor &color)
{
    QPalette palette = widget->palette();
    for (const auto role : roles) {
        palette.setColor(QPalette::Active, role, color);
        palette.setColor(QPalette::Inactive, role, color);
    }
    widget->setPalette(palette);
}

} // namespace

void install()
{
    // QApplication takes ownership of the style.
    QApplication::setStyle(new Style);
    QApplication::setPalette(fixedPalette());
    QApplication::setFont(fonts::standard());
    QApplication::setWindowIcon(pictures::icon("appicon!"));
    // Tooltips have a palette and font of their own and do not follow the application's.
    QToolTip::setPalette(fixedPalette());
    QToolTip::setFont(fonts::standard());

    // Objects of QLocale built earlier keep their locale, so this belongs before the first window.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto *translator = new QTranslator(qApp);
    // When the translation cannot be loaded, Qt's own texts stay untranslated and the program
    // starts all the same.
    if (translator->load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

// Labels, entry fields and buttons each draw their text with a different one of these roles, so
// all three are set.
void setTextColor(QWidget *widget, ColorCode color)
{
    setColor(widget, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}, colors::toColor(color));
}

// A fully transparent colour only turns the filling off, so that the parent shows through; the
// palette keeps its last background. Otherwise the colour goes to whichever role this widget uses
// for its background.
void setBackground(QWidget *widget, ColorCode color)
{
    const QColor fill = colors::toColor(color);
    widget->setAutoFillBackground(fill.alpha() > 0);
    if (fill.alpha() > 0)
        setColor(widget, {widget->backgroundRole()}, fill);
}

} // namespace look
