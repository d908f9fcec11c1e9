/*
 * Passes lines from the logging threads through a queue to one writer thread, which opens the log
 * file when the first line arrives. Two counters, lines queued and lines written, let a reader
 * wait until the lines before it are done. The queue and the file have separate mutexes, and the
 * writer holds only one at a time, so logging does not wait for the disk.
 */
#include "support/logger/limited_file_output.h"

#include <QDir>

#include <cstdio>

// The thread starts here and run() uses the mutexes and the queue at once, so m_writer must stay
// the last member declared.
LimitedFileOutput::LimitedFileOutput(QString directory, int maxLineLength, int maxRows, double trimFraction)
    : m_directory(std::move(directory)), m_maxLineLength(maxLineLength), m_maxRows(maxRows),
      m_trimFraction(trimFraction), m_writer([this] { run(); })
{
}

LimitedFileOutput::~LimitedFileOutput()
{
    {
        const std::lock_guard lock(m_queueMutex);
        m_stopping = true;
    }
    m_queueChanged.notify_all();
    m_writer.join();
}

QString LimitedFileOutput::filePath() const
{
    return m_directory + QLatin1Char('/') + fileName();
}

void LimitedFileOutput::output(const OutputEvent &event)
{
    QString text = event.joined();
    if (text.size() > m_maxLineLength) {
        text.truncate(m_maxLineLength);
    }
    {
        const std::lock_guard lock(m_queueMutex);
        m_queue.push_back(std::move(text));
        ++m_queued;
    }
    m_queueChanged.notify_all();
}

void LimitedFileOutput::flush()
{
    if (std::this_thread::get_id() == m_writer.get_id()) {
        return; // the writer itself: it would wait for itself
    }
    std::unique_lock lock(m_queueMutex);
    const std::uint64_t target = m_queued;
    m_queueChanged.wait(lock, [&] { return m_written >= target; });
}

std::optional<QStringList> LimitedFileOutput::readLines()
{
    // Must come before the file lock: the writer needs that lock to finish its lines, so waiting
    // while holding it could never end.
    flush();
    const std::lock_guard lock(m_fileMutex);
    if (!m_source) {
        return std::nullopt;
    }
    return m_source->readLines();
}

int LimitedFileOutput::rowsCount()
{
    flush();
    const std::lock_guard lock(m_fileMutex);
    return m_source ? m_source->rowsCount() : 0;
}

void LimitedFileOutput::run()
{
    std::unique_lock lock(m_queueMutex);
    for (;;) {
        m_queueChanged.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty()) {
            return; // stopping, and every line is written
        }
        std::deque<QString> lines;
        lines.swap(m_queue);
        lock.unlock();
        {
            const std::lock_guard file(m_fileMutex);
            for (const QString &line : lines) {
                write(line);
            }
        }
        lock.lock();
        // Counts dropped lines too, so flush() returns even when the file cannot be opened.
        m_written += lines.size();
        m_queueChanged.notify_all();
    }
}

bool LimitedFileOutput::ensureOpen()
{
    // One try only: after a failure each later line is dropped.
    if (m_openTried) {
        return m_source != nullptr;
    }
    m_openTried = true;
    QString error;
    if (m_directory.isEmpty() || !QDir().mkpath(m_directory)) {
        error = QStringLiteral("documents directory unavailable [%1]").arg(m_directory);
    } else {
        auto source = std::make_unique<FileSource>(filePath());
        // Rows left by earlier runs count towards the limit.
        source->updateRowsCount();
        if (source->open(&error)) {
            m_source = std::move(source);
            return true;
        }
    }
    std::printf("Error while wait for file %s \n", qPrintable(error));
    std::fflush(stdout);
    return false;
}

void LimitedFileOutput::write(const QString &line)
{
    if (!ensureOpen()) {
        return;
    }
    m_source->addLine(line);
    trim();
}

void LimitedFileOutput::trim()
{
    if (m_source->rowsCount() <= m_maxRows) {
        return;
    }
    QStringList lines = m_source->readLines();
    // With the defaults, row 501 cuts the file to its newest 400 rows, so the next rewrite comes
    // 101 rows later.
    const int keep = int(m_maxRows * (1.0 - m_trimFraction));
    if (lines.size() > keep) {
        lines = lines.mid(lines.size() - keep);
    }
    m_source->setLines(lines);
}
