#pragma once
#include "StandIns/ProTools/Session/ImportScenario.h"
#include "StandIns/ProTools/Wire/WireDialect.h"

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
    // How bodies are printed, and how a key the generation lacks is met.
    wire::PrintStyle printStyle = wire::PrintStyle::allFields;
    wire::UnknownKeys unknownKeys = wire::UnknownKeys::refuse;

    // The schema generation of the service version: 2024.10 before 2025.6 (and without a version),
    // 2025.6 before 2025.10, else 2025.10.
    wire::Generation generation() const {
        if (!serviceVersion || *serviceVersion < ServiceVersion{2025, 6, 0}) return wire::Generation::v2024_10;
        if (*serviceVersion < ServiceVersion{2025, 10, 0}) return wire::Generation::v2025_6;
        return wire::Generation::v2025_10;
    }
    wire::WireDialect dialect() const { return {generation(), unknownKeys, printStyle}; }
};

} // namespace standin
