/*
 * Turns requests to the push path into LokiPush records and answers them from the fake's state.
 * answer() checks availability first, then labels, then the age of each entry, and records the
 * push whatever the outcome; requests to other paths get 404 and leave no push. The set of stored
 * entries spans all pushes, so a resent entry is recognised later, and acceptedLines() reads back
 * only what was newly stored.
 */
#include "fake_loki.h"

#include "support/json/json.h"

namespace {

// Cuts the last six digits to get milliseconds: "1700000000123456789" becomes 1700000000123. Age
// checks therefore ignore anything finer than a millisecond.
QDateTime fromNanoseconds(const QString &nanoseconds)
{
    return QDateTime::fromMSecsSinceEpoch(nanoseconds.left(nanoseconds.size() - 6).toLongLong(), Qt::UTC);
}

LokiPush readPush(const RecordedRequest &request)
{
    LokiPush push;
    push.request = request;
    try {
        const Json body = JsonText::parse(request.body);
        // The streams of one push (one per level) read as one: the labels they share, and the
        // entries of all in time order (a stream's own order kept among equal times).
        struct Entry {
            qint64 nanoseconds;
            QString time;
            QString line;
            QString level;
        };
        QList<Entry> entries;
        for (const Json &stream : body.at("streams")) {
            QString level;
            for (const auto &[name, value] : stream.at("stream").items()) {
                const QString label = QString::fromStdString(name);
                const QString text = JsonText::toQString(value.get<std::string>());
                if (label == QLatin1String("level")) {
                    level = text;
                } else {
                    // A later stream's value replaces an earlier one under the same name. Streams
                    // labelled with nothing but "level" leave this map empty, which answer()
                    // refuses with 400.
                    push.labels.insert(label, text);
                }
            }
            push.streamLevels.append(level);
            for (const Json &entry : stream.at("values")) {
                const QString time = JsonText::toQString(entry.at(0).get<std::string>());
                entries.append({time.toLongLong(), time, JsonText::toQString(entry.at(1).get<std::string>()), level});
            }
        }
        // With error entries at 5 and 9 and info entries at 5 and 7, the result is error 5, info
        // 5, info 7, error 9.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry &a, const Entry &b) { return a.nanoseconds < b.nanoseconds; });
        for (const Entry &entry : entries) {
            push.values.append({entry.time, entry.line});
            push.levels.append(entry.level);
        }
    } catch (const std::exception &) {
        // A throw can come midway, so what was read so far is dropped. The raw request stays, and
        // the empty labels lead answer() to 400.
        push.labels.clear();
        push.values.clear();
        push.levels.clear();
        push.streamLevels.clear();
    }
    return push;
}

} // namespace

QStringList FakeLoki::acceptedLines() const
{
    QStringList lines;
    for (const LokiPush &push : m_pushes) {
        if (!push.accepted) {
            continue;
        }
        for (const auto &[time, line] : push.kept) {
            lines.append(line);
        }
    }
    return lines;
}

QString FakeLoki::tooFarBehindText(const QDateTime &entry, const QDateTime &oldest)
{
    // ISODate has no milliseconds, so times less than a second apart can print alike.
    return QStringLiteral("entry with timestamp %1 ignored, reason: 'entry too far behind, entry timestamp is: %1, "
                          "oldest acceptable timestamp is: %2',")
        .arg(entry.toUTC().toString(Qt::ISODate), oldest.toUTC().toString(Qt::ISODate));
}

FakeReply FakeLoki::answer(const RecordedRequest &request)
{
    if (request.method != "POST" || request.path != kPushPath) {
        return FakeReply{404, "404 page not found\n", "text/plain", {}};
    }
    LokiPush push = readPush(request);
    if (!m_available) {
        // Recorded as not accepted and kept out of the stored set, so sending the same entries
        // again later still stores them.
        m_pushes.append(push);
        return FakeReply{503, "Service Unavailable\n", "text/plain", {}};
    }
    if (push.labels.isEmpty()) {
        m_pushes.append(push);
        return FakeReply{400, "error at least one label pair is required per stream\n", "text/plain", {}};
    }
    QStringList refused;
    QList<QPair<QString, QString>> kept;
    for (const auto &value : push.values) {
        const QDateTime time = fromNanoseconds(value.first);
        // An entry exactly at the limit is kept. A refused one does not stop the loop, so the rest
        // of the push is still stored.
        if (m_oldestAcceptable && time < *m_oldestAcceptable) {
            refused.append(tooFarBehindText(time, *m_oldestAcceptable));
            continue;
        }
        // An entry the stream already holds (same time and line) is dropped as a duplicate.
        const QString key = value.first + QLatin1Char('\n') + value.second;
        // A push made up wholly of duplicates still counts as accepted and gets 204, with nothing
        // in its kept list.
        if (!m_stored.contains(key)) {
            m_stored.insert(key);
            kept.append(value);
        }
    }
    const qsizetype received = push.values.size();
    push.kept = kept;
    push.accepted = true;
    m_pushes.append(push);
    // The push is already stored and marked accepted here, so 400 does not mean that nothing was
    // kept. One old entry among three reports "total ignored: 1 out of 3"; duplicates count in the
    // total but not as ignored.
    if (!refused.isEmpty()) {
        const QString body = refused.join(QLatin1Char('\n')) + QStringLiteral("\nuser 'guest-screen', total ignored: %1 out of %2\n")
                                                                    .arg(refused.size())
                                                                    .arg(received);
        return FakeReply{400, body.toUtf8(), "text/plain", {}};
    }
    return FakeReply{204, {}, "text/plain", {}};
}
