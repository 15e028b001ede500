/*
 * Finds the running Pro Tools by asking the workspace first for the front application, then for
 * the instances of each accepted bundle identifier in order of preference. isRunning is the same
 * search reduced to yes or no.
 */
#include "NorviProToolsKit/LiveSession/ProToolsAppIdentity.h"

#include <algorithm>

namespace norvi::protools {

bool ProToolsAppIdentity::isCandidate(std::string_view bundleIdentifier) {
    return std::find(bundleIdentifierCandidates.begin(), bundleIdentifierCandidates.end(), bundleIdentifier) !=
           bundleIdentifierCandidates.end();
}

asio::awaitable<std::optional<kadro::RunningApplication>>
ProToolsAppIdentity::runningApplication(kadro::WorkspaceBackend& workspace) {
    auto asking = workspace.frontmostApplication();
    auto front = co_await std::move(asking);
    // The front application wins over the preference order, so a developer build in front is
    // chosen even while a release build runs behind it.
    if (front && isCandidate(front->bundleIdentifier)) co_return front;
    for (const auto candidate : bundleIdentifierCandidates) {
        auto listing = workspace.runningApplications(std::string(candidate));
        const auto running = co_await std::move(listing);
        if (!running.empty()) co_return running.front();
    }
    co_return std::nullopt;
}

asio::awaitable<bool> ProToolsAppIdentity::isRunning(kadro::WorkspaceBackend& workspace) {
    auto looking = runningApplication(workspace);
    // An asio awaitable can be awaited only as an rvalue, hence the move.
    const auto running = co_await std::move(looking);
    co_return running.has_value();
}

} // namespace norvi::protools
