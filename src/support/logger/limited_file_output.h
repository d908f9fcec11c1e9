#pragma once

#include "support/logger/file_source.h"
#include "support/logger/log_output.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// Keeps the log in "app_logs.txt" in the documents directory: each line cut to `maxLineLength`
// characters, the file trimmed to maxRows × (1 − trimFraction) rows once it holds more than
// `maxRows`. A file that cannot be opened leaves the output inactive.
//
// The file is written on a thread of its own, in the order the lines came: a line costs the
// thread that logs it only its place in the queue, and a trim (which reads and rewrites the
// whole file) never holds the application's thread up. Whatever reads the file back waits for
// the lines queued before it; the destructor writes every queued line before it returns.
class LimitedFileOutput : public LogOutput {
public:
    explicit LimitedFileOutput(QString directory, int maxLineLength = 5000, int maxRows = 500,
                               double trimFraction = 0.2);
    ~LimitedFileOutput() override;
    LimitedFileOutput(const LimitedFileOutput &) = delete;
    LimitedFileOutput &operator=(const LimitedFileOutput &) = delete;

    void output(const OutputEvent &event) override;

    // Waits until every line queued so far is in the file (or dropped, when it cannot be opened).
    void flush();
    // The file's lines once the queued ones are written; nothing while the file cannot be opened.
    std::optional<QStringList> readLines();
    // The rows the file holds once the queued lines are written.
    int rowsCount();

    static QString fileName() { return QStringLiteral("app_logs.txt"); }
    QString filePath() const;

private:
    void run();
    bool ensureOpen();
    void write(const QString &line);
    void trim();

    const QString m_directory;
    const int m_maxLineLength;
    const int m_maxRows;
    const double m_trimFraction;

    // The queue, shared with the writer.
    std::mutex m_queueMutex;
    std::condition_variable m_queueChanged;
    std::deque<QString> m_queue;
    std::uint64_t m_queued = 0;
    std::uint64_t m_written = 0;
    bool m_stopping = false;

    // The file, touched by the writer and, after a flush, by readers: one at a time.
    std::mutex m_fileMutex;
    bool m_openTried = false;
    std::unique_ptr<FileSource> m_source;

    std::thread m_writer;
};
