/*
 * Combines a text and colour with the alignment and duration fixed at construction and hands the
 * result to a presenter. The error and message variants differ only in colour.
 */
#include "support/tools/tools_flushbar.h"

#include "support/app/app_support.h"
#include "support/logger/logger_extension.h"
#include "support/ui/flushbar_presenter.h"

ToolsFlushbar::ToolsFlushbar(PresenterSource presenter, Qt::Alignment textAlignment, std::chrono::milliseconds duration)
    : m_presenter(std::move(presenter)), m_textAlignment(textAlignment), m_duration(duration)
{
}

void ToolsFlushbar::showError(const QString &text)
{
    show(text, AppSupport::color_flushbar_error);
}

void ToolsFlushbar::showMessage(const QString &text)
{
    show(text, AppSupport::color_flushbar_message);
}

void ToolsFlushbar::show(const QString &text, const QColor &color)
{
    // The source must be set and return a presenter, as both are used directly.
    m_presenter()->present(FlushbarMessage{text, color, m_textAlignment, m_duration});
}
