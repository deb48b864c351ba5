#include "quillon/sheets/lookup/lookup_list.h"

#include "context/context.h"
#include "platform/core/lookalikes.h"
#include "platform/data/column_values.h"
#include "platform/expr/expression.h"
#include "platform/ui/controls/picture.h"
#include "platform/ui/controls/picture_button.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/on_top.h"
#include "quillon/lists/dw_keysearch.h"
#include "quillon/lists/uo_select.h"
#include "quillon/util/memory_code.h"

#include <QStyle>

#include <QRegularExpression>

namespace {

constexpr auto buttonPicture = "列格式.png";
constexpr int mostRows = 8;

// From the cell's top right corner to the buttons', and from its bottom left corner to the list's top left.
struct Offsets {
    QPoint auxiliaryButton, listButton, list;
};

constexpr Offsets offsetsFor(LookupList::Shape shape)
{
    return shape == LookupList::Shape::Form ? Offsets{{16, 8}, {12, 0}, {0, 4}}
                                            : Offsets{{16, 4}, {8, 4}, {16, 0}};
}

// Plain letters are found through the memory code, which holds those of a name in capitals. "小米note" is
// not.
bool needsOwnCase(const QString &text)
{
    static const QRegularExpression plain("\\A[a-zA-Z0-9]*\\z");
    return text != text.toUpper() && !text.contains(plain);
}

// A name column of the list may come with one that holds it as a reader compares names, so that the list
// shows what the refusal of a twin names: without case, accents or width (wang五金 finds Wang五金), and by
// the look of its letters in small letters and in capitals (rn6 finds M6, ТОР finds TOP). The two looks
// stand in the one column, apart.
const QString plainSuffix = "_plain";
const QChar looksApart(0x1f);
[[maybe_unused]] const bool plainCodecAdded = [] {
    ColumnCodec::add("plain", {.encode = [](const Value &value) { return std::optional(value); },
                               .decode =
                                   [](const Value &value) {
                                       const lookalikes::Keys looks = lookalikes::keys(value.toText());
                                       return std::optional(Value(looks.small + looksApart + looks.capital));
                                   }});
    return true;
}();

// A memory code is searched by the typed text folded as codes are kept; text that folds to nothing, such
// as Chinese, is no code. A column among `fromStart` is matched from its start, as a code is.
QString searchCondition(const RowStore &list, bool auxiliary, const QString &columns,
                        const QString &fromStart, const QString &comparison, const QString &text)
{
    const bool isCode = !memory_code::searched(text).isEmpty();
    const QStringList starting = fromStart.split(';', Qt::SkipEmptyParts);
    const auto placeholder = [&](const QString &column, const QString &binding) {
        return starting.contains(column, Qt::CaseInsensitive) ? binding + "Start" : binding;
    };
    QStringList tests;
    const auto searchCode = [&] {
        if (isCode)
            tests << QString("memory_code %1 :%2").arg(comparison, placeholder("memory_code", "code"));
    };
    if (auxiliary) {
        tests << QString("fz_value %1 :typed").arg(comparison);
        searchCode();
        return tests.join(" or ");
    }
    for (const QString &column : columns.split(';', Qt::SkipEmptyParts)) {
        if (column.compare("memory_code", Qt::CaseInsensitive) == 0) {
            searchCode();
            continue;
        }
        if (list.column(column + plainSuffix)) {
            const QString way = comparison == "=" ? "Exact" : placeholder(column, {});
            tests << QString("%1 like :small%2 or %1 like :capital%2").arg(column + plainSuffix, way);
            continue;
        }
        tests << QString("%1 %2 :%3").arg(column, comparison, placeholder(column, "capitals"));
        if (needsOwnCase(text))
            tests << QString("%1 %2 :%3").arg(column, comparison, placeholder(column, "typed"));
    }
    return tests.isEmpty() ? QString("1 = 0") : tests.join(" or ");
}

// `pattern` is what the comparison takes: the text itself, or the text with wildcards about it; `start`
// the same for a comparison from the start.
Bindings searchBindings(const QString &text, const std::function<QString(const QString &)> &pattern,
                        const std::function<QString(const QString &)> &start)
{
    const QString code = memory_code::searched(text);
    // Of a column of the two looks: the small one comes first, the capital one after the mark between.
    const lookalikes::Keys looks = lookalikes::keys(text);
    const QString small = startingWith(looks.small).chopped(1),
                  capital = startingWith(looks.capital).chopped(1);
    const QString afterMark = QString('%') + looksApart;
    return {{"typed", pattern(text)},
            {"capitals", pattern(text.toUpper())},
            {"code", pattern(code)},
            {"typedStart", start(text)},
            {"capitalsStart", start(text.toUpper())},
            {"codeStart", start(code)},
            {"small", '%' + small + '%'},
            {"capital", afterMark + '%' + capital + '%'},
            {"smallStart", small + '%'},
            {"capitalStart", afterMark + capital + '%'},
            {"smallExact", small + looksApart + '%'},
            {"capitalExact", afterMark + capital}};
}

void showAtCorner(QWidget *button, bool shown, const QPoint &topRight)
{
    button->setVisible(shown);
    if (!shown)
        return;
    units::move(button, topRight.x() - units::geometry(button).width(), topRight.y());
    button->raise();
}

} // namespace

LookupList::LookupList(DataView *grid)
    : QObject(grid), uo_src(new uo_select(grid->parentWidget())),
      cb_sel(units::make<Picture>({0, 0, 73, 64}, grid->parentWidget(), buttonPicture)),
      cb_cx(units::make<PictureButton>({0, 0, 105, 88}, grid->parentWidget(), QString(), buttonPicture)),
      m_grid(*grid)
{
    for (QWidget *control : std::initializer_list<QWidget *>{uo_src, cb_sel, cb_cx}) {
        control->setFocusPolicy(Qt::NoFocus);
        control->hide();
    }
    on_top::add(
        uo_src, [this] { hide(); },
        [this] {
            const int row = list().nextHighlighted();
            if (row > 0)
                take(row);
            return row > 0;
        });
    cb_sel->setCursor(Qt::PointingHandCursor);
    list().setFocusPolicy(Qt::NoFocus);
    list().setBordered(true);
    list().setTransaction(&sqlca());

    const auto takeAndReturn = [this](int row) {
        if (row < 1 || m_grid.currentRow() < 1)
            return;
        take(row);
        m_grid.setFocus();
    };
    uo_src->ue_doubleclicked.extend(takeAndReturn);
    uo_src->ue_enter.extend([this, takeAndReturn] { takeAndReturn(list().nextHighlighted()); });
    grid->onEditChanged.extend([this](int, const QString &column, const QString &text) {
        const Column *held = m_grid.column(column);
        if (held && column_values::strayCharacter(*held, column_values::settledText(*held, text)))
            hide();
        else
            typed(column, text);
    });
    grid->onScrolled.extend([this] { follow(); });
    grid->onRowFocusChanged.extend([this](int) { follow(); }); // also when the rows go
    grid->onColumnsRearranged.extend([this] { follow(); });
    grid->installEventFilter(this);
}

dw_keysearch &LookupList::list() const
{
    return *uo_src->dw_1;
}

void LookupList::enterCell(Shape shape, bool auxiliaryButton, bool listButton)
{
    hide();
    m_shape = shape;
    m_auxiliaryButton = auxiliaryButton;
    m_listButton = listButton;
    placeButtons();
}

void LookupList::bind(const QString &definition, const QString &valueColumn, const QString &lastColumn)
{
    list().setDefinition(definition);
    is_col_name_dw1 = valueColumn;
    is_last_cx_col = lastColumn;
}

bool LookupList::isAuxiliary() const
{
    return list().definitionName() == auxiliaryDefinition;
}

void LookupList::filter(const QString &text, const QString &columns, const QString &fromStart)
{
    // Literally: a % or _ that a name holds is a character to find, not a wildcard.
    list().setFilter(searchCondition(list(), isAuxiliary(), columns, fromStart, "like", text),
                     searchBindings(text, containing, startingWith));
}

bool LookupList::isExactMatch(const QString &text, const QString &columns) const
{
    const auto asTyped = [](const QString &part) { return part; };
    return list().rowCount() == 1 &&
           list().find(searchCondition(list(), isAuxiliary(), columns, {}, "=", text),
                       searchBindings(text, asTyped, asTyped)) == 1;
}

void LookupList::offer()
{
    const QRect where = cell();
    // A list that could not be read says so in its place.
    if ((list().rowCount() == 0 && !list().isUnread()) || where.isEmpty())
        return hide();
    placeList(where);
    list().scrollToRow(1);
    list().highlightOnly(0);
    uo_src->raise();
    uo_src->show();
}

void LookupList::hide()
{
    uo_src->hide();
}

bool LookupList::isShown() const
{
    return !uo_src->isHidden();
}

bool LookupList::key(const KeyPress &press)
{
    if (press.key != Qt::Key_Up && press.key != Qt::Key_Down)
        return press.key == Qt::Key_PageUp || press.key == Qt::Key_PageDown;
    const int row = list().nextHighlighted() + (press.key == Qt::Key_Down ? 1 : -1);
    if (isShown() && row >= 1 && row <= list().rowCount()) {
        list().scrollToRow(row);
        list().highlightOnly(row);
    }
    return true;
}

void LookupList::take(int listRow)
{
    const QString column = m_grid.currentColumn();
    const Value value = list().item(listRow, is_col_name_dw1);
    list().setCurrentRow(listRow);
    hide();
    if (m_grid.offerItem(m_grid.currentRow(), column, value))
        onTaken(column, value.toText());
}

void LookupList::takeHighlighted()
{
    if (const int row = isShown() ? list().nextHighlighted() : 0)
        take(row);
    else
        hide();
}

bool LookupList::highlightMeant(const QString &typed, const std::function<int()> &named)
{
    if (!isShown())
        return false;
    if (list().nextHighlighted() == 0) {
        static const QRegularExpression letters("\\A[a-zA-Z]+\\z");
        const bool beginsOnlyOne = list().rowCount() == 1 && letters.match(typed).hasMatch() &&
                                   list().text(1, "memory_code").startsWith(typed.toUpper());
        list().highlightOnly(beginsOnlyOne ? 1 : named ? named() : 0);
    }
    return list().nextHighlighted() != 0;
}

// In the units of the grid's parent; empty when there is no current cell, or it is scrolled out of sight.
QRect LookupList::cell() const
{
    const int row = m_grid.currentRow();
    const QRect grid = units::geometry(&m_grid);
    const QRect cell = m_grid.cellRect(row, m_grid.currentColumn()).translated(grid.topLeft());
    const bool inSight = !m_grid.isHidden() && row >= m_grid.firstVisibleRow() && grid.intersects(cell);
    return inSight ? cell & grid : QRect();
}

void LookupList::placeButtons()
{
    const QRect where = m_auxiliaryButton || m_listButton ? cell() : QRect();
    const QPoint corner(where.x() + where.width(), where.y());
    showAtCorner(cb_sel, m_auxiliaryButton && !where.isEmpty(), corner + offsetsFor(m_shape).auxiliaryButton);
    showAtCorner(cb_cx, m_listButton && !where.isEmpty(), corner + offsetsFor(m_shape).listButton);
}

// Under the cell, or over it when there is more room there; never beyond the window's edges.
void LookupList::placeList(const QRect &cell)
{
    const Definition &definition = list().definition();
    const QSize room = units::geometry(m_grid.parentWidget()).size();
    const QPoint below = QPoint(cell.x(), cell.y() + cell.height()) + offsetsFor(m_shape).list;
    const int frameHeight = definition.headerHeight + 16;
    // Room for the note of an unread list.
    const int wanted = list().rowCount() == 0 && list().isUnread() ? 3 : list().rowCount();
    const auto rowsWithin = [&](int height) {
        const int fitting = (height - frameHeight) / std::max(definition.detailHeight, 1);
        return std::clamp(fitting, 1, std::clamp(wanted, 1, mostRows));
    };
    const bool goesAbove = rowsWithin(cell.y()) > rowsWithin(room.height() - below.y());
    const int rows = rowsWithin(goesAbove ? cell.y() : room.height() - below.y());
    const int height = frameHeight + rows * definition.detailHeight;

    const Element *last = list().object(is_last_cx_col);
    const int scrollBar = rows < list().rowCount()
                              ? units::fromPixelsX(uo_src->style()->pixelMetric(QStyle::PM_ScrollBarExtent))
                              : 0;
    const int margin =
        std::max(isAuxiliary() && m_shape == Shape::Form ? auxiliaryMargin : 0, 20 + scrollBar);
    const int width = (last ? last->x + last->width : cell.width()) + margin;
    units::place(&list(), 0, 0, width, height);
    units::place(uo_src, std::max(0, std::min(below.x(), room.width() - width)),
                 goesAbove ? cell.y() - height : below.y(), width, height);
}

void LookupList::follow()
{
    placeButtons();
    if (!isShown())
        return;
    if (const QRect where = cell(); where.isEmpty())
        hide();
    else
        placeList(where);
}

bool LookupList::eventFilter(QObject *, QEvent *event)
{
    // Queued, since the grid has not seen the event yet.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(
            this, [this] { follow(); }, Qt::QueuedConnection);
    return false;
}
