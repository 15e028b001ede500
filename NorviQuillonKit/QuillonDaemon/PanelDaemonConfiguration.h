#pragma once
#include "NorviQuillonKit/QuillonWire/PanelCapabilities.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace quillon {

// The server's offer and limits. Each limit is at least 1: a smaller one is a programming error
// that stops the process.
struct PanelDaemonConfiguration {
    // A connection must complete its HELLO this long after it was accepted, and a frame whose first
    // bytes have arrived must arrive whole within `frameDeadline`; a quiet connection between frames
    // has no limit (an open panel waits that way).
    static constexpr std::chrono::seconds helloDeadline{10};
    static constexpr std::chrono::seconds frameDeadline{30};
    // A refused peer's connection stays open this long after its refusal, or until the peer closes
    // it, so that the peer reads the refusal instead of failing to write what it was sending.
    static constexpr std::chrono::seconds refusalLinger{2};
    // The largest HELLO body read; a larger one is refused before it is decoded.
    static constexpr std::size_t maximumHelloLength = 64 * 1024;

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
