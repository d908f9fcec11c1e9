/*
 * Forwards each event's origin, and nothing else from the event, to the shared sender.
 */
#include "core/services/log_sender_output.h"

#include "core/services/service_log_sender.h"

LogSenderOutput::LogSenderOutput(std::shared_ptr<ServiceLogSender> sender) : m_sender(std::move(sender)) {}

void LogSenderOutput::output(const OutputEvent &event)
{
    m_sender->addLog(event.origin);
}
