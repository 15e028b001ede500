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
    auto readingNames = context.session.trackNames(false);
    const auto names = co_await std::move(readingNames);
    std::vector<std::string> empty;
    for (const auto& name : names) {
        if (std::find(atStart.begin(), atStart.end(), name) != atStart.end()) continue;
        const auto found = counts->find(name);
        if (found == counts->end()) continue; // not a track with a timeline (a folder)
        if (found->second == 0)
            empty.push_back(name);
        else
            out.kept.push_back({name, found->second});
    }
    if (!empty.empty()) {
        Log::ptsl().info("[Import] Deleting " + std::to_string(empty.size()) +
                         " empty track(s) the job made: " + NameList::quoted(empty));
        auto deleting = deleted(context, empty);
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
