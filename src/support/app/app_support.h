#pragma once

#include <QColor>
#include <QCoro/QCoroTask>

// Start-up state of the support library.
class AppSupport {
public:
    // Colours of the message bar.
    static QColor color_flushbar_error;
    static QColor color_flushbar_message;

    // Opens the key-value store.
    static QCoro::Task<> init();
};
