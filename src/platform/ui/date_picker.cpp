#include "platform/ui/date_picker.h"

#include "platform/core/clock.h"
#include "platform/ui/month_calendar.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStyle>

#include <algorithm>
#include <vector>

namespace {

QString kindFormat(DatePicker::Kind kind)
{
    switch (kind) {
    case DatePicker::Kind::LongDate:
        return "yyyy年M月d日";
    case DatePicker::Kind::Time:
        return "HH:mm:ss";
    case DatePicker::Kind::ShortDate:
        break;
    }
    return "yyyy-MM-dd";
}

// Text that Qt shows as it stands, quoted in one piece: two quoted pieces side by side would read as one
// with a quote inside. Qt reads two quotes as one quote anywhere, so quotes alone go unquoted.
void flushLiteral(QString &format, QString &text)
{
    if (text.count('\'') == text.size())
        format += text.replace('\'', "''");
    else
        format += '\'' + text.replace('\'', "''") + '\'';
    text.clear();
}

} // namespace

DatePicker::DatePicker(QWidget *parent)
    : QDateTimeEdit(parent), m_calendar(new MonthCalendar), m_none(new QCheckBox(this))
{
    setCalendarPopup(true);
    setCalendarWidget(m_calendar);
    setDisplayFormat(kindFormat(m_kind));
    put(QDateTime(wallclock::today(), QTime(0, 0)));
    m_none->setFocusPolicy(Qt::NoFocus);
    m_none->setChecked(true);
    m_none->hide();
    connect(m_none, &QCheckBox::toggled, this, [this] { showChecked(); });
    // Typing or picking a date, the same date too, ticks the box.
    const auto picked = [this] {
        if (!m_setting && showsNone())
            m_none->setChecked(true);
    };
    connect(this, &QDateTimeEdit::dateTimeChanged, this, picked);
    connect(this, &QDateTimeEdit::dateTimeChanged, this, &DatePicker::followValue, Qt::QueuedConnection);
    connect(m_calendar, &QCalendarWidget::clicked, this, picked);
    m_calendar->window()->installEventFilter(this);
}

void DatePicker::setKind(Kind kind)
{
    m_kind = kind;
    m_pattern.clear();
    m_twelveHours = false;
    showFormat(kindFormat(kind));
    if (kind == Kind::Time)
        setArrows(true);
}

void DatePicker::setArrows(bool arrows)
{
    setCalendarPopup(!arrows);
}

void DatePicker::setShowsNone(bool shows)
{
    m_none->setVisible(shows);
    const int room = shows ? boxWidth() + 2 : 0;
    lineEdit()->setTextMargins(room, 0, 0, 0);
    if (!shows)
        m_none->setChecked(true);
    showChecked();
}

bool DatePicker::showsNone() const
{
    return !m_none->isHidden();
}

std::optional<QDateTime> DatePicker::value() const
{
    if (showsNone() && !m_none->isChecked())
        return {};
    return dateTime();
}

bool DatePicker::setValue(const std::optional<QDateTime> &moment)
{
    if (!moment) {
        if (!showsNone())
            return false;
        m_none->setChecked(false);
        return true;
    }
    if (!moment->isValid() || *moment < minimumDateTime() || *moment > maximumDateTime())
        return false;
    {
        const QScopedValueRollback setting(m_setting, true);
        put(*moment);
    }
    m_none->setChecked(true);
    return true;
}

bool DatePicker::setLimits(const std::optional<QDateTime> &lower, const std::optional<QDateTime> &upper)
{
    if ((lower && !lower->isValid()) || (upper && !upper->isValid()) || (lower && upper && *upper < *lower))
        return false;
    const QScopedValueRollback setting(m_setting, true);
    m_lower = lower;
    m_upper = upper;
    applyLimits();
    return true;
}

void DatePicker::applyLimits()
{
    if (m_lower)
        setMinimumDateTime(*m_lower);
    else
        clearMinimumDateTime();
    if (m_upper)
        setMaximumDateTime(*m_upper);
    else
        clearMaximumDateTime();
}

void DatePicker::setPattern(const QString &pattern)
{
    m_pattern = pattern;
    m_twelveHours = false;
    showFormat(pattern.isEmpty() ? kindFormat(m_kind) : editorFormat(pattern));
}

// A format without a part of the value would lose that part.
void DatePicker::showFormat(const QString &format)
{
    const QDateTime kept = dateTime();
    const QScopedValueRollback setting(m_setting, true);
    setDisplayFormat(format);
    put(kept);
}

// Without the date on show, the editor holds the date range to the value's day; the limits are ours.
void DatePicker::put(const QDateTime &moment)
{
    const QScopedValueRollback setting(m_setting, true);
    setDateTime(moment);
    applyLimits();
    followValue();
}

// The one-letter marker and the one-digit year are text of the format, taken from the value.
void DatePicker::followValue()
{
    if (!m_pattern.isEmpty()) {
        if (const QString format = editorFormat(m_pattern); format != displayFormat())
            showFormat(format);
    }
}

QString DatePicker::editorFormat(const QString &pattern)
{
    // Pieces of the pattern: a letter with its count, or text (letter 0).
    std::vector<std::pair<QChar, QString>> pieces;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == '\'') {
            // Quoted text; two quotes stand for one.
            QString text;
            for (++i; i < pattern.size(); ++i) {
                if (pattern[i] == '\'') {
                    if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                        text += '\'';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += pattern[i];
            }
            pieces.emplace_back(QChar(), text.isEmpty() ? QString("'") : text);
            continue;
        }
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        i += run;
        pieces.emplace_back(c, QString(run, c));
    }
    // The editor counts hours 1 to 12 only beside the whole marker; elsewhere this picker shifts them.
    const bool marker = std::any_of(pieces.begin(), pieces.end(), [](const auto &piece) {
        return piece.first == 't' && piece.second.size() > 1;
    });
    const QDateTime moment = dateTime();

    QString format;
    QString literal;
    const auto field = [&](const QString &qtField) {
        flushLiteral(format, literal);
        format += qtField;
    };
    for (const auto &[c, text] : pieces) {
        const qsizetype run = text.size();
        switch (c.unicode()) {
        case 0:
            literal += text;
            break;
        case 'd':
        case 'M':
            field(QString(std::min<qsizetype>(run, 4), c));
            break;
        case 'y':
            if (run == 1)
                literal += QString::number(moment.date().year() % 10);
            else
                field(run >= 3 ? "yyyy" : "yy");
            break;
        case 'h':
            m_twelveHours = !marker;
            field(QString(std::min<qsizetype>(run, 2), marker ? 'h' : 'H'));
            break;
        case 'H':
        case 'm':
        case 's':
            field(QString(std::min<qsizetype>(run, 2), c));
            break;
        case 't':
            if (run == 1)
                literal +=
                    (moment.time().hour() < 12 ? locale().amText() : locale().pmText()).left(1).toUpper();
            else
                field("AP");
            break;
        case 'g': // eras and fields filled by the application have no place here
        case 'X':
            break;
        default:
            literal += text;
            break;
        }
    }
    flushLiteral(format, literal);
    return format;
}

QString DatePicker::textFromDateTime(const QDateTime &moment) const
{
    if (!m_twelveHours)
        return QDateTimeEdit::textFromDateTime(moment);
    const QTime time = moment.time();
    const int hour = time.hour() % 12;
    return QDateTimeEdit::textFromDateTime(
        QDateTime(moment.date(), QTime(hour == 0 ? 12 : hour, time.minute(), time.second(), time.msec()),
                  moment.timeSpec()));
}

// Hours of 1 to 12 keep the half of the day that the value has.
QDateTime DatePicker::dateTimeFromText(const QString &text) const
{
    QDateTime read = QDateTimeEdit::dateTimeFromText(text);
    if (!m_twelveHours || !read.isValid())
        return read;
    const QTime time = read.time();
    const int half = dateTime().time().hour() >= 12 ? 12 : 0;
    read.setTime(QTime(time.hour() % 12 + half, time.minute(), time.second(), time.msec()));
    return read;
}

int DatePicker::boxWidth() const
{
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_none) + 2;
}

// A cleared box shows the last date greyed.
void DatePicker::showChecked()
{
    QPalette colours = lineEdit()->palette();
    colours.setColor(QPalette::Text,
                     palette().color(value() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    lineEdit()->setPalette(colours);
}

void DatePicker::resizeEvent(QResizeEvent *event)
{
    QDateTimeEdit::resizeEvent(event);
    // As high as the field, so that the style centres the mark.
    m_none->setGeometry(3, 0, boxWidth(), height());
}

bool DatePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_calendar->window() && event->type() == QEvent::Show && m_rightAligned) {
        QWidget *popup = m_calendar->window();
        const QPoint corner = mapToGlobal(QPoint(width(), height()));
        popup->move(corner.x() - popup->width(), popup->y());
    }
    return QDateTimeEdit::eventFilter(watched, event);
}

#include "moc_date_picker.cpp"
