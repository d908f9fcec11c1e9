#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// An ISO 8601 date and time as the link sends it: "2025-03-14T09:26:53.589793Z",
// "2025-03-14T12:26:53+03:00" or, without a zone, local time. Times with a zone are held in UTC.
class IsoTimestamp {
public:
    IsoTimestamp() = default;
    IsoTimestamp(qint64 microsSinceEpoch, bool utc) : m_micros(microsSinceEpoch), m_utc(utc) {}

    // Nothing when the text is not such a time stamp.
    static std::optional<IsoTimestamp> parse(const QString &text);
    static IsoTimestamp fromDateTime(const QDateTime &dateTime);

    // "yyyy-MM-ddTHH:mm:ss.mmm" with three more digits when there are microseconds, and "Z" in UTC.
    QString toString() const;
    QDateTime toDateTime() const;
    qint64 microsSinceEpoch() const { return m_micros; }
    qint64 msecsSinceEpoch() const;
    bool isUtc() const { return m_utc; }

    friend bool operator==(const IsoTimestamp &a, const IsoTimestamp &b)
    {
        return a.m_micros == b.m_micros && a.m_utc == b.m_utc;
    }

private:
    qint64 m_micros = 0;
    bool m_utc = true;
};
