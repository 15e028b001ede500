#include "KadroApp/Pipeline/JobLeftovers.h"

#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/Pipeline/NameList.h"
#include "KadroApp/Pipeline/SessionClipCounts.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"

#include <algorithm>

namespace kadro {

namespace {

std::string clipsText(std::size_t clips) { return std::to_string(clips) + (clips == 1 ? " clip" : " clips"); }

asio::awaitable<std::vector<std::string>> deleted(ImportRunContext& context, const std::vector<std::string>& names) {
    std::exception_ptr failure;
    try {
        auto deleting = context.session.deleteTracks(names);
        co_return co_await std::move(deleting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (isAbortFailure(failure)) std::rethrow_exception(failure);
    Log::ptsl().error("[Import] Could not delete the empty tracks the job made: " + describeFailure(failure));
    co_return names;
}

bool leftoversListed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

const ProToolsTrackInfo* leftoverNamed(const std::string& name, const std::vector<ProToolsTrackInfo>& in) {
    const auto found = std::find_if(in.begin(), in.end(), [&](const auto& t) { return t.name == name; });
    return found == in.end() ? nullptr : &*found;
}

// The folders holding the track, innermost first, followed through the list (a looping chain ends it).
std::vector<std::string> foldersHolding(const ProToolsTrackInfo& track, const std::vector<ProToolsTrackInfo>& in) {
    std::vector<std::string> out;
    for (auto parent = track.parentFolder; !parent.empty() && out.size() <= in.size();) {
        out.push_back(parent);
        const auto* folder = leftoverNamed(parent, in);
        parent = folder ? folder->parentFolder : std::string();
    }
    return out;
}

// The job's tracks without a timeline that hold no staying track, members before their folders.
std::vector<std::string> timelessWithoutStaying(std::vector<ProToolsTrackInfo> timeless,
                                                const std::vector<ProToolsTrackInfo>& in,
                                                const std::vector<std::string>& staying) {
    std::vector<std::string> held;
    for (const auto& t : in)
        if (leftoversListed(staying, t.name))
            for (const auto& folder : foldersHolding(t, in)) held.push_back(folder);
    std::erase_if(timeless, [&](const ProToolsTrackInfo& t) { return leftoversListed(held, t.name); });
    std::stable_sort(timeless.begin(), timeless.end(), [&](const auto& a, const auto& b) {
        return foldersHolding(a, in).size() > foldersHolding(b, in).size();
    });
    std::vector<std::string> out;
    for (const auto& t : timeless)
        out.push_back(t.name);
    return out;
}

} // namespace

asio::awaitable<JobLeftovers> JobLeftovers::tidy(ImportRunContext& context) {
    JobLeftovers out;
    if (!context.trackNamesAtStart) co_return out;
    const auto& atStart = *context.trackNamesAtStart;
    if (const auto& target = context.job.targetSession) {
        // The tracks at the start belong to that session only (a split job opens others).
        auto asking = context.session.currentSession();
        const auto open = co_await std::move(asking);
        if (!open || !open->isSameSession(*target)) co_return out;
    }
    auto reading = SessionClipCounts::read(context.session);
    auto counts = co_await std::move(reading);
    if (!counts) co_return out;
    auto listing = context.session.trackList();
    const auto tracks = co_await std::move(listing);
    std::vector<std::string> staying;
    std::vector<ProToolsTrackInfo> timeless; // made by the job without a timeline: folders, auxiliary tracks
    std::vector<std::string> empty;
    for (const auto& track : tracks) {
        if (leftoversListed(atStart, track.name)) {
            staying.push_back(track.name);
            continue;
        }
        const auto found = counts->find(track.name);
        if (found == counts->end()) {
            timeless.push_back(track);
        } else if (found->second == 0) {
            empty.push_back(track.name);
        } else {
            out.kept.push_back({track.name, found->second});
            staying.push_back(track.name);
        }
    }
    auto doomed = empty;
    for (const auto& name : timelessWithoutStaying(timeless, tracks, staying))
        doomed.push_back(name);
    if (!doomed.empty()) {
        Log::ptsl().info("[Import] Deleting " + std::to_string(doomed.size()) +
                         " empty track(s) the job made: " + NameList::quoted(doomed));
        auto deleting = deleted(context, doomed);
        out.empty = co_await std::move(deleting);
    }
    co_return out;
}

std::string JobLeftovers::keptText() const {
    std::string out;
    for (const auto& t : kept)
        out += (out.empty() ? "" : ", ") + Log::quoted(t.name) + " (" + clipsText(t.clips) + ")";
    return out;
}

std::vector<IssueItem> JobLeftovers::items() const {
    std::vector<IssueItem> out;
    for (const auto& t : kept)
        out.push_back(IssueItem{t.name, std::nullopt, std::nullopt});
    for (const auto& name : empty)
        out.push_back(IssueItem{name, std::nullopt, std::nullopt});
    return out;
}

void JobLeftovers::warn(ImportRunContext& context, const std::string& why) const {
    if (kept.empty() && empty.empty()) return;
    std::string message = why + ": the job left ";
    if (!kept.empty())
        message += std::to_string(kept.size()) + " track(s) with clips in the session: " + keptText();
    if (!empty.empty())
        message += std::string(kept.empty() ? "" : "; and ") + std::to_string(empty.size()) +
                   " empty track(s) it could not remove: " + NameList::joined(empty);
    context.warn(message, items());
}

} // namespace kadro
