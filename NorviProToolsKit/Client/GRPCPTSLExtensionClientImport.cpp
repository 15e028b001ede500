// The streamed session-data import: status reports read until a terminal one, a silence limit, and
// the unary call when the host offers no stream.
#include "NorviProToolsKit/Client/GRPCPTSLExtensionClient.h"

#include "NorviProToolsKit/Client/PTSLReplyCheck.h"
#include "NorviProToolsKit/Client/PTSLWire.h"

#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/WithTimeout.h"
#include "KadroShared/Core/Utils/Log.h"

namespace norvi::protools {

namespace {

constexpr std::int32_t importWireNumber = 2;
constexpr const char* importName = "Import";

nlohmann::json importBody(const PTSLSessionImport& r) {
    const nlohmann::json trackData{{"track_data_preset_path", ""},
                                   {"clip_gain", r.importsClipGain},
                                   {"clips_and_media", r.importsClipsAndMedia},
                                   {"volume_automation", r.importsVolumeAutomation}};
    const nlohmann::json sessionData{{"audio_options", kadro::enumText(r.audioOption)},
                                     {"audio_handle_size", r.handleMilliseconds},
                                     {"video_options", kadro::enumText(r.videoOption)},
                                     {"match_options", kadro::enumText(r.matchOption)},
                                     {"playlist_options", kadro::enumText(r.playlistOption)},
                                     {"track_data_to_import", trackData},
                                     {"timecode_mapping_units", kadro::enumText(r.timecodeMapping)},
                                     {"timecode_mapping_start_time", r.mappedStartTimecode},
                                     {"adjust_session_start_time_to_match_source", r.adjustsSessionStart}};
    return {{"session_path", r.sessionPath}, {"import_type", "Session"}, {"session_data", sessionData}};
}

PTSLImportStatus statusOf(const ptsl::Response& report) {
    if (!report.has_header()) return {};
    return {static_cast<std::int32_t>(report.header().status()), report.header().progress()};
}

std::string failureText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown failure";
    }
}

// The next report, none at the end of the stream; a read ended by cancellation (the silence limit) is
// no end and fails instead.
asio::awaitable<std::optional<ptsl::Response>> nextReport(kadro::AsyncQueue<ptsl::Response>& reports) {
    auto reading = reports.next();
    auto report = co_await std::move(reading);
    if (!report && kadro::isCancelled(co_await asio::this_coro::cancellation_state))
        throw std::system_error(asio::error::operation_aborted, "report read cancelled");
    co_return report;
}

} // namespace

asio::awaitable<std::optional<ptsl::Response>>
GRPCPTSLExtensionClient::readImportStream(const ptsl::Request& envelope, const StatusHandler& onStatus) {
    auto reports = wire_->stream(envelope);
    std::optional<ptsl::Response> last;
    std::exception_ptr streamFailure;
    for (;;) {
        std::optional<std::optional<ptsl::Response>> next;
        try {
            // Silence for the whole limit, from the start or from the previous report, ends the import;
            // the read is then cancelled, and with it the call.
            auto read = kadro::withTimeout(*clock_, importSilenceLimit, nextReport(reports));
            next = co_await std::move(read);
        } catch (const std::exception&) {
            streamFailure = std::current_exception();
        }
        // A cancelled caller ends the import here: nothing falls back.
        if (streamFailure && kadro::isCancelled(co_await asio::this_coro::cancellation_state))
            std::rethrow_exception(streamFailure);
        if (streamFailure) break;
        if (!next) throw PTSLExtensionError::timedOut(importName);
        if (!*next) break; // the stream ended
        const auto status = statusOf(**next);
        if (onStatus) onStatus(status);
        kadro::Log::ptsl().info("[PTSL+] Import " + status.description());
        last = std::move(**next);
        if (status.isTerminal()) co_return last; // dropping the stream cancels the call
    }
    if (streamFailure && !last) {
        kadro::Log::ptsl().info("[PTSL+] Import streaming unavailable (" + failureText(streamFailure) +
                                "), falling back to the plain call");
        co_return std::nullopt;
    }
    if (!last) co_return std::nullopt; // ended without any report
    // The host has taken the import: it is never sent again, and only a terminal report is success.
    PTSLReplyCheck::checkFailure(*last, importName, true);
    const auto detail = streamFailure ? "the status stream failed after " + statusOf(*last).description() +
                                            ": " + failureText(streamFailure)
                                      : "the status stream ended at " + statusOf(*last).description() +
                                            " without a final report";
    kadro::Log::ptsl().error(std::string("[PTSL+] Import failed: ") + detail);
    throw PTSLExtensionError::commandFailed(importName, detail);
}

asio::awaitable<void> GRPCPTSLExtensionClient::importSessionData(PTSLSessionImport request,
                                                                 StatusHandler onStatus) {
    const auto envelope = makeRequest(importWireNumber, importBody(request), true);
    auto reading = readImportStream(envelope, onStatus);
    auto report = co_await std::move(reading);
    if (!report) {
        auto call = sendRaw(envelope, importName, importSilenceLimit);
        report = co_await std::move(call);
    }
    PTSLReplyCheck::checkFailure(*report, importName, true);
    kadro::Log::ptsl().info("[PTSL+] Imported \"" + request.sessionPath + "\"");
}

} // namespace norvi::protools
