#pragma once

#include "support/reporting/error_reporter.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>

#include <optional>

// What the fatal-signal handler wrote about a crash:
//
//   guest-screen crash report
//   signal: 11 SIGSEGV
//   time: 1741944413
//   release: guest-screen@1.2.3
//   binary: <path of the executable>
//   stamp: <size and modification time of the executable>
//   frames:
//   <one line per frame, innermost first, as backtrace_symbols_fd writes them>
struct CrashReport {
    int signalNumber = 0;
    QString signalName;
    // Seconds precision, UTC.
    QDateTime time;
    QString release;
    QString binary;
    QString binaryStamp;
    QStringList frames;

    static inline const QByteArray kFirstLine = QByteArrayLiteral("guest-screen crash report");

    // Nothing when the text is not such a report (an empty file, a cut first line, no signal);
    // `problem` then says why. Frames after a cut are dropped.
    static std::optional<CrashReport> parse(const QByteArray &text, QString *problem = nullptr);

    // The frames, innermost first. Frames of this very executable are resolved to function, file
    // and line when the report was written by the same build ("stamp"); others keep the names
    // the handler could see.
    QList<StackFrame> stackFrames() const;

    // "<size>-<modification time in ms>" of the running executable's file.
    static QString currentBinaryStamp();
    // The running executable's name as the dynamic loader reports it in frame lines.
    static QString currentBinaryName();

    // One frame line: "module(symbol+0xoff) [0xaddr]", "module(+0xoff) [0xaddr]" or
    // "module [0xaddr]". `offset` is the offset within the module when the line gives one
    // without a symbol.
    struct FrameLine {
        QString module;
        QString symbol;
        quint64 symbolOffset = 0;
        bool moduleRelative = false;
        quint64 address = 0;
    };
    static std::optional<FrameLine> parseFrameLine(const QString &line);
};
