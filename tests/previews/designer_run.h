#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct Run {
    int status = -1;
    QString output;
    QString errors;
};

// The program as a designer runs it, offscreen, with `arguments`, `home` as its home folder
// (no settings file of the machine is read); it may take up to four minutes.
Run runProgram(const QStringList &arguments, const QString &home);

// The file's bytes; empty when it does not read.
QByteArray readBytes(const QString &path);
