#pragma once

#include <QColor>

// Start-up state of the support library.
class AppSupport {
public:
    // Colours of the message bar.
    static QColor color_flushbar_error;
    static QColor color_flushbar_message;
};
