#pragma once

#include "support/logger/file_source.h"
#include "support/logger/log_output.h"

#include <memory>

// Keeps the log in "app_logs.txt" in the documents directory: each line cut to `maxLineLength`
// characters, the file trimmed to maxRows × (1 − trimFraction) rows once it holds more than
// `maxRows`. A file that cannot be opened leaves the output inactive.
class LimitedFileOutput : public LogOutput {
public:
    explicit LimitedFileOutput(QString directory, int maxLineLength = 5000, int maxRows = 500,
                               double trimFraction = 0.2);

    void output(const OutputEvent &event) override;

    static QString fileName() { return QStringLiteral("app_logs.txt"); }
    QString filePath() const;
    FileSource *source() const { return m_source.get(); }

private:
    bool ensureOpen();
    void trim();

    QString m_directory;
    int m_maxLineLength;
    int m_maxRows;
    double m_trimFraction;
    bool m_openTried = false;
    std::unique_ptr<FileSource> m_source;
};
