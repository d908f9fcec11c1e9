#include "support/logger/limited_file_output.h"

#include <QDir>

#include <cstdio>

LimitedFileOutput::LimitedFileOutput(QString directory, int maxLineLength, int maxRows, double trimFraction)
    : m_directory(std::move(directory)), m_maxLineLength(maxLineLength), m_maxRows(maxRows),
      m_trimFraction(trimFraction)
{
}

QString LimitedFileOutput::filePath() const
{
    return m_directory + QLatin1Char('/') + fileName();
}

bool LimitedFileOutput::ensureOpen()
{
    if (m_openTried) {
        return m_source != nullptr;
    }
    m_openTried = true;
    QString error;
    if (m_directory.isEmpty() || !QDir().mkpath(m_directory)) {
        error = QStringLiteral("documents directory unavailable [%1]").arg(m_directory);
    } else {
        auto source = std::make_unique<FileSource>(filePath());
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

void LimitedFileOutput::output(const OutputEvent &event)
{
    if (!ensureOpen()) {
        return;
    }
    QString text = event.joined();
    if (text.size() > m_maxLineLength) {
        text.truncate(m_maxLineLength);
    }
    m_source->addLine(text);
    trim();
}

void LimitedFileOutput::trim()
{
    if (m_source->rowsCount() <= m_maxRows) {
        return;
    }
    QStringList lines = m_source->readLines();
    const int keep = int(m_maxRows * (1.0 - m_trimFraction));
    if (lines.size() > keep) {
        lines = lines.mid(lines.size() - keep);
    }
    m_source->setLines(lines);
}
