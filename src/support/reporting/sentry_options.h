#pragma once

#include <QString>

// How the error reporter is set up at start-up.
struct SentryOptions {
    // The project's address, a secret; empty switches reporting off.
    QString dsn;
    // Share of error events that are sent (1.0: every one).
    double sampleRate = 1.0;
    // Share of transactions that are sent (1.0: every one). The program sends no transactions.
    double tracesSampleRate = 1.0;
    // The reporter's own diagnostic output.
    bool debug = false;
    // "guest-screen@<version>".
    QString release;
    QString environment = QStringLiteral("production");
    // Where crash reports of earlier runs wait to be sent; empty: none are looked for.
    QString crashReportDirectory;
};
