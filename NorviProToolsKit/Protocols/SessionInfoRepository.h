#pragma once
#include "NorviProToolsKit/Models/PTSLSessionTemplate.h"
#include "NorviProToolsKit/Models/SessionInfo.h"
#include "NorviProToolsKit/SessionText/SessionTrackImport.h"

#include <asio/awaitable.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace norvi::protools {

// What the rest of the system asks about the session open in Pro Tools.
class SessionInfoRepository {
public:
    virtual ~SessionInfoRepository() = default;

    // The open session; none when no session is open or Pro Tools cannot be reached. Never throws.
    virtual asio::awaitable<std::optional<SessionInfo>> currentSessionInfo() = 0;
    // Never throws.
    virtual asio::awaitable<bool> hasOpenSession() {
        auto info = co_await currentSessionInfo();
        co_return info.has_value();
    }
    virtual asio::awaitable<void> openSession(std::filesystem::path at) = 0;
    virtual asio::awaitable<void> createSession(std::string named, std::filesystem::path in,
                                                std::int64_t sampleRate, std::int64_t bitDepth,
                                                std::optional<PTSLSessionTemplate> fromTemplate) = 0;
    // The session's audio files; never throws.
    virtual asio::awaitable<std::vector<std::filesystem::path>> sessionAudioFiles() = 0;
    // The clip arrangement; empty when Pro Tools cannot be reached.
    virtual asio::awaitable<std::vector<SessionTrackImport>> sessionArrangement() = 0;
};

} // namespace norvi::protools
