#pragma once
// How the rest of the system asks for an AAF to be read. Implementations hold no state between calls,
// only read the file, and fail with AAFSessionReadingError for an unreadable AAF or an undecodable export.
#include "KadroApp/AAF/AAFSessionReadingError.h"
#include "Morvane/Models/AAFCheckResult.h"
#include "Morvane/Models/AAFSessionPayload.h"

#include <asio/awaitable.hpp>

#include <filesystem>

namespace kadro {

class AAFSessionReading {
public:
    virtual ~AAFSessionReading() = default;

    // The session information, metadata, markers and tracks with their clips; extracts no media.
    virtual asio::awaitable<morvane::AAFSessionPayload> session(std::filesystem::path of) = 0;
    // As session(of), and also extracts and trims the audio; clips then name their extracted files.
    virtual asio::awaitable<morvane::AAFSessionPayload> extractSession(std::filesystem::path of) = 0;
    // Runs the AAF file check.
    virtual asio::awaitable<morvane::AAFCheckResult> check(std::filesystem::path file) = 0;
};

} // namespace kadro
