#pragma once

#include <QDateTimeEdit>

#include <optional>

class MonthCalendar;
class QCheckBox;

// A date and time field with a drop-down month calendar or arrows, and perhaps a check box for "no date":
// cleared, the field holds no value and shows its last date greyed; typing a date ticks it again. A
// display pattern is given in the picker's own letters: d dd ddd dddd, M MM MMM MMMM, y (the last digit
// of the year) yy yyyy, h hh (1 to 12) H HH, m mm, s ss, t (the marker's first letter) tt (the marker
// of the morning or afternoon), 'quoted text'; other characters stand for themselves. The one-letter
// marker and the one-digit year follow the value but are not typed over; hours 1 to 12 without the
// whole marker keep the half of the day when typed.
class DatePicker : public QDateTimeEdit
{
    Q_OBJECT

public:
    enum class Kind { ShortDate, LongDate, Time };

    explicit DatePicker(QWidget *parent = nullptr);

    void setKind(Kind kind);
    void setArrows(bool arrows); // instead of the drop-down calendar
    void setShowsNone(bool shows);
    bool showsNone() const;
    void setCalendarRightAligned(bool right) { m_rightAligned = right; }

    // None when the check box is cleared.
    std::optional<QDateTime> value() const;
    // None clears the check box; false without one, or for a moment outside the limits.
    bool setValue(const std::optional<QDateTime> &moment);

    std::optional<QDateTime> lowerLimit() const { return m_lower; }
    std::optional<QDateTime> upperLimit() const { return m_upper; }
    bool setLimits(const std::optional<QDateTime> &lower, const std::optional<QDateTime> &upper);

    // An empty pattern goes back to that of the kind.
    void setPattern(const QString &pattern);

    MonthCalendar *monthCalendar() const { return m_calendar; }
    QCheckBox *noneBox() const { return m_none; }

protected:
    QString textFromDateTime(const QDateTime &moment) const override;
    QDateTime dateTimeFromText(const QString &text) const override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showChecked();
    void showFormat(const QString &format);
    void put(const QDateTime &moment);
    void followValue();
    // The editor's format for a pattern, at the value.
    QString editorFormat(const QString &pattern);
    void applyLimits();
    int boxWidth() const;

    MonthCalendar *m_calendar;
    QCheckBox *m_none;
    Kind m_kind = Kind::ShortDate;
    bool m_rightAligned = false;
    bool m_setting = false;
    QString m_pattern;
    bool m_twelveHours = false;
    std::optional<QDateTime> m_lower;
    std::optional<QDateTime> m_upper;
};
