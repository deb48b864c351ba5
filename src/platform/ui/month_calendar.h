#pragma once

#include "platform/core/colors.h"

#include <QCalendarWidget>

#include <array>
#include <optional>

class QLabel;
class QTableView;

// A month calendar with what the stock one lacks: a selection of several days up to a maximum, a today
// that can be set and is circled, a scroll step for the arrows, a colour for each of its six areas, a line
// that goes to today, and a hit test that names the part under a point.
class MonthCalendar : public QCalendarWidget
{
    Q_OBJECT

public:
    enum class Area { Background, Text, TitleBackground, TitleText, MonthBackground, TrailingText };
    static constexpr int areaCount = 6;

    enum class Part {
        Nowhere,
        Title,
        TitleMonth,
        TitleYear,
        TitleNext,
        TitlePrevious,
        Calendar,
        Date,
        DateNext, // a day of the following month
        DatePrevious,
        DayName,
        WeekNumber,
        TodayLink,
    };
    struct Hit {
        Part part = Part::Nowhere;
        QDate date; // of a day
    };

    explicit MonthCalendar(QWidget *parent = nullptr);

    void setMultiSelect(bool multiple);
    bool isMultiSelect() const { return m_multiple; }
    void setWeekNumbers(bool shown);
    void setTodayCircled(bool circled);

    // The one selected day; none while several days may be selected. False then, and for a day outside the
    // limits.
    std::optional<QDate> selectedDay() const;
    bool setSelectedDay(QDate day);
    // Only while several days may be selected; a range longer than the maximum is refused.
    int maxSelectionCount() const { return m_maxCount; }
    bool setMaxSelectionCount(int days);
    std::optional<std::pair<QDate, QDate>> selectionRange() const;
    bool setSelectionRange(QDate first, QDate last);

    // The months on show: with `partly`, those whose days fill the corners too. Gives the first and the
    // last day on show.
    int monthsShown(bool partly, QDate *first = nullptr, QDate *last = nullptr) const;

    QDate today() const;
    void setToday(std::optional<QDate> day); // none: the clock's date again

    ColorCode color(Area area) const;
    // The previous colour.
    ColorCode setColor(Area area, ColorCode color);

    // None follows the locale.
    std::optional<Qt::DayOfWeek> firstDay() const { return m_firstDay; }
    void setFirstDay(std::optional<Qt::DayOfWeek> day);

    // Months per click of an arrow; 0 is the default of one page.
    int monthDelta() const { return m_delta > 0 ? m_delta : 1; }
    void setMonthDelta(int months) { m_delta = std::max(0, months); }

    std::optional<QDate> lowerLimit() const { return m_lower; }
    std::optional<QDate> upperLimit() const { return m_upper; }
    bool setLimits(std::optional<QDate> lower, std::optional<QDate> upper);

    // A point of this widget.
    Hit hitTest(const QPoint &point) const;
    // The smallest size that shows one whole month.
    QSize minimumRequiredSize() const;

    // The cell of a day on show, in this widget's pixels; empty for another day.
    QRect dayRect(QDate day) const;

    QSize sizeHint() const override { return minimumRequiredSize(); }
    QSize minimumSizeHint() const override { return minimumRequiredSize(); }

protected:
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Where the days are pressed. While the year is typed in, the filter sees every object's events too.
    QWidget *dayArea() const;

private:
    bool selectDay(QDate day);
    QDate dateAt(int row, int column) const; // of the day cells, from 0
    void selectionMoved();
    void extendTo(QDate day);
    void scroll(int months);
    void applyColors();
    void updateTodayLine();

    QTableView *m_view = nullptr;
    QWidget *m_title = nullptr;
    QLabel *m_todayLine = nullptr;
    bool m_multiple = false;
    int m_maxCount = 7;
    QDate m_anchor;
    QDate m_first;
    QDate m_last;
    bool m_pressing = false;
    bool m_released = false; // the view's own change after a release is not to undo the range
    bool m_setting = false;  // the selection is set in code
    std::optional<QDate> m_today;
    bool m_circled = true;
    std::optional<Qt::DayOfWeek> m_firstDay;
    int m_delta = 0;
    std::optional<QDate> m_lower;
    std::optional<QDate> m_upper;
    QDate m_defaultMinimum;
    QDate m_defaultMaximum;
    std::array<ColorCode, areaCount> m_colors{};
};
