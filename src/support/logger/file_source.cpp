#include "support/logger/file_source.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cstdio>

FileSource::FileSource(QString path) : m_path(std::move(path)), m_file(m_path) {}

bool FileSource::open(QString *error)
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (error) {
            *error = m_file.errorString();
        }
        return false;
    }
    return true;
}

bool FileSource::isExist() const
{
    return QFileInfo::exists(m_path);
}

QStringList FileSource::readLines() const
{
    if (!isExist()) {
        return {};
    }
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::printf("Error while reading file: %s\n", qPrintable(file.errorString()));
        return {};
    }
    // Invalid UTF-8 reads as replacement characters.
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(breaks);
    // A final line break does not start another row.
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

void FileSource::addLine(const QString &text)
{
    ++m_rows;
    if (!m_file.isOpen()) {
        return;
    }
    m_file.write(text.toUtf8());
    m_file.write("\n", 1);
    m_file.flush();
}

void FileSource::setLines(const QStringList &lines)
{
    const bool wasOpen = m_file.isOpen();
    m_file.close();
    // Written beside the file and renamed over it: a crash in the middle leaves the old file.
    QSaveFile out(m_path);
    bool written = out.open(QIODevice::WriteOnly);
    for (const QString &line : lines) {
        if (!written) {
            break;
        }
        written = out.write(line.toUtf8()) >= 0 && out.write("\n", 1) == 1;
    }
    // A failed flush is not a failed commit to QSaveFile: it is checked here.
    written = written && out.flush() && out.error() == QFileDevice::NoError;
    if (written && out.commit()) {
        m_rows = int(lines.size());
    } else {
        out.cancelWriting();
    }
    if (wasOpen) {
        m_file.open(QIODevice::WriteOnly | QIODevice::Append);
    }
}

void FileSource::updateRowsCount()
{
    m_rows = int(readLines().size());
}
