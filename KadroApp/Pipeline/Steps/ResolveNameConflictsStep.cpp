#include "KadroApp/Pipeline/Steps/ResolveNameConflictsStep.h"

#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/Pipeline/TrackNameCollision.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"

#include <set>

namespace kadro {

namespace {

std::string renameList(const std::map<std::string, std::string>& renames) {
    std::string out = "[";
    for (const auto& [from, to] : renames) {
        if (out.size() > 1) out += ", ";
        out += Log::quoted(from) + ": " + Log::quoted(to);
    }
    return out + "]";
}

} // namespace

asio::awaitable<void> ResolveNameConflictsStep::run(ImportRunContext& context) {
    std::vector<std::string> names;
    try {
        auto reading = context.session.trackNames(false);
        names = co_await std::move(reading);
    } catch (const std::exception& e) {
        if (isAbortFailure(std::current_exception())) throw; // a stop: nothing to reconcile
        Log::ptsl().error(
            std::string("[Import] Could not read the session's tracks (conflicts not reconciled): ") +
            e.what());
        co_return;
    }
    context.preexistingTrackNames = names;
    if (context.job.kind != ImportJob::Kind::singleAAF || names.empty()) co_return;

    std::vector<std::string> incoming;
    for (const auto& track : context.job.original.tracks)
        if (track.mediaType == MediaType::audio) incoming.push_back(track.proToolsName);
    // The template's tracks the job put in the session: the session's names that the template lists.
    const auto& job = context.job;
    std::set<std::string> listed(job.templateTrackNames.begin(), job.templateTrackNames.end());
    for (const auto& name : job.importSettings.categorySettings.allTemplateTrackNames())
        listed.insert(name);
    std::set<std::string> templates;
    if (job.importsTemplateTracks)
        for (const auto& name : names)
            if (listed.contains(name)) templates.insert(name);
    const auto renames =
        TrackNameCollision::renames(incoming, std::set<std::string>(names.begin(), names.end()), templates);
    if (renames.empty()) co_return;
    // Two colliding tracks of one name: the first position's new name is kept.
    for (const auto& [position, newName] : renames)
        context.renamedForImport.emplace(incoming[position], newName);
    Log::ptsl().info(
        "[Import] " + std::to_string(renames.size()) +
        " incoming track(s) collide with the session, renamed: " + renameList(context.renamedForImport));
}

} // namespace kadro
