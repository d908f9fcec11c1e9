#pragma once

#include "support/logger/log_output.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <vector>

// The support library's registrations.
namespace support_di {

using LogOutputs = std::vector<std::shared_ptr<LogOutput>>;

struct FileOutputLimits {
    int maxLineLength = 5000;
    int maxRows = 500;
    double trimFraction = 0.2;
};

// Registers the support library's tools in their fixed order, then the logger with file output
// off and `additional` appended to its outputs.
QCoro::Task<> setupSupportDI(LogOutputs additional = {});

// (Re)builds and registers the Logger with the console ring, the file output when `writeToFile`,
// and `additionalListLogOutput`.
QCoro::Task<> registerLogger(bool writeToFile, FileOutputLimits limits = {},
                             LogOutputs additionalListLogOutput = {});

// Switches file logging. Rebuilds the logger only when the state changes, keeping the
// additional outputs, and replays the ring's lines through the new logger.
QCoro::Task<> updateLogger(bool writeToFile);

// The additional outputs of the registered logger.
LogOutputs additionalOutputs();

} // namespace support_di
