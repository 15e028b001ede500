#pragma once
// The raw scripting client: the commands the typed client does not send, with bodies written and
// replies read here. Every operation may fail with PTSLExtensionError.
#include "NorviProToolsKit/Errors/PTSLExtensionError.h"
#include "NorviProToolsKit/Models/PTSLClipListEntry.h"
#include "NorviProToolsKit/Models/PTSLImportStatus.h"
#include "NorviProToolsKit/Models/PTSLSessionImport.h"

#include <asio/awaitable.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace norvi::protools {

class PTSLExtensionClient {
public:
    // Called with each status report of the import, before the report is judged.
    using StatusHandler = std::function<void(const PTSLImportStatus&)>;

    virtual ~PTSLExtensionClient() = default;

    // Registers the connection and keeps its session identifier.
    virtual asio::awaitable<void> connect() = 0;
    // Whether the host reports itself ready for scripting.
    virtual asio::awaitable<bool> isHostReady() = 0;
    // The session's time-code rate setting as the host writes it; empty when the reply has none.
    virtual asio::awaitable<std::string> sessionTimecodeRate() = 0;
    // The session-info text with sample-based times.
    virtual asio::awaitable<std::string> sessionReport() = 0;
    // Every clip of the session's clip list, in the host's order.
    virtual asio::awaitable<std::vector<PTSLClipListEntry>> clipList() = 0;
    virtual asio::awaitable<void> setTimelineSelection(std::int64_t inSample, std::int64_t outSample) = 0;
    // Places the clip with this identifier on the named track at a sample position.
    virtual asio::awaitable<void> spotClip(std::string id, std::string onTrack, std::int64_t atSample,
                                           std::optional<std::int64_t> colorIndex) = 0;
    // A marker memory location on the main ruler.
    virtual asio::awaitable<void> createMarker(std::string named, std::string atTimecode, std::string comment,
                                               std::int64_t colorIndex) = 0;
    // The streamed session-data import; succeeds only on a terminal report that is no failure and
    // carries no error text.
    virtual asio::awaitable<void> importSessionData(PTSLSessionImport request, StatusHandler onStatus) = 0;
};

} // namespace norvi::protools
