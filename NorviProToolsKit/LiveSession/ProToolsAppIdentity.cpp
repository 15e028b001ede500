#include "NorviProToolsKit/LiveSession/ProToolsAppIdentity.h"

#include <algorithm>

namespace norvi::protools {

bool ProToolsAppIdentity::isCandidate(std::string_view bundleIdentifier) {
    return std::find(bundleIdentifierCandidates.begin(), bundleIdentifierCandidates.end(), bundleIdentifier) !=
           bundleIdentifierCandidates.end();
}

std::optional<kadro::RunningApplication> ProToolsAppIdentity::runningApplication(kadro::WorkspaceBackend& workspace) {
    if (auto front = workspace.frontmostApplication(); front && isCandidate(front->bundleIdentifier)) return front;
    for (const auto candidate : bundleIdentifierCandidates) {
        const auto running = workspace.runningApplications(candidate);
        if (!running.empty()) return running.front();
    }
    return std::nullopt;
}

} // namespace norvi::protools
