/*
 * Extends Qt's calendar with a selectable range of days, colours for each area, a line for today
 * and a hit test. Qt itself knows one selected day; the range from m_first to m_last is kept here
 * and drawn by paintCell(). The mouse stretches it through eventFilter(), the keyboard through
 * selectionMoved(). Two flags keep Qt's selectionChanged from collapsing it: m_setting marks a
 * change made by code, m_released the one that follows a mouse release. Cell positions and dates
 * are converted by dateAt() and dayRect(), which have to agree.
 */
#include "platform/ui/month_calendar.h"

#include "platform/core/clock.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTextCharFormat>

namespace {

// The day grid has this many rows of seven days, 42 cells whatever the month.
constexpr int weeksShown = 6;
const QColor todayCircle(0xd0, 0x30, 0x30);

} // namespace

MonthCalendar::MonthCalendar(QWidget *parent) : QCalendarWidget(parent)
{
    // These are the object names Qt gives to the parts inside its calendar. The rest of the class
    // relies on their being found.
    m_view = findChild<QTableView *>("qt_calendar_calendarview");
    m_title = findChild<QWidget *>("qt_calendar_navigationbar");
    // Qt's own range, kept for setLimits() to return to when a limit is left out.
    m_defaultMinimum = minimumDate();
    m_defaultMaximum = maximumDate();
    setVerticalHeaderFormat(NoVerticalHeader);
    setHorizontalHeaderFormat(ShortDayNames);
    // Weekends in the day colour too, so that it is one colour.
    for (const Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday})
        setWeekdayTextFormat(day, QTextCharFormat());
    setFirstDayOfWeek(locale().firstDayOfWeek());
    setSelectedDate(wallclock::today());

    m_todayLine = new QLabel(this);
    m_todayLine->setAlignment(Qt::AlignCenter);
    m_todayLine->setCursor(Qt::PointingHandCursor);
    // A label has no click signal, so eventFilter() watches for the release of the button.
    m_todayLine->installEventFilter(this);
    // Relies on Qt laying its calendar out in a box layout; the line comes last, below the days.
    static_cast<QBoxLayout *>(layout())->addWidget(m_todayLine);
    updateTodayLine();

    // Mouse events arrive at the viewport and key events at the view itself, so both are watched.
    m_view->viewport()->installEventFilter(this);
    m_view->installEventFilter(this);
    connect(this, &QCalendarWidget::selectionChanged, this, &MonthCalendar::selectionMoved);
    for (const auto &[name, direction] :
         {std::pair("qt_calendar_prevmonth", -1), {"qt_calendar_nextmonth", 1}}) {
        auto *arrow = findChild<QAbstractButton *>(name);
        // Takes away Qt's own step of one month, which would otherwise be added to the one made
        // here.
        disconnect(arrow, &QAbstractButton::clicked, this, nullptr);
        connect(arrow, &QAbstractButton::clicked, this,
                [this, direction] { scroll(direction * monthDelta()); });
    }

    const QPalette colours = palette();
    // The order has to follow the values of Area, which serve as the index in color() and
    // setColor().
    m_colors = {colors::fromColor(colours.color(QPalette::Window)),
                colors::fromColor(colours.color(QPalette::Text)),
                colors::fromColor(colours.color(QPalette::Highlight)),
                colors::fromColor(colours.color(QPalette::HighlightedText)),
                colors::fromColor(colours.color(QPalette::Base)),
                colors::fromColor(colours.color(QPalette::Disabled, QPalette::Text))};
    applyColors();
}

void MonthCalendar::setMultiSelect(bool multiple)
{
    m_multiple = multiple;
    // Switching either way starts again from the one day that Qt has selected.
    m_anchor = m_first = m_last = selectedDate();
    m_view->viewport()->update();
}

void MonthCalendar::setWeekNumbers(bool shown)
{
    setVerticalHeaderFormat(shown ? ISOWeekNumbers : NoVerticalHeader);
}

void MonthCalendar::setTodayCircled(bool circled)
{
    m_circled = circled;
    m_view->viewport()->update();
}

std::optional<QDate> MonthCalendar::selectedDay() const
{
    if (m_multiple)
        return {};
    return selectedDate();
}

bool MonthCalendar::setSelectedDay(QDate day)
{
    return !m_multiple && selectDay(day);
}

bool MonthCalendar::selectDay(QDate day)
{
    if (!day.isValid() || day < minimumDate() || day > maximumDate())
        return false;
    // setSelectedDate() emits selectionChanged before it returns, and the flag makes
    // selectionMoved() ignore it. It gets its old value back on leaving the function.
    const QScopedValueRollback setting(m_setting, true);
    setSelectedDate(day);
    setCurrentPage(day.year(), day.month());
    m_anchor = m_first = m_last = day;
    m_view->viewport()->update();
    return true;
}

bool MonthCalendar::setMaxSelectionCount(int days)
{
    if (!m_multiple || days < 1)
        return false;
    m_maxCount = days;
    // daysTo() leaves out the first day, so n days are n - 1 apart. The 1st to the 10th with a new
    // maximum of 7 gives 9 >= 7 and is cut to the 1st to the 7th. The beginning stays.
    if (m_first.daysTo(m_last) >= days)
        m_last = m_first.addDays(days - 1);
    m_view->viewport()->update();
    return true;
}

std::optional<std::pair<QDate, QDate>> MonthCalendar::selectionRange() const
{
    if (!m_multiple)
        return {};
    return std::pair(m_first, m_last);
}

bool MonthCalendar::setSelectionRange(QDate first, QDate last)
{
    if (!m_multiple || !first.isValid() || !last.isValid())
        return false;
    // The ends may be given in either order.
    if (last < first)
        std::swap(first, last);
    // A range that is too long is refused, not shortened as in setMaxSelectionCount(): with a
    // maximum of 7, the 1st to the 7th passes and the 1st to the 8th does not.
    if (first.daysTo(last) >= m_maxCount || first < minimumDate() || last > maximumDate())
        return false;
    {
        const QScopedValueRollback setting(m_setting, true);
        setSelectedDate(first);
        setCurrentPage(first.year(), first.month());
    }
    m_anchor = m_first = first;
    m_last = last;
    m_view->viewport()->update();
    return true;
}

// A drag, or a move with Shift held, stretches the selection from where it began, up to the maximum.
void MonthCalendar::selectionMoved()
{
    // The exchange stands last, so that a change made by code does not use up the mark left by a
    // mouse release.
    if (!m_multiple || m_setting || std::exchange(m_released, false))
        return;
    const QDate day = selectedDate();
    if (m_pressing || QGuiApplication::keyboardModifiers() & Qt::ShiftModifier)
        extendTo(day);
    else
        m_anchor = m_first = m_last = day;
    m_view->viewport()->update();
}

// The anchor stays put and the range grows to either side of it. With the anchor on the 10th and a
// maximum of 7, the 20th gives the 10th to the 16th, and the 2nd gives the 4th to the 10th.
void MonthCalendar::extendTo(QDate day)
{
    if (!m_anchor.isValid())
        m_anchor = day;
    m_first = std::min(m_anchor, day);
    m_last = std::max(m_anchor, day);
    if (m_first.daysTo(m_last) >= m_maxCount) {
        if (day > m_anchor)
            m_last = m_anchor.addDays(m_maxCount - 1);
        else
            m_first = m_anchor.addDays(1 - m_maxCount);
    }
}

void MonthCalendar::scroll(int months)
{
    // Counted from the 1st, a day that every month has. Only the page turns; the selected day
    // remains.
    const QDate shown = QDate(yearShown(), monthShown(), 1).addMonths(months);
    setCurrentPage(shown.year(), shown.month());
}

// The view puts at least one day of the month before in the first row.
QDate MonthCalendar::dateAt(int row, int column) const
{
    const QDate first(yearShown(), monthShown(), 1);
    // The number of days shown before the 1st. In weeks from Monday, a month that begins on a
    // Wednesday gives (3 - 1 + 7) % 7 = 2. One that begins on a Monday gives 0, which becomes 7,
    // so the whole first row belongs to the month before.
    int offset = (first.dayOfWeek() - firstDayOfWeek() + 7) % 7;
    if (offset < 1)
        offset += 7;
    return first.addDays(row * 7 + column - offset);
}

int MonthCalendar::monthsShown(bool partly, QDate *first, QDate *last) const
{
    QDate from(yearShown(), monthShown(), 1);
    QDate to = from.addMonths(1).addDays(-1);
    int count = 1;
    if (partly) {
        from = dateAt(0, 0);
        to = dateAt(weeksShown - 1, 6);
        // The years count for a grid that crosses New Year: for January it runs from December to
        // February, 12 + 2 - 12 + 1 = 3.
        count = (to.year() - from.year()) * 12 + to.month() - from.month() + 1;
    }
    // Either pointer may be null when the caller needs only the count.
    if (first)
        *first = from;
    if (last)
        *last = to;
    return count;
}

QDate MonthCalendar::today() const
{
    return m_today.value_or(wallclock::today());
}

void MonthCalendar::setToday(std::optional<QDate> day)
{
    // An invalid day counts as none, and today() then asks the clock again at each call.
    m_today = day && day->isValid() ? day : std::nullopt;
    updateTodayLine();
    m_view->viewport()->update();
}

void MonthCalendar::updateTodayLine()
{
    m_todayLine->setText(tr("今天: %1").arg(today().toString("yyyy-MM-dd")));
}

ColorCode MonthCalendar::color(Area area) const
{
    return m_colors[std::size_t(area)];
}

ColorCode MonthCalendar::setColor(Area area, ColorCode color)
{
    // Gives back the old colour, so that a caller can restore it later.
    const ColorCode previous = std::exchange(m_colors[std::size_t(area)], color);
    applyColors();
    return previous;
}

void MonthCalendar::applyColors()
{
    const auto colour = [this](Area area) { return colors::toColor(color(area)); };
    QPalette own = palette();
    own.setColor(QPalette::Window, colour(Area::Background));
    setPalette(own);
    setAutoFillBackground(true);

    QPalette days = m_view->palette();
    // The disabled group keeps its colours.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        days.setColor(group, QPalette::Base, colour(Area::MonthBackground));
        days.setColor(group, QPalette::AlternateBase, colour(Area::MonthBackground));
        days.setColor(group, QPalette::Text, colour(Area::Text));
    }
    m_view->setPalette(days);

    QPalette title = m_title->palette();
    // Qt fills the navigation bar from the highlight role, so setting the window role alone would
    // not colour it.
    title.setColor(QPalette::Highlight, colour(Area::TitleBackground));
    title.setColor(QPalette::Window, colour(Area::TitleBackground));
    m_title->setPalette(title);
    // Set on each part, as the buttons may carry palettes of their own that hide the bar's.
    // WindowText serves labels and ButtonText serves buttons.
    for (QWidget *part : m_title->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        QPalette text = part->palette();
        text.setColor(QPalette::WindowText, colour(Area::TitleText));
        text.setColor(QPalette::ButtonText, colour(Area::TitleText));
        part->setPalette(text);
    }

    QPalette line = m_todayLine->palette();
    line.setColor(QPalette::WindowText, colour(Area::Text));
    m_todayLine->setPalette(line);
    m_view->viewport()->update();
}

void MonthCalendar::setFirstDay(std::optional<Qt::DayOfWeek> day)
{
    m_firstDay = day;
    setFirstDayOfWeek(day.value_or(locale().firstDayOfWeek()));
}

bool MonthCalendar::setLimits(std::optional<QDate> lower, std::optional<QDate> upper)
{
    // Checked before anything is stored, so a refusal leaves the old limits in force. Equal limits
    // are allowed and leave a single day.
    if ((lower && !lower->isValid()) || (upper && !upper->isValid()) || (lower && upper && *upper < *lower))
        return false;
    m_lower = lower;
    m_upper = upper;
    setDateRange(lower.value_or(m_defaultMinimum), upper.value_or(m_defaultMaximum));
    return true;
}

// Tests from the outside in: the title with its parts, the line for today, then the cells of the
// table. The result carries a date only for a day cell.
MonthCalendar::Hit MonthCalendar::hitTest(const QPoint &point) const
{
    if (!rect().contains(point))
        return {};
    if (const QPoint inTitle = m_title->mapFrom(this, point); m_title->rect().contains(inTitle)) {
        QWidget *part = m_title->childAt(inTitle);
        // childAt() gives the innermost widget, while the names compared below belong to the bar's
        // direct children. On the bare bar there is none, and the plain title is reported.
        while (part && part->parentWidget() != m_title)
            part = part->parentWidget();
        const QString name = part && part->isVisible() ? part->objectName() : QString();
        if (name == "qt_calendar_prevmonth")
            return {Part::TitlePrevious};
        if (name == "qt_calendar_nextmonth")
            return {Part::TitleNext};
        if (name == "qt_calendar_monthbutton")
            return {Part::TitleMonth};
        if (name == "qt_calendar_yearbutton" || name == "qt_calendar_yearedit")
            return {Part::TitleYear};
        return {Part::Title};
    }
    if (m_todayLine->isVisible() && m_todayLine->geometry().contains(point))
        return {Part::TodayLink};
    const QPoint inDays = m_view->viewport()->mapFrom(this, point);
    if (!m_view->viewport()->rect().contains(inDays))
        return {Part::Calendar};
    const QModelIndex cell = m_view->indexAt(inDays);
    if (!cell.isValid())
        return {Part::Calendar};
    // Day names and week numbers are cells of the same table. With both shown, cell 1,1 is the
    // first day, dateAt(0, 0).
    const int header = horizontalHeaderFormat() != NoHorizontalHeader ? 1 : 0;
    const int weeks = verticalHeaderFormat() == ISOWeekNumbers ? 1 : 0;
    if (cell.row() < header)
        return {Part::DayName};
    if (cell.column() < weeks)
        return {Part::WeekNumber};
    const QDate day = dateAt(cell.row() - header, cell.column() - weeks);
    const QDate first(yearShown(), monthShown(), 1);
    // Days before the 1st are settled first, so another month can only be the next one; the grid
    // does not reach further.
    const Part part = day < first                    ? Part::DatePrevious
                      : day.month() != first.month() ? Part::DateNext
                                                     : Part::Date;
    return {part, day};
}

QRect MonthCalendar::dayRect(QDate day) const
{
    // The reverse of dateAt(): 9 days after the first cell is row 1, column 2, or table cell 2,3
    // with day names and week numbers shown. daysTo() gives 0 for an invalid day, hence the
    // separate test for that.
    const int shownFrom = int(dateAt(0, 0).daysTo(day));
    if (!day.isValid() || shownFrom < 0 || shownFrom >= weeksShown * 7)
        return {};
    const int header = horizontalHeaderFormat() != NoHorizontalHeader ? 1 : 0;
    const int weeks = verticalHeaderFormat() == ISOWeekNumbers ? 1 : 0;
    const QRect cell =
        m_view->visualRect(m_view->model()->index(shownFrom / 7 + header, shownFrom % 7 + weeks));
    // From the viewport's coordinates to the calendar's, the ones that hitTest() takes.
    return cell.translated(m_view->viewport()->mapTo(this, QPoint()));
}

QSize MonthCalendar::minimumRequiredSize() const
{
    QSize size = QCalendarWidget::minimumSizeHint();
    // Qt's hint does not count the line for today, which was added to its layout afterwards.
    size.rheight() += m_todayLine->sizeHint().height();
    size.setWidth(std::max(size.width(), m_todayLine->sizeHint().width()));
    return size;
}

void MonthCalendar::paintCell(QPainter *painter, const QRect &rect, QDate date) const
{
    const bool selected = m_multiple ? date >= m_first && date <= m_last : date == selectedDate();
    const bool inMonth = date.month() == monthShown() && date.year() == yearShown();
    const bool allowed = date >= minimumDate() && date <= maximumDate();
    painter->save();
    // The active group is named outright, so that the selection keeps its colour when the window
    // loses the focus. Selected wins over the other states, also for days of a neighbouring month.
    painter->fillRect(rect, selected ? palette().color(QPalette::Active, QPalette::Highlight)
                                     : colors::toColor(color(Area::MonthBackground)));
    painter->setPen(selected             ? palette().color(QPalette::Active, QPalette::HighlightedText)
                    : inMonth && allowed ? colors::toColor(color(Area::Text))
                                         : colors::toColor(color(Area::TrailingText)));
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    if (m_circled && date == today()) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(todayCircle, 1.2));
        painter->setBrush(Qt::NoBrush);
        // Drawn inside the cell by more than half the pen's width, so that the circle does not
        // spill into its neighbours.
        painter->drawEllipse(QRectF(rect).adjusted(1.5, 1.5, -1.5, -1.5));
    }
    painter->restore();
}

QWidget *MonthCalendar::dayArea() const
{
    return m_view->viewport();
}

bool MonthCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_todayLine && event->type() == QEvent::MouseButtonRelease) {
        // Also with multiple selection, where the range shrinks to this one day. Outside the
        // limits nothing is selected and no click is reported.
        if (selectDay(today()))
            Q_EMIT clicked(today());
        return true;
    }
    // A release on the day already selected brings no change from Qt, so the mark stays set.
    // Without this, the next move by key would be ignored.
    if (watched == m_view && event->type() == QEvent::KeyPress)
        m_released = false;
    // The view changes its day only on a release; the range follows the pointer before, and is kept then.
    const bool mouseEvent = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
                            event->type() == QEvent::MouseButtonRelease;
    if (watched == m_view->viewport() && m_multiple && mouseEvent) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const auto dayAt = [&] {
            return hitTest(m_view->viewport()->mapTo(this, mouse->position().toPoint())).date;
        };
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_released = false;
            if (const QDate day = dayAt(); mouse->button() == Qt::LeftButton && day.isValid()) {
                // With Shift held the old anchor stays, and the range stretches from there to the
                // pressed day.
                if (!(mouse->modifiers() & Qt::ShiftModifier))
                    m_anchor = day;
                extendTo(day);
                m_pressing = true;
                m_view->viewport()->update();
            }
            break;
        case QEvent::MouseMove:
            // Off the day cells the date is invalid, and the range stays as it was last.
            if (const QDate day = dayAt(); m_pressing && day.isValid()) {
                extendTo(day);
                m_view->viewport()->update();
            }
            break;
        case QEvent::MouseButtonRelease:
            if (const QDate day = dayAt(); m_pressing && day.isValid())
                extendTo(day);
            // The filter runs before the view handles the release, so the mark is in place when Qt
            // changes its day. A press that did not begin on a day leaves no mark.
            m_released = std::exchange(m_pressing, false);
            m_view->viewport()->update();
            break;
        default:
            break;
        }
    }
    // The event goes on to Qt in multiple selection too, so that its own selected day and page
    // follow.
    return QCalendarWidget::eventFilter(watched, event);
}

#include "moc_month_calendar.cpp"
