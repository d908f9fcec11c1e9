#pragma once

// Routes errors that nobody caught into the log: Qt's own warnings and critical messages
// (QML errors among them), and exceptions that would end the program.
namespace ErrorHooks {
void install();
} // namespace ErrorHooks
