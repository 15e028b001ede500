#pragma once
// The session's session-info text as the import steps read it through the scripting channel, and what
// they take from its header.
#include "NorviProToolsKit/SessionText/ProToolsSessionText.h"

#include <asio/awaitable.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace kadro {

class ProToolsSessionControlling;

class SessionReport {
public:
    using SessionText = norvi::protools::ProToolsSessionText;

    // The text now; none when it cannot be read, which is logged as `failing` followed by the reason.
    // A stop passes through.
    static asio::awaitable<std::optional<SessionText>> read(ProToolsSessionControlling& session,
                                                            std::string failing);
    // The text's sample rate ("48000" or "48000.000000"); `otherwise` when unreadable.
    static std::int64_t sampleRateOf(const SessionText& text, std::int64_t otherwise);
};

} // namespace kadro
