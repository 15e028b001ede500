#pragma once
// Where the log channels send every message besides the system log: the log file, once attached
// (Log::attach). Implementations are thread-safe.
#include "KadroShared/Core/Utils/LogChannel.h"

#include <chrono>
#include <string_view>

namespace kadro {

class LogSink {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    virtual ~LogSink() = default;

    virtual void write(LogChannel::Level level, std::string_view category, std::string_view message,
                       TimePoint date) = 0;
};

} // namespace kadro
