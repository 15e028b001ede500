#pragma once
#include "StandIns/ProTools/Session/ImportScenario.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <tuple>

namespace standin {

// A scripting-service version: year, minor, revision.
struct ServiceVersion {
    std::int32_t year = 0;
    std::int32_t minor = 0;
    std::int32_t revision = 0;
    auto operator<=>(const ServiceVersion&) const = default;
};

// A request-header version as requests declare it (0 for a number left off the wire).
struct HeaderVersion {
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t revision = 0;
    auto operator<=>(const HeaderVersion&) const = default;
};

// Which host the stand-in plays.
struct HostProfile {
    // The service version; none plays a host too old to report one (GetPTSLVersion is refused).
    std::optional<ServiceVersion> serviceVersion = ServiceVersion{2025, 10, 0};
    // Newer hosts also state their version in every reply header.
    bool versionInReplyHeader = true;
    // Header versions refused with a version-mismatch error, as a host refuses formats it does not read.
    std::set<HeaderVersion> refusedHeaderVersions;
    // The most entries one page of a listing holds, whatever the request asks for; none: no cap.
    std::optional<std::size_t> maxPageSize;
    // What HostReadyCheck answers.
    bool hostReady = true;
    // How a session-data import goes.
    ImportScenario importScenario = ImportScenario::succeed;
    ImportWidthMismatch importWidthMismatch = ImportWidthMismatch::suffixedTrack;
};

} // namespace standin
