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
    // Incomplete frames held across all connections, by default room for two of the largest; frames
    // up to `unclaimedFrameLength` need no share of it (each connection holds at most one such).
    static constexpr std::int64_t defaultBufferedBytes = 64 * 1024 * 1024 + 32;
    static constexpr std::size_t unclaimedFrameLength = 64 * 1024;
    // A connection in the middle of a frame that has sent nothing for this long, with nothing left to
    // read, is stalled: it gives way to a panel that needs its connection slot or its share of the budget.
    static constexpr std::chrono::seconds frameStallAllowance{2};

    PanelDaemonConfiguration(PanelCapabilities capabilities, std::int64_t maximumInFlightRequests,
                             std::int64_t maximumQueuedBytes, std::string daemonBuild,
                             std::int64_t maximumConnections);

    PanelCapabilities capabilities;
    std::int64_t maximumInFlightRequests;
    std::int64_t maximumQueuedBytes; // per connection
    std::string daemonBuild;
    std::int64_t maximumConnections;
    std::int64_t maximumBufferedBytes = defaultBufferedBytes; // across connections
};

} // namespace quillon
