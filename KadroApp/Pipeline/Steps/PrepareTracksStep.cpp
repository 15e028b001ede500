/*
 * Brings the session up to date with the job's audio tracks by creating those it lacks. run first
 * builds its list from the project alone, through tracksToPrepare and pairBasesToSkip, and only
 * then talks to the session: one read of the names, then one creation at a time in list order. The
 * set of existing names grows with each creation, so it answers both for what was there before and
 * for what this run made. A stop leaves run as an exception, while other failures are logged and
 * the run goes on.
 */
#include "KadroApp/Pipeline/Steps/PrepareTracksStep.h"

#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/Pipeline/NameList.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/StereoSuffix.h"
#include "KadroShared/Core/Utils/UnicodeText.h"
#include "NorviProToolsKit/Messaging/Track/Enums/PTSLTrackFormat.h"

#include <algorithm>

namespace kadro {

// The search starts from left sides alone, so a right side without its left yields nothing. When
// no category merges pairs the result is empty and no name is examined.
std::set<std::string> PrepareTracksStep::pairBasesToSkip(const std::vector<Track>& tracks,
                                                         const CategorySettings& settings) {
    if (!settings.mergesAnyMonoPairs()) return {};

    // Partners are looked up in lower case: "Kick_L" looks for "kick_r" and so also finds
    // "KICK_R".
    std::set<std::string> lowered;
    for (const auto& t : tracks)
        lowered.insert(UnicodeText::lowerCased(t.proToolsName));

    std::set<std::string> bases;
    for (const auto& t : tracks) {
        const std::string& n = t.proToolsName;
        const auto side = StereoSuffix::of(n);
        if (!side || !side->isLeft) continue;
        const std::string base(side->base);
        const std::string partner = UnicodeText::lowerCased(base) + side->lowerPartner();
        // The category of the first track carrying the name decides.
        const auto first =
            std::find_if(tracks.begin(), tracks.end(), [&](const Track& x) { return x.proToolsName == n; });
        // first is dereferenced without a check because t itself is in tracks, so the search
        // cannot come back empty.
        if (lowered.contains(partner) && settings.mergesMonoPairs(first->category)) bases.insert(base);
    }
    for (const auto& t : tracks)
        if (!StereoSuffix::of(t.proToolsName)) bases.erase(t.proToolsName);
    return bases;
}

std::vector<PrepareTracksStep::PreparedTrack>
PrepareTracksStep::tracksToPrepare(const Project& in, const CategorySettings& settings,
                                   const std::function<std::string(const Track&)>& proToolsName) {
    std::vector<Track> audio;
    // Other media are dropped before the pair search, so a video track's name can never serve as a
    // partner.
    std::copy_if(in.tracks.begin(), in.tracks.end(), std::back_inserter(audio),
                 [](const Track& t) { return t.mediaType == MediaType::audio; });
    const auto skip = pairBasesToSkip(audio, settings);
    // Two names are in play: the filter below tests the project's own name, while the entry
    // carries the one the callback gives. Repeated names stay in the list; run deals with them.
    std::vector<PreparedTrack> out;
    // A track wider than any track width is left to the import.
    for (const auto& t : audio)
        if (!skip.contains(t.proToolsName) && norvi::protools::trackFormatFor(t.channelCount))
            out.push_back({proToolsName(t), t.channelCount});
    return out;
}

asio::awaitable<void> PrepareTracksStep::run(ImportRunContext& context) {
    const auto prepared =
        tracksToPrepare(context.job.scopedEdited(), context.job.importSettings.categorySettings,
                        [&](const Track& t) { return context.proToolsName(t); });
    // If the read below fails this stays empty, and creation is attempted for every prepared
    // track.
    std::set<std::string> existing;
    try {
        auto reading = context.session.trackNames(false);
        const auto names = co_await std::move(reading);
        existing.insert(names.begin(), names.end());
    } catch (const std::exception& e) {
        if (isAbortFailure(std::current_exception())) throw; // a stop: nothing created after it
        Log::ptsl().error(std::string("[Prepare] Could not read the session's tracks (continuing blind): ") +
                          e.what());
    }

    std::vector<std::string> failed;
    for (const auto& track : prepared) {
        // The comparison is exact and by name alone; the width of the track already there is not
        // looked at.
        if (existing.contains(track.name)) {
            Log::ptsl().info("[Prepare] " + Log::quoted(track.name) +
                             " already exists in the session, not created");
            continue;
        }
        std::string error;
        try {
            auto creating = context.session.createTrack(track.name, track.channelCount, std::nullopt);
            co_await std::move(creating);
            // A second project track of the same name is then skipped as existing. A refused name
            // is not added, so its repeat is tried again and can be counted twice among the
            // failures.
            existing.insert(track.name);
            continue;
        } catch (const std::exception& e) {
            if (isAbortFailure(std::current_exception())) throw; // a stop is no track refused
            error = e.what();
        }
        Log::ptsl().error("[Prepare] Could not create " + Log::quoted(track.name) + ": " + error);
        failed.push_back(track.name);
    }

    if (!failed.empty()) {
        const std::string message = "Warning: " + std::to_string(failed.size()) +
                                    " track(s) could not be created (" + NameList::joined(failed) + ")";
        context.reportDetail(message);
        context.warn(message);
    }
    // The first number includes tracks that already existed: five prepared, three of them present
    // and one refused logs 5 and 1.
    Log::ptsl().info("[Prepare] " + std::to_string(prepared.size()) + " track(s), " +
                     std::to_string(failed.size()) + " failed");
}

} // namespace kadro
