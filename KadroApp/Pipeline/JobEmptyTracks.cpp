/*
 * Finds the tracks a job made that hold no clips and deletes them. Candidates come from the
 * project's clipless tracks and from the caller's `created` list, but the session's own clip
 * counts decide, so a track that has received clips stays.
 */
#include "KadroApp/Pipeline/JobEmptyTracks.h"

#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/Pipeline/NameList.h"
#include "KadroApp/Pipeline/SessionClipCounts.h"

#include "KadroShared/Core/Utils/Log.h"

#include <algorithm>

namespace kadro {

namespace {

bool listed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

std::vector<std::string> JobEmptyTracks::madeForEmptyTracks(const ImportRunContext& context) {
    std::vector<std::string> out;
    const auto& atStart = context.trackNamesAtStart;
    // Without the names at the start, a track of the session could not be told from one the job
    // made, so none is offered.
    if (!atStart) return out;
    std::set<std::string> kept(atStart->begin(), atStart->end());
    kept.insert(context.job.templateTrackNames.begin(), context.job.templateTrackNames.end());
    // Uses the current name, so a track renamed by an earlier step is still found.
    for (const auto& t : context.job.scopedEdited().tracks)
        if (auto name = context.proToolsName(t); deletesMadeFor(t, name, kept)) out.push_back(std::move(name));
    return out;
}

bool JobEmptyTracks::deletesMadeFor(const Track& track, const std::string& name, const std::set<std::string>& kept) {
    return track.mediaType == MediaType::audio && track.clips.empty() && !kept.contains(name);
}

asio::awaitable<std::vector<std::string>> JobEmptyTracks::deleteEmpty(ImportRunContext& context,
                                                                       std::vector<std::string> created) {
    auto candidates = madeForEmptyTracks(context);
    candidates.insert(candidates.end(), created.begin(), created.end());
    if (candidates.empty()) co_return created;
    auto counting = SessionClipCounts::read(context.session);
    const auto counts = co_await std::move(counting);
    // Unreadable counts prove no track empty, so nothing is deleted.
    if (!counts) co_return created;
    std::vector<std::string> empty;
    // A name the counts lack is skipped, and one found in both sources is listed once.
    for (const auto& name : candidates)
        if (const auto found = counts->find(name);
            found != counts->end() && found->second == 0 && !listed(empty, name))
            empty.push_back(name);
    if (empty.empty()) co_return created;
    Log::ptsl().info("[Import] Deleting " + std::to_string(empty.size()) +
                     " empty track(s) the job made: " + NameList::quoted(empty));
    auto deleting = context.session.deleteTracks(empty);
    const auto left = co_await std::move(deleting);
    // Names the deletion reports as left stay in the result.
    std::erase_if(created, [&](const std::string& name) { return listed(empty, name) && !listed(left, name); });
    co_return created;
}

} // namespace kadro
