/*
 * Reads the session's track names before the import and settles clashes with them. The names go
 * into the run context, where later steps use them to tell old tracks from imported ones. The two
 * job kinds then part: a multi-AAF job is rewritten in place, projects and manifest together,
 * while a single-AAF job stays untouched and its new names go into the context's rename map.
 * TrackNameCollision chooses the new names in both cases and answers with positions in the list of
 * incoming names.
 */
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
        // The opening bracket is one character, so a longer string means an entry precedes and a
        // comma is due.
        if (out.size() > 1) out += ", ";
        out += Log::quoted(from) + ": " + Log::quoted(to);
    }
    return out + "]";
}

// The template's tracks the job put in the session: the session's names that the template lists.
std::set<std::string> templateTracks(const ImportJob& job, const std::vector<std::string>& names) {
    std::set<std::string> listed(job.templateTrackNames.begin(), job.templateTrackNames.end());
    for (const auto& name : job.importSettings.categorySettings.allTemplateTrackNames())
        listed.insert(name);
    // Without imported template tracks this stays empty, and a session track bearing a template
    // name is treated like any other.
    std::set<std::string> templates;
    if (job.importsTemplateTracks)
        for (const auto& name : names)
            if (listed.contains(name)) templates.insert(name);
    return templates;
}

// A merged audio track of a multi-AAF job whose name a folder (or other track that is no audio track)
// or a template's track of the session holds would be taken for it, and the template's track would go
// with it when the job names its tracks: it is renamed in the job before anything lands.
asio::awaitable<void> renameMergedTracksMeetingKeptTracks(ImportRunContext& context,
                                                          const std::vector<std::string>& names) {
    auto& job = context.job;
    // The manifest refers to merged tracks by name and has to be changed with them, so without one
    // nothing is renamed.
    if (!job.multiAAFManifest) co_return;
    std::vector<std::string> audio;
    try {
        // The argument limits the answer to audio tracks. Comparing it with the full list in names
        // is how folders and other kinds are recognised.
        auto readingAudio = context.session.trackNames(true);
        audio = co_await std::move(readingAudio);
    } catch (const std::exception& e) {
        if (isAbortFailure(std::current_exception())) throw;
        Log::ptsl().error(std::string("[Import] Could not read the session's audio tracks (folders not told "
                                      "apart): ") + e.what());
        co_return;
    }
    const std::set<std::string> audioNames(audio.begin(), audio.end());
    const auto templates = templateTracks(job, names);
    // An ordinary audio track is not kept: in a session with a folder Music, a template track FX
    // and an audio track VO, the set is FX and Music, and an incoming VO keeps its name.
    std::set<std::string> kept = templates;
    for (const auto& name : names)
        if (!audioNames.contains(name)) kept.insert(name);
    if (kept.empty()) co_return;
    std::vector<std::string> incoming;
    for (const auto& track : job.edited.tracks)
        if (track.mediaType == MediaType::audio) incoming.push_back(track.proToolsName);
    std::map<std::string, std::string> renamed;
    for (const auto& [position, newName] : TrackNameCollision::renames(incoming, kept, templates))
        renamed.emplace(incoming[position], newName);
    if (renamed.empty()) co_return;
    // Both projects get the same new names so they still match each other. Each track is looked up
    // once by its old name, so a new name is not renamed a second time.
    for (auto* project : {&job.edited, &job.original})
        for (auto& track : project->tracks)
            if (const auto to = renamed.find(track.proToolsName);
                to != renamed.end() && track.mediaType == MediaType::audio)
                track.proToolsName = to->second;
    // Placements find their merged track by name and would otherwise point at a name the projects
    // no longer contain.
    for (auto& entry : job.multiAAFManifest->entries)
        for (auto& placement : entry.placements)
            if (const auto to = renamed.find(placement.mergedTrackName); to != renamed.end())
                placement.mergedTrackName = to->second;
    Log::ptsl().info("[Import] " + std::to_string(renamed.size()) +
                     " merged track(s) meet a folder or template track of the session, renamed: " +
                     renameList(renamed));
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
    // Stored ahead of the returns below so that every job kind has it. SplitCleanupStep and
    // ReorderTracksStep spare the tracks listed here, so the reading has to happen before the
    // import adds its own.
    context.preexistingTrackNames = names;
    if (context.job.kind == ImportJob::Kind::multiAAF && !names.empty()) {
        auto renaming = renameMergedTracksMeetingKeptTracks(context, names);
        co_await std::move(renaming);
    }
    if (context.job.kind != ImportJob::Kind::singleAAF || names.empty()) co_return;

    std::vector<std::string> incoming;
    for (const auto& track : context.job.original.tracks)
        if (track.mediaType == MediaType::audio) incoming.push_back(track.proToolsName);
    // Positions in the result index incoming, which holds audio tracks alone; they are not
    // positions in the project.
    const auto renames = TrackNameCollision::renames(incoming, std::set<std::string>(names.begin(), names.end()),
                                                     templateTracks(context.job, names));
    if (renames.empty()) co_return;
    // Two colliding tracks of one name: the first position's new name is kept.
    for (const auto& [position, newName] : renames)
        context.renamedForImport.emplace(incoming[position], newName);
    // The count is of tracks and the list is of names: two colliding tracks called VO give 2 and
    // one entry.
    Log::ptsl().info(
        "[Import] " + std::to_string(renames.size()) +
        " incoming track(s) collide with the session, renamed: " + renameList(context.renamedForImport));
}

} // namespace kadro
