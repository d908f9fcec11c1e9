#pragma once

#include <QHash>
#include <QString>

// The settings file: one "key = value" a line. A value is taken as written, blanks around it
// trimmed: ";", "#" and backslashes in it are part of it (a password may hold them). A value in
// double quotes is the text between them, where \" stands for a quote and \\ for a backslash;
// that is how a value with blanks at its ends is written. A line starting with "#" or ";" is a
// comment; "[General]" and other section lines are ignored, keys under them count as well.
class SettingsFile {
public:
    struct Result {
        QHash<QString, QString> values;
        QString error; // empty when the file was read
    };

    static Result read(const QString &path);
    static QHash<QString, QString> parse(const QByteArray &content);
    // A value as written by parse: the line's text after "=", trimmed.
    static QString valueOf(const QString &written);
};
