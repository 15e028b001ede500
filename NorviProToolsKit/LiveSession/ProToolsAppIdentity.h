#pragma once
// Which application is Pro Tools, and its running instance.
#include "KadroShared/Core/Protocols/WorkspaceBackend.h"

#include <asio/awaitable.hpp>

#include <array>
#include <optional>
#include <string_view>

namespace norvi::protools {

struct ProToolsAppIdentity {
    ProToolsAppIdentity() = delete;

    // In order of preference; matched exactly.
    static constexpr std::array<std::string_view, 2> bundleIdentifierCandidates = {"com.avid.ProTools",
                                                                                   "com.avid.ProToolsDeveloper"};

    static bool isCandidate(std::string_view bundleIdentifier);
    // The front application when it is a candidate, else the first running instance of the first
    // candidate that runs.
    static asio::awaitable<std::optional<kadro::RunningApplication>>
    runningApplication(kadro::WorkspaceBackend& workspace);
    // Whether a release or developer build runs.
    static asio::awaitable<bool> isRunning(kadro::WorkspaceBackend& workspace);
};

} // namespace norvi::protools
