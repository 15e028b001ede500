#pragma once
#include "NorviQuillonKit/QuillonWire/PanelCapabilities.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace quillon {

// The server's offer and limits. Each limit is at least 1: a smaller one is a programming error
// that stops the process.
struct PanelDaemonConfiguration {
    static constexpr std::chrono::milliseconds idlePollInterval{5}; // pause between two ticks

    PanelDaemonConfiguration(PanelCapabilities capabilities, std::int64_t maximumInFlightRequests,
                             std::int64_t maximumQueuedBytes, std::string daemonBuild,
                             std::int64_t maximumConnections);

    PanelCapabilities capabilities;
    std::int64_t maximumInFlightRequests;
    std::int64_t maximumQueuedBytes; // per connection
    std::string daemonBuild;
    std::int64_t maximumConnections;
};

} // namespace quillon
