/*
 * Packs each cell of a column into a kind byte and a 64-bit payload, and unpacks it again on
 * reading. Texts are appended to one shared string and their payload says where they lie; what
 * fits no payload goes to a hash keyed by slot. Overwriting a text leaves its bytes behind as
 * garbage, which is counted and squeezed out once there is enough of it.
 */
#include "platform/data/cell_column.h"

#include "platform/core/clock.h"
#include "platform/core/encodings.h"

#include <bit>
#include <limits>
#include <stdexcept>
#include <utility>

namespace {

constexpr qint64 millisecondsPerDay = 86'400'000;
constexpr size_t toleratedGarbage = 4096;

qint64 packMoment(QDate date, QTime time)
{
    return date.toJulianDay() * millisecondsPerDay + time.msecsSinceStartOfDay();
}

} // namespace

void CellColumn::appendDateTime(QDate date, QTime time)
{
    if (date.isValid())
        append(DateTime, packMoment(date, time));
    else
        appendNull();
}

void CellColumn::append(const Value &value)
{
    // The size before the append is the slot that the new cell will get, which pack() needs as the
    // key of a boxed value.
    const auto [kind, payload] = pack(Slot(m_kinds.size()), value);
    append(kind, payload);
}

void CellColumn::squeeze()
{
    m_kinds.shrink_to_fit();
    m_payloads.shrink_to_fit();
    m_text.shrink_to_fit();
}

Value CellColumn::value(Slot slot) const
{
    const qint64 payload = m_payloads[slot];
    switch (m_kinds[slot]) {
    case Null:
        return {};
    case Integer:
        return payload;
    case Double:
        return std::bit_cast<double>(payload);
    case Text: {
        const std::string_view text = textAt(payload);
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    case Date:
        return QDate::fromJulianDay(payload);
    case Time:
        return QTime::fromMSecsSinceStartOfDay(int(payload));
    case DateTime:
        // Undoes packMoment(): the quotient is the Julian day, the remainder the milliseconds
        // since midnight.
        return wallclock::moment(QDate::fromJulianDay(payload / millisecondsPerDay),
                                 QTime::fromMSecsSinceStartOfDay(int(payload % millisecondsPerDay)));
    case Boxed:
        return m_boxed.value(slot);
    default:
        // Kinds from Scaled up are decimals: Scaled + 2 with the payload 12345 is 123.45.
        return Decimal::fromUnits(payload, m_kinds[slot] - Scaled);
    }
}

void CellColumn::set(Slot slot, const Value &value)
{
    // Before pack(), which may box the new value under the same slot; removed afterwards, the new
    // box would be lost.
    if (m_kinds[slot] == Boxed)
        m_boxed.remove(slot);
    const auto [kind, payload] = pack(slot, value);
    // Must run while kind and payload are still the old ones, as utf8() reads them to find the
    // replaced text.
    if (const auto replaced = utf8(slot))
        m_garbage += replaced->size();
    m_kinds[slot] = kind;
    m_payloads[slot] = payload;

    // Collecting visits every cell, so it waits until the garbage has paid for that.
    if (m_garbage > toleratedGarbage + m_kinds.size() + m_text.size() / 2)
        collectGarbage();
}

void CellColumn::copy(Slot from, Slot to)
{
    // The payload of a text or a boxed value cannot simply be copied: two cells would share bytes
    // that are counted as garbage once for each, and a box is found by its own slot. Other kinds
    // first set the target to null, which releases what it held.
    const bool ownsMore = m_kinds[from] == Text || m_kinds[from] == Boxed;
    set(to, ownsMore ? value(from) : Value());
    if (!ownsMore) {
        m_kinds[to] = m_kinds[from];
        m_payloads[to] = m_payloads[from];
    }
}

Value CellColumn::orderValue(Slot slot) const
{
    return m_kinds[slot] == DateTime ? Value(m_payloads[slot]) : value(slot);
}

// Not a pure conversion: a text is added to m_text and a box to m_boxed, so the result must be
// stored in that slot.
CellColumn::Packed CellColumn::pack(Slot slot, const Value &value)
{
    if (value.isNull())
        return {Null, 0};
    if (const auto *number = value.getIf<qint64>())
        return {Integer, *number};
    // The cast there and back tells whether the units fit 64 bits. A wider decimal matches none of
    // the tests below and is boxed, as bytes are.
    if (const auto *number = value.getIf<Decimal>(); number && number->units() == qint64(number->units()))
        return {quint8(Scaled + number->scale()), qint64(number->units())};
    if (const auto *number = value.getIf<double>())
        return {Double, std::bit_cast<qint64>(*number)};
    if (const auto *text = value.getIf<QString>())
        return {Text, storeText(*text)};
    if (const auto *date = value.getIf<QDate>())
        return {Date, date->toJulianDay()};
    if (const auto *time = value.getIf<QTime>())
        return {Time, time->msecsSinceStartOfDay()};
    if (const auto *moment = value.getIf<QDateTime>())
        return {DateTime, packMoment(moment->date(), moment->time())};
    m_boxed.insert(slot, value);
    return {Boxed, 0};
}

qint64 CellColumn::storeText(std::string_view utf8)
{
    const size_t offset = m_text.size();
    m_text.append(utf8);
    return placedText(offset);
}

// The payload of the text that the column's last bytes from `offset` hold.
qint64 CellColumn::placedText(size_t offset)
{
    // Offset and length have 32 bits each. The new text is taken off again before the throw, so
    // earlier cells and the garbage count stay right.
    if (m_text.size() > std::numeric_limits<quint32>::max()) {
        m_text.resize(offset);
        throw std::length_error("more than 4 GB of text in one column");
    }
    // A text of 3 bytes at offset 5 gives 5 << 32 | 3, which textAt() splits again.
    return qint64(quint64(offset) << 32 | (m_text.size() - offset));
}

// Written in place, with no string between.
qint64 CellColumn::storeText(QStringView text)
{
    const size_t offset = m_text.size();
    // A UTF-16 unit needs at most three bytes of UTF-8, and a surrogate pair four for its two
    // units. Room is made for the worst case and then cut to what was written.
    m_text.resize(offset + 3 * size_t(text.size()));
    m_text.resize(size_t(encodings::writeUtf8(m_text.data() + offset, text) - m_text.data()));
    return placedText(offset);
}

void CellColumn::collectGarbage()
{
    std::string kept;
    kept.reserve(m_text.size() - m_garbage);
    for (Slot slot = 0; slot < m_kinds.size(); ++slot) {
        if (const auto text = utf8(slot)) {
            // The payload is set before the append, while the size of `kept` is still the new
            // offset. The view goes on pointing into the old m_text, which is replaced after the
            // loop.
            m_payloads[slot] = qint64(kept.size() << 32 | text->size());
            kept.append(*text);
        }
    }
    m_text = std::move(kept);
    m_garbage = 0;
}
