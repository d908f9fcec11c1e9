/*
 * Gives the message bar's two shared colours their values, red and green.
 */
#include "support/app/app_support.h"


QColor AppSupport::color_flushbar_error = QColor(0xE7, 0x4C, 0x3C);
QColor AppSupport::color_flushbar_message = QColor(0x8F, 0xC0, 0x56);
