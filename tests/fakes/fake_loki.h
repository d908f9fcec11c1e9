#pragma once

#include "fake_http_server.h"

#include <QDateTime>
#include <QMap>
#include <QSet>

#include <optional>

// One push as the log server read it.
struct LokiPush {
    QMap<QString, QString> labels;
    // [nanoseconds since the epoch as text, line] in the order sent.
    QList<QPair<QString, QString>> values;
    // The "level" label of each entry's stream, beside `values`.
    QStringList levels;
    // The "level" label of each stream, in the order sent (empty: a stream without one).
    QStringList streamLevels;
    // Whether the server took the push (in part, when it refused old entries).
    bool accepted = false;
    // The entries the server stored from it.
    QList<QPair<QString, QString>> kept;
    RecordedRequest request;
};

// The Loki log server: POST /loki/api/v1/push/mobile with a JSON push of streams (one per level). Answers
// 204 and keeps the lines; while unavailable it answers 503; with an acceptance window, a push
// holding an entry older than the window's start is refused with 400 "entry too far behind"
// naming the oldest acceptable time stamp, as Loki does (the other entries of that push are
// kept, also as Loki does). Like Loki, it keeps an entry that the stream already holds (same
// time stamp and line) only once.
class FakeLoki : public FakeHttpServer {
    Q_OBJECT

public:
    static inline const QString kPushPath = QStringLiteral("/loki/api/v1/push/mobile");

    FakeLoki() = default;

    void setAvailable(bool available) { m_available = available; }
    // Entries older than this are refused; nothing: every entry is accepted.
    void setOldestAcceptable(std::optional<QDateTime> oldest) { m_oldestAcceptable = std::move(oldest); }

    // Every push received, in order; bodies that are not a push have no labels and values.
    const QList<LokiPush> &pushes() const { return m_pushes; }
    // The lines stored, in the order received.
    QStringList acceptedLines() const;

    // The Loki error text for an entry refused for its age.
    static QString tooFarBehindText(const QDateTime &entry, const QDateTime &oldest);

protected:
    FakeReply answer(const RecordedRequest &request) override;

private:
    bool m_available = true;
    std::optional<QDateTime> m_oldestAcceptable;
    QList<LokiPush> m_pushes;
    QSet<QString> m_stored;
};
