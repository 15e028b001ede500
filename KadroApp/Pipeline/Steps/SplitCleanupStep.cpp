/*
 * Looks up each excluded track in the session under the names it may have there, collects those
 * the import brought, and deletes them in one call. What cannot or must not be deleted ends in a
 * warning.
 */
#include "KadroApp/Pipeline/Steps/SplitCleanupStep.h"

#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/Pipeline/NameList.h"

#include "KadroShared/Core/Utils/Log.h"

#include <algorithm>

namespace kadro {

namespace {

bool holds(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

asio::awaitable<void> SplitCleanupStep::run(ImportRunContext& context) {
    const auto excluded = context.job.excludedTracks();
    if (excluded.empty()) co_return;
    const auto present = co_await context.session.trackNames(false);

    std::vector<std::string> doomed;
    for (const auto& track : excluded) {
        const auto name = context.proToolsName(track);
        std::optional<std::string> found;
        // The plain name is tried first and the search stops at the first hit, so with both "VO"
        // and "VO (Stereo)" present, "VO" is taken.
        for (const auto& candidate : {name, name + " (Stereo)", name + " (Mono)"})
            if (holds(present, candidate)) {
                found = candidate;
                break;
            }
        if (!found) continue;
        if (holds(context.preexistingTrackNames, *found)) {
            context.warn("\"" + *found + "\" existed before the import (name collision) — not deleted");
            continue;
        }
        // Two excluded tracks can lead to the same session track, which must be listed for
        // deletion once.
        if (!holds(doomed, *found)) doomed.push_back(*found);
    }
    if (doomed.empty()) co_return;

    Log::ptsl().info("[Split] Deleting " + std::to_string(doomed.size()) + " track(s) of other categories: " +
                     NameList::quoted(doomed));
    auto deleting = context.session.deleteTracks(doomed);
    // The call answers with the names still in the session, so an empty list means full success.
    const auto left = co_await std::move(deleting);
    if (!left.empty())
        context.warn(std::to_string(left.size()) + " track(s) of other categories could not be deleted: " +
                     NameList::joined(left));
}

} // namespace kadro
