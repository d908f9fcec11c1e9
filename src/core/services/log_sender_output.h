#pragma once

#include "support/logger/log_output.h"

#include <memory>

class ServiceLogSender;

// The logger output that feeds remote log shipping: hands every event to the log sender's queue.
class LogSenderOutput : public LogOutput {
public:
    explicit LogSenderOutput(std::shared_ptr<ServiceLogSender> sender);

    void output(const OutputEvent &event) override;

private:
    std::shared_ptr<ServiceLogSender> m_sender;
};
