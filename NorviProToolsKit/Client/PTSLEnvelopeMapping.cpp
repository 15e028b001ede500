/*
 * Translates between the library's envelope values and the protobuf messages, in both directions
 * and without keeping state. Outgoing, makeRequest builds on the two makeHeader overloads;
 * incoming, makeResponse copies out the body, error text, status and host version. A failed status
 * is recorded and logged here, not thrown, so judging it is left to the caller.
 */
#include "NorviProToolsKit/Client/PTSLEnvelopeMapping.h"

#include "NorviProToolsKit/Envelope/PTSLLog.h"
#include "NorviProToolsKit/Errors/PTSLError.h"

#include <fmt/format.h>

#include <limits>

namespace norvi::protools {

namespace {

// The library holds version numbers as 64-bit values and the header as 32-bit ones. A value
// outside the range throws, because a plain cast would send a different version: 4294967298 would
// become 2.
std::int32_t wireInt(std::int64_t value) {
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw PTSLError::commandFailed("PTSL header version number " + std::to_string(value) +
                                       " does not fit the request header");
    return static_cast<std::int32_t>(value);
}

} // namespace

ptsl::RequestHeader PTSLEnvelopeMapping::makeHeader(std::int32_t commandNumber, const PTSLHeaderVersion& version,
                                                    const std::string& sessionId) {
    ptsl::RequestHeader header;
    header.set_command(static_cast<ptsl::CommandId>(commandNumber));
    header.set_version(wireInt(version.major));
    // An absent minor or revision goes out as 0, so major 2025 alone is sent as 2025.0.0.
    header.set_version_minor(wireInt(version.minor.value_or(0)));
    header.set_version_revision(wireInt(version.revision.value_or(0)));
    header.set_session_id(sessionId);
    return header;
}

ptsl::RequestHeader PTSLEnvelopeMapping::makeHeader(const PTSLRequest& request) {
    auto header = makeHeader(commandWireNumber(request.command), request.headerVersion, request.sessionId);
    // The wire carries the task id as text, so the number is written in decimal.
    header.set_task_id(std::to_string(request.taskId));
    return header;
}

ptsl::Request PTSLEnvelopeMapping::makeRequest(const PTSLRequest& request) {
    ptsl::Request out;
    *out.mutable_header() = makeHeader(request);
    out.set_request_body_json(request.bodyJSON);
    return out;
}

std::optional<PTSLVersion> PTSLEnvelopeMapping::statedVersion(const ptsl::Response& response) {
    // An unset protobuf integer reads as 0, so a version below 1 means the host stated none.
    if (!response.has_header() || response.header().version() < 1) return std::nullopt;
    const auto& header = response.header();
    return PTSLVersion{header.version(), header.version_minor(), header.version_revision()};
}

PTSLResponse PTSLEnvelopeMapping::makeResponse(const ptsl::Response& response, PTSLCommand command) {
    PTSLResponse out;
    out.bodyJSON = response.response_body_json();
    // Protobuf gives an empty string for an unset text; leaving errorJSON unset then means that,
    // when present, it holds text.
    if (!response.response_error_json().empty()) out.errorJSON = response.response_error_json();
    if (response.has_header()) {
        const auto& header = response.header();
        // The raw number is kept beside the mapped status, so a number without a mapping still
        // shows in the log, for example as "unknown(42)".
        out.statusNumber = static_cast<std::int32_t>(header.status());
        out.status = taskStatusOfWireNumber(*out.statusNumber);
    }
    out.hostVersion = statedVersion(response);
    const std::string status = out.status         ? std::string(kadro::enumText(*out.status))
                               : out.statusNumber ? "unknown(" + std::to_string(*out.statusNumber) + ")"
                                                  : "none (no header)";
    // Logs the body's size, not its text; only an error payload is written out in full.
    PTSLLog::debug(fmt::format("PTSL {} → status={} progress={} host={} body={}B", commandName(command),
                               status, response.has_header() ? response.header().progress() : 0,
                               out.hostVersion ? out.hostVersion->description() : "unreported",
                               out.bodyJSON.size()));
    if (out.errorJSON)
        PTSLLog::info(fmt::format("PTSL {} error payload: {}", commandName(command), *out.errorJSON));
    return out;
}

} // namespace norvi::protools
