#pragma once

#include "support/logger/log_event.h"

#include <QString>
#include <QtGlobal>

// Routes errors that nobody caught into the log: Qt's own warnings and critical messages
// (QML errors among them), and exceptions that would end the program. The broker client's
// lines (category "AMQP") go through the logger too, at their level, as "[AMQP]" and the text.
namespace ErrorHooks {
void install();
LogLevel levelOf(QtMsgType type);
// `text` without the terminal's colour and cursor codes ("\x1b[32m").
QString withoutTerminalCodes(const QString &text);
} // namespace ErrorHooks
