/*
 * Converts between ISO text, QDateTime and a count of microseconds since 1970. parse() checks the
 * shape with a pattern, then the ranges, and applies the zone offset to get UTC; text without a
 * zone is read as local time, and m_utc remembers which it was.
 */
#include "support/time/iso_timestamp.h"

#include <QRegularExpression>
#include <QTimeZone>

std::optional<IsoTimestamp> IsoTimestamp::parse(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^([+-]?\\d{4,6})-(\\d{2})-(\\d{2})[T ](\\d{2}):(\\d{2})(?::(\\d{2})(?:[.,](\\d{1,9}))?)?"
        "(Z|z|[+-]\\d{2}(?::?\\d{2})?)?$"));
    const auto match = pattern.match(text.trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const int year = match.captured(1).toInt();
    const int month = match.captured(2).toInt();
    const int day = match.captured(3).toInt();
    const int hour = match.captured(4).toInt();
    const int minute = match.captured(5).toInt();
    // Seconds are optional in the pattern, so "09:26" means 09:26:00.
    const int second = match.captured(6).isEmpty() ? 0 : match.captured(6).toInt();
    const QDate date(year, month, day);
    // 24:00:00 and leap seconds are not accepted.
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    // Padded and cut to six digits: "5" becomes 500000 microseconds, "123456789" becomes 123456
    // without rounding, and a missing fraction becomes 0.
    const QString fraction = (match.captured(7) + QStringLiteral("000000")).left(6);
    const qint64 micros = fraction.toLongLong();
    const QString zone = match.captured(8);
    const QTime time(hour, minute, second);
    qint64 msecs = 0;
    bool utc = false;
    if (zone.isEmpty()) {
        msecs = QDateTime(date, time, Qt::LocalTime).toMSecsSinceEpoch();
    } else {
        utc = true;
        msecs = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
        if (zone != QLatin1String("Z") && zone != QLatin1String("z")) {
            const int sign = zone.startsWith(QLatin1Char('-')) ? -1 : 1;
            QString digits = zone.mid(1);
            // "+03:00", "+0300" and "+03" all reduce to digits of which the first two are hours;
            // missing minutes count as 0.
            digits.remove(QLatin1Char(':'));
            const int hours = digits.left(2).toInt();
            const int minutes = digits.size() > 2 ? digits.mid(2, 2).toInt() : 0;
            if (hours > 23 || minutes > 59) {
                return std::nullopt;
            }
            // Local time is ahead of UTC by a positive offset, so it is subtracted: 12:26:53+03:00
            // loses 10,800,000 ms and becomes 09:26:53 UTC.
            msecs -= sign * (hours * 3600LL + minutes * 60LL) * 1000LL;
        }
    }
    // Far years (the pattern takes up to six digits) would overflow the microseconds, or the
    // difference of two timestamps: only ±50,000,000 days around 1970 are times.
    constexpr qint64 kMaxMsecs = 50'000'000LL * 24 * 3600 * 1000;
    // The limit is 4.32e18 microseconds, and two opposite extremes differ by 8.64e18, still below
    // the qint64 maximum of about 9.22e18.
    if (msecs > kMaxMsecs || msecs < -kMaxMsecs) {
        return std::nullopt;
    }
    // msecs holds whole seconds, so adding the fraction is right before 1970 too: 23:59:59.5Z on
    // 1969-12-31 gives -1,000,000 + 500,000 = -500,000.
    return IsoTimestamp(msecs * 1000 + micros, utc);
}

IsoTimestamp IsoTimestamp::fromDateTime(const QDateTime &dateTime)
{
    // Any time spec other than local counts as UTC; the epoch value is already independent of the
    // zone.
    return IsoTimestamp(dateTime.toMSecsSinceEpoch() * 1000, dateTime.timeSpec() != Qt::LocalTime);
}

// For example, -1500 microseconds give -(2499 / 1000) = -2, where plain division would give -1.
qint64 IsoTimestamp::msecsSinceEpoch() const
{
    // Floor division, so times before 1970 stay ordered.
    return m_micros >= 0 ? m_micros / 1000 : -((-m_micros + 999) / 1000);
}

QDateTime IsoTimestamp::toDateTime() const
{
    const QDateTime dt = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch(), m_utc ? Qt::UTC : Qt::LocalTime);
    return dt;
}

QString IsoTimestamp::toString() const
{
    const QDateTime dt = toDateTime();
    QString text = dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    // Because of the floor division this is between 0 and 999 even for negative times: -1500 -
    // (-2000) = 500.
    const qint64 subMillis = m_micros - msecsSinceEpoch() * 1000;
    if (subMillis != 0) {
        // Padded to three digits, so 7 is written as "007" and keeps its place value.
        text += QStringLiteral("%1").arg(subMillis, 3, 10, QLatin1Char('0'));
    }
    // Local times get no suffix, so parse() takes the text as local again.
    if (m_utc) {
        text += QLatin1Char('Z');
    }
    return text;
}
