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
    if (!atStart) return out;
    const auto& templateNames = context.job.templateTrackNames;
    for (const auto& t : context.job.scopedEdited().tracks) {
        if (t.mediaType != MediaType::audio || !t.clips.empty()) continue;
        const auto name = context.proToolsName(t);
        if (!listed(*atStart, name) && !listed(templateNames, name)) out.push_back(name);
    }
    return out;
}

asio::awaitable<std::vector<std::string>> JobEmptyTracks::deleteEmpty(ImportRunContext& context,
                                                                       std::vector<std::string> created) {
    auto candidates = madeForEmptyTracks(context);
    candidates.insert(candidates.end(), created.begin(), created.end());
    if (candidates.empty()) co_return created;
    auto counting = SessionClipCounts::read(context.session);
    const auto counts = co_await std::move(counting);
    if (!counts) co_return created;
    std::vector<std::string> empty;
    for (const auto& name : candidates)
        if (const auto found = counts->find(name);
            found != counts->end() && found->second == 0 && !listed(empty, name))
            empty.push_back(name);
    if (empty.empty()) co_return created;
    Log::ptsl().info("[Import] Deleting " + std::to_string(empty.size()) +
                     " empty track(s) the job made: " + NameList::quoted(empty));
    auto deleting = context.session.deleteTracks(empty);
    const auto left = co_await std::move(deleting);
    std::erase_if(created, [&](const std::string& name) { return listed(empty, name) && !listed(left, name); });
    co_return created;
}

} // namespace kadro
