#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// The log file and the number of rows it holds.
class FileSource {
public:
    explicit FileSource(QString path);

    QStringList readLines() const;
    bool isExist() const;
    // Appends the text and a line break, flushing; counts one row.
    void addLine(const QString &text);
    // Replaces the file's content with these lines; the row count becomes their number.
    void setLines(const QStringList &lines);
    // Sets the row count to the number of lines in the file.
    void updateRowsCount();

    int rowsCount() const { return m_rows; }
    const QString &path() const { return m_path; }
    bool isOpen() const { return m_file.isOpen(); }
    bool open(QString *error);

private:
    QString m_path;
    QFile m_file;
    int m_rows = 0;
};
