/*
 * Builds a row of buttons from the window's menu tree and keeps it in step with the items.
 * of_readfrommenu collects the buttons once, then sorts them, copies the item properties onto them
 * and places them, in that order, because placing depends on both the sequence and which items are
 * shown. Later changes arrive either through the of_menuset methods, which write the item and
 * update its button, or through the item's changed signal, which follow handles. The buttons are
 * siblings of the toolbar, so stacking order and mapped coordinates matter throughout.
 */
#include "quillon/frame/u_toolbar.h"

#include "platform/core/encodings.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/geometry.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"
#include "quillon/frame/u_menuseperator.h"
#include "quillon/frame/u_space.h"
#include "quillon/frame/u_toolbutton.h"
#include "quillon/util/string_functions.h"

#include <QPainter>

namespace {

// The first three are pixels, unlike the sizes passed to units::resize and units::move.
constexpr int leftMargin = 10;
constexpr int topOffset = 2;
constexpr int extraHeight = 5;
constexpr int tipBytes = 80;

// So many characters that, encoded for the old code page, they and a zero byte fit the buffer.
QString cutToBuffer(const QString &tip)
{
    // The first cut bounds the loop; the second works on encoded bytes. Sixty Chinese characters
    // take 120 bytes and are cut to 39, which take 78; forty would take 80 and leave no room for
    // the zero byte.
    QString cut = tip.left(tipBytes);
    while (encodings::encode(cut, encodings::Encoding::Gbk).size() > tipBytes - 1)
        cut.chop(1);
    return cut;
}

} // namespace

u_toolbar::u_toolbar(QWidget *window)
    : Panel(window), iwindow(window), uo_topline(new u_menuseperator(this)),
      uo_bottomline(new u_menuseperator(this))
{
    units::resize(this, 5463, 184);
    setBackground(colors::buttonFace);
    units::move(uo_bottomline, 0, 172);
    hide();
}

// The buttons and gaps lie on the window, last first.
u_toolbar::~u_toolbar()
{
    // If the window has already destroyed a widget, its QPointer is null and the delete does
    // nothing.
    for (int index = ii_buttontotal; index >= 1; --index)
        delete itbn_toolbutton.value(index - 1).data();
    for (int index = ii_spacetotal; index >= 1; --index)
        delete isp_space.value(index - 1).data();
}

u_toolbutton *u_toolbar::button(int index) const
{
    // An index out of range gives null, as value() then returns an empty QPointer.
    return itbn_toolbutton.value(index - 1);
}

u_space *u_toolbar::space(int index) const
{
    return isp_space.value(index - 1);
}

const Menu::Look *u_toolbar::look() const
{
    const auto *owner = qobject_cast<Window *>(iwindow);
    const Menu *menu = owner ? owner->menu() : nullptr;
    return menu ? menu->lookInForce() : nullptr;
}

QBrush u_toolbar::fillUnder(const QWidget *widget) const
{
    const Menu::Look *shown = look();
    if (!shown)
        return colors::toColor(colors::buttonFace);
    // The toolbar's top left corner in the widget's own coordinates. For a button lying 2 pixels
    // below the toolbar's top, the shade starts at y = -2, so its colours line up with those of
    // the toolbar beside it. The widget must be a descendant of the toolbar's parent.
    const QPoint top = widget->mapFrom(parentWidget(), geometry().topLeft());
    return Menu::Look::shade(shown->toolbarBackground, shown->toolbarGradient, top,
                             top + QPoint(0, height()));
}

void u_toolbar::paintEvent(QPaintEvent *event)
{
    Panel::paintEvent(event);
    QPainter painter(this);
    if (look())
        painter.fillRect(rect(), fillUnder(this));
    // The grip at the left end.
    const int left = units::toPixelsX(9);
    const int right = units::toPixelsX(18);
    const int top = units::toPixelsY(16);
    const int bottom = units::toPixelsY(160);
    painter.fillRect(left, top, right - left, 1, Qt::white);
    painter.fillRect(left, top, 1, bottom - top, Qt::white);
    painter.fillRect(right, top, 1, bottom - top + 1, QColor(128, 128, 128));
    painter.fillRect(left, bottom, right - left, 1, QColor(128, 128, 128));
}

void u_toolbar::of_readfrommenu()
{
    const auto *owner = qobject_cast<Window *>(iwindow);
    Menu *menu = owner ? owner->menu() : nullptr;
    if (!menu) {
        hide();
        return;
    }
    // Buttons exist already, so the tree is not walked again: items added to the menu since then
    // get no button here, and the toolbar's height and visibility stay as they are.
    if (ii_buttontotal > 0) {
        pf_buttonsort();
        pf_copymenuproperties();
        pf_positionbuttons();
        return;
    }
    pf_addtotoolbar(menu);
    if (ii_buttontotal == 0) {
        hide();
        return;
    }
    pf_buttonsort();
    pf_copymenuproperties();
    pf_positionbuttons();
    // Runs after the sort, so button(1) is the first in toolbar order.
    units::setHeight(this, units::geometry(button(1)).height() + units::fromPixelsY(extraHeight));
    show();
    // The toolbar goes beneath its siblings; otherwise it would cover the buttons that lie on the
    // window.
    lower();
}

// Depth first, an item before the items below it.
void u_toolbar::pf_addtotoolbar(Menu *amenu)
{
    // Only the picture decides whether a button is made. An item that is currently not visible on
    // the toolbar gets one too, so it can appear later without a new walk. Items without a picture
    // are still searched for children.
    if (!f_str_isnull(amenu->toolbar.picture)) {
        auto *made = new u_toolbutton(iwindow);
        // Parked out of sight until pf_positionbuttons gives it a place.
        units::move(made, -200, -200);
        itbn_toolbutton << made;
        ii_buttontotal = int(itbn_toolbutton.size());
        made->lower();
        made->imenu = amenu;
        made->iuo_toolbar = this;
        connect(amenu, &Menu::changed, this, [this, amenu] { follow(amenu); });
    }
    for (const std::unique_ptr<Menu> &item : amenu->items())
        pf_addtotoolbar(item.get());
}

int u_toolbar::key(int index) const
{
    const u_toolbutton *held = button(index);
    // The order is narrowed to a signed 16-bit number, so 40000 would sort as -25536, ahead of 0.
    // A button whose item is gone sorts as 0.
    return held && held->imenu ? qint16(held->imenu->toolbar.order) : 0;
}

void u_toolbar::swap(int first, int second)
{
    itbn_toolbutton.swapItemsAt(first - 1, second - 1);
}

// A quicksort with the middle as pivot. It is not stable, and buttons of equal order come out as these
// steps leave them, as they always have.
void u_toolbar::pf_buttonsort(int low, int high)
{
    // Covers the empty range too, which arrives as 1 to 0.
    if (high - low <= 0)
        return;
    if (high - low == 1) {
        if (key(high) < key(low))
            swap(low, high);
        return;
    }
    const int middle = (low + high) / 2;
    // Kept aside together with its key, because the slots are overwritten while partitioning.
    const QPointer<u_toolbutton> pivot = itbn_toolbutton[middle - 1];
    const int pivotKey = key(middle);
    // With the pivot parked at low, the downward scan needs no bound of its own: it stops there at
    // the latest, as the keys are equal.
    swap(low, middle);
    int up = low + 1;
    int down = high;
    do {
        while (up < down && key(up) <= pivotKey)
            ++up;
        while (pivotKey < key(down))
            --down;
        if (up < down)
            swap(up, down);
    } while (up < down);
    // The scans end with down on the last element not above the pivot. That element moves to low
    // and the pivot takes its slot, which is final. For the keys 3, 1, 2 the pivot 1 ends in
    // front, and the call for the remaining 3, 2 swaps them.
    itbn_toolbutton[low - 1] = itbn_toolbutton[down - 1];
    itbn_toolbutton[down - 1] = pivot;
    if (low < down - 1)
        pf_buttonsort(low, down - 1);
    if (down + 1 < high)
        pf_buttonsort(down + 1, high);
}

void u_toolbar::pf_buttonsort()
{
    pf_buttonsort(1, ii_buttontotal);
}

bool u_toolbar::isShown(const u_toolbutton *held) const
{
    // An item that has been destroyed leaves imenu null and its button not shown.
    // pf_copymenuproperties and pf_positionbuttons read imenu only after this check.
    return held->imenu && held->imenu->toolbar.visible && !f_str_isnull(held->imenu->toolbar.picture);
}

void u_toolbar::pf_copymenuproperties()
{
    for (int index = 1; index <= ii_buttontotal; ++index) {
        const u_toolbutton *held = button(index);
        if (!isShown(held)) {
            pf_makebuttonvisible(index, false);
            continue;
        }
        pf_setbuttontext(index);
        pf_settooltips(index);
        pf_makebuttonenabled(index, held->imenu->enabled);
        pf_makebuttonchecked(index, held->imenu->checked);
        pf_makebuttonvisible(index, true);
    }
}

// In pixels, one row from the left that neither wraps nor stops at the toolbar's end.
void u_toolbar::pf_positionbuttons()
{
    const QRect own = units::geometry(this);
    int x = units::toPixelsX(own.x()) + leftMargin;
    const int y = units::toPixelsY(own.y()) + topOffset;
    // The first button's width serves as the step for the whole row.
    const int buttonWidth = ii_buttontotal > 0 ? units::toPixelsX(units::geometry(button(1)).width()) : 0;
    // The number of the next gap to use, so one more than the gaps placed so far.
    int spaceCount = 1;
    for (int index = 1; index <= ii_buttontotal; ++index) {
        u_toolbutton *held = button(index);
        if (!isShown(held))
            continue;
        if (held->imenu->toolbar.space > 0) {
            // Gaps from earlier calls are used again from the first on, and a new one is made only
            // when they run out.
            if (ii_spacetotal < spaceCount) {
                isp_space << new u_space(iwindow);
                ii_spacetotal = int(isp_space.size());
            }
            u_space *gap = space(spaceCount);
            units::move(gap, units::fromPixelsX(x), units::fromPixelsY(y));
            gap->show();
            gap->raise();
            // Both the gap and the button advance x. With buttons of 60 pixels, gaps of 5 and the
            // toolbar at 0, the buttons start at 10 and 70; a third one that asks for a gap has
            // the gap at 130 and starts at 135.
            x += units::toPixelsX(units::geometry(gap).width());
            ++spaceCount;
        }
        units::move(held, units::fromPixelsX(x), units::fromPixelsY(y));
        x += buttonWidth;
    }
    // Gaps left over from a fuller row are removed, so none stays on the window without a place.
    while (ii_spacetotal >= spaceCount) {
        delete isp_space.takeLast().data();
        ii_spacetotal = int(isp_space.size());
    }
}

QString u_toolbar::captionOf(const QString &text)
{
    const qsizetype comma = text.indexOf(',');
    return comma < 0 ? text : text.left(comma);
}

QString u_toolbar::tipOf(const QString &text)
{
    // Only the first comma divides: "a,b,c" gives the caption "a" and the tip "b,c". Without a
    // comma the whole text serves as both.
    const qsizetype comma = text.indexOf(',');
    return cutToBuffer(comma < 0 ? text : text.mid(comma + 1));
}

// A new tool replaces the button's earlier one, so that a changed text is never hidden behind it. A button
// whose item gives no toolbar text is named by the item's own text, without its access key and shortcut.
int u_toolbar::pf_settooltips(int v_buttonidx)
{
    u_toolbutton *held = button(v_buttonidx);
    m_tips.removeAll(held);
    QString tip = tipOf(held->imenu->toolbar.text);
    // A text that ends in its only comma, such as "Save,", also leaves the tip empty and takes the
    // item's name.
    if (tip.trimmed().isEmpty())
        tip = cutToBuffer(Menu::nameOf(held->imenu->text));
    const int tool = m_tips.add(held, held->rect(), tip);
    return tool > 0 ? 1 : -1;
}

// Reading the menu again reloads no picture that is already shown.
void u_toolbar::pf_setbuttontext(int v_buttonidx)
{
    u_toolbutton *held = button(v_buttonidx);
    const QString picture = held->imenu->toolbar.picture;
    if (picture != held->is_picname) {
        held->is_picname = picture;
        // The button paints the picture itself from is_picname, so a new name needs a repaint.
        held->update();
    }
    held->st_text->setText(captionOf(held->imenu->toolbar.text));
    if (const Menu::Look *shown = look())
        held->st_text->setTextColor(shown->toolbarText);
}

void u_toolbar::pf_makebuttonchecked(int ai_buttonindex, bool ab_flag)
{
    button(ai_buttonindex)->of_highlight(ab_flag ? u_toolbutton::Sunken : u_toolbutton::Flat);
}

void u_toolbar::pf_makebuttonvisible(int ai_buttonindex, bool ab_flag)
{
    u_toolbutton *held = button(ai_buttonindex);
    held->setVisible(ab_flag);
    // Brings the button above the toolbar, which shares its parent.
    if (ab_flag)
        held->raise();
}

// Whether the button reacts follows its item; here only the caption greys.
void u_toolbar::pf_makebuttonenabled(int ai_buttonindex, bool ab_flag)
{
    u_toolbutton *held = button(ai_buttonindex);
    held->st_text->setEnabled(ab_flag);
    // The button's paintEvent reads the caption's enabled state to choose the normal or the
    // disabled icon, so the picture has to be drawn again as well.
    held->update();
}

void u_toolbar::setState(Menu &amenu, bool Menu::*property, bool ab_flag,
                         void (u_toolbar::*setter)(int, bool))
{
    if (amenu.*property == ab_flag || ii_buttontotal < 1)
        return;
    // A plain write to a data member, which signals nothing by itself; the button is therefore
    // updated directly below.
    amenu.*property = ab_flag;
    for (int index = 1; index <= ii_buttontotal; ++index) {
        if (button(index)->imenu == &amenu) {
            (this->*setter)(index, ab_flag);
            break;
        }
    }
}

void u_toolbar::of_menusetenabled(Menu &amenu, bool ab_flag)
{
    setState(amenu, &Menu::enabled, ab_flag, &u_toolbar::pf_makebuttonenabled);
}

void u_toolbar::of_menusetvisible(Menu &amenu, bool ab_flag)
{
    // The same test as in setState, repeated so that an unchanged value does not lay out the row
    // again.
    if (amenu.visible == ab_flag || ii_buttontotal < 1)
        return;
    setState(amenu, &Menu::visible, ab_flag, &u_toolbar::pf_makebuttonvisible);
    pf_positionbuttons();
}

void u_toolbar::of_menusetchecked(Menu &amenu, bool ab_flag)
{
    setState(amenu, &Menu::checked, ab_flag, &u_toolbar::pf_makebuttonchecked);
}

// A change made on the item itself: its first button follows.
void u_toolbar::follow(const Menu *item)
{
    for (int index = 1; index <= ii_buttontotal; ++index) {
        u_toolbutton *held = button(index);
        if (held->imenu != item)
            continue;
        // Asked relative to the window, so a button does not count as hidden merely because the
        // window itself is.
        const bool wasShown = held->isVisibleTo(iwindow);
        pf_makebuttonenabled(index, item->enabled);
        // A button under the pointer stays raised unless its item became checked.
        if (held->ii_type != u_toolbutton::Raised || item->checked)
            pf_makebuttonchecked(index, item->checked);
        // A button that appears or disappears shifts those after it, so the whole row is restated
        // and placed.
        if (wasShown != isShown(held)) {
            pf_copymenuproperties();
            pf_positionbuttons();
        }
        return;
    }
}

void u_toolbar::of_setbuttonover(u_toolbutton *atoolbutton, const QEvent &event)
{
    m_tips.relay(atoolbutton, event);
}

int u_toolbar::pf_lastpos(const QString &as_string, const QString &as_value)
{
    if (as_string.isNull() || as_value.isNull())
        return 0;
    int last = 0;
    // Each search resumes one character after the last match, so overlaps count: "aa" in "aaa" is
    // found at 1 and 2, and the result is 2.
    for (qsizetype at = as_string.indexOf(as_value); at >= 0; at = as_string.indexOf(as_value, at + 1))
        last = int(at) + 1;
    return last;
}

#include "moc_u_toolbar.cpp"
