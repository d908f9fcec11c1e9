#pragma once

#include "support/logger/log_line.h"

#include <QList>
#include <QStringList>

// The lines a decision wants logged, each as its level's letter, a blank and the text:
// "I Применяем ...", "E Игнор ...".
inline QStringList renderedLog(const QList<LogLine> &lines)
{
    static const char letters[] = {'T', 'D', 'I', 'W', 'E', 'F'};
    QStringList out;
    for (const LogLine &line : lines) {
        out.append(QString(QLatin1Char(letters[int(line.level)])) + QLatin1Char(' ') + line.text);
    }
    return out;
}
