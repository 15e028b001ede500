#include "KadroApp/Pipeline/Steps/ApplyMovementsStep.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "KadroApp/Pipeline/ImportStepError.h"
#include "KadroApp/Pipeline/Movements/ClipNames.h"
#include "KadroApp/Pipeline/Movements/MovedClipCheck.h"
#include "KadroApp/Pipeline/Movements/RenameOrder.h"
#include "KadroApp/Pipeline/Movements/TargetTrackNames.h"
#include "KadroApp/Pipeline/MultiAAF/MultiAAFMovementPlan.h"
#include "KadroApp/Pipeline/Steps/ApplyMovementsWork.h"
#include "KadroApp/ProTools/RetryingTrackRename.h"

#include "NorviProToolsKit/SessionText/SessionTextParser.h"
#include "NorviProToolsKit/SessionText/SessionTextTimes.h"

#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/Timecode.h"
#include "KadroShared/Core/Utils/TimecodeClock.h"
#include "KadroShared/Core/Utils/TimecodeLabel.h"
#include "KadroShared/Core/Utils/TimecodeText.h"
#include "KadroShared/Core/Utils/UnicodeText.h"
#include "KadroShared/Models/Project/TrackNameDedupe.h"

#include <algorithm>
#include <utility>

namespace kadro {
namespace {

using norvi::protools::ProToolsSessionText;
using norvi::protools::SessionTextParser;
using norvi::protools::SessionTextTimes;

asio::awaitable<ProToolsSessionText> readSessionText(ProToolsSessionControlling& session) {
    auto reading = session.sessionReport();
    const auto text = co_await std::move(reading);
    co_return SessionTextParser::parse(text);
}

// The channel count of a new target track: the edited track's, else the first track's, else mono.
std::int64_t targetChannelCount(const Project& edited, const ClipMovement& m) {
    if (const auto track = edited.track(m.targetTrackID)) return track->channelCount;
    return edited.tracks.empty() ? 1 : edited.tracks.front().channelCount;
}

// Where the project's start lies among the host's positions, which count from the session start as the
// session counts its timecode. An AAF's start is a time code: both start time codes read alike, so that
// their difference holds. An organise's project is the session as read, its start the first clip's frame
// on the session's clock: the session start is read as that label was made, drop frame when the session's
// format is. A label that does not read stands at 00:00:00:00.
std::int64_t projectStartOnHost(const ImportJob& job, const ProToolsSessionText& text) {
    const auto& edited = job.edited;
    const auto origin =
        job.kind == ImportJob::Kind::zedizove
            ? SessionTextTimes::sessionStartLabel(text.sessionStartTimecode, text.timecodeFormat)
            : TimecodeText::read(text.sessionStartTimecode);
    const auto start = TimecodeText::read(edited.startTimecode);
    return TimecodeClock::countedSamples(start.value_or(TimecodeLabel{}), edited.sampleRate, edited.frameRate,
                                         origin.value_or(TimecodeLabel{}))
        .value_or(0);
}

void keepTargetsInCategories(std::vector<ClipMovement>& movements, const ImportJob& job) {
    if (!job.splitCategories) return;
    std::erase_if(movements, [&](const ClipMovement& m) {
        const auto target = job.edited.track(m.targetTrackID);
        return !target || !job.splitCategories->contains(target->category);
    });
}

} // namespace

IssueItem ApplyMovementsStep::item(const ClipMovement& movement, const std::string& track,
                                   const Project& project) {
    return {
        track, movement.clipName,
        Timecode::label(movement.startSample, project.sampleRate, project.frameRate, project.startTimecode)};
}

ApplyMovementsStep::Plan ApplyMovementsStep::plan(const ImportRunContext& context) const {
    if (auto multi = MultiAAFMovementPlan::of(context.job, context.multiAAF))
        return {std::move(multi->movements), multi->fallbackOffset, std::move(multi->expectedPosition)};
    return {JobMovements::movements(context.job, context.renamedForImport), fallbackOffset_,
            expectedPosition_};
}

asio::awaitable<void> ApplyMovementsStep::run(ImportRunContext& context) {
    Work work{context, plan(context)};
    keepTargetsInCategories(work.plan.movements, context.job);
    work.renames = JobMovements::renames(context.job, context.renamedForImport, context.liveNames);
    if (work.plan.movements.empty() && work.renames.empty() && context.job.kind != ImportJob::Kind::zedizove)
        co_return;

    // A stop ends the step between two of its phases, or between two clips within one.
    co_await readSession(work);
    co_await makeTargetTracks(work);
    co_await endIfCancelled();
    co_await validate(work);
    co_await endIfCancelled();
    co_await chooseSpotRuns(work);
    co_await endIfCancelled();
    if (!work.cutPaste.empty()) co_await cutAndPaste(work);
    co_await endIfCancelled();
    co_await verify(work);
    co_await endIfCancelled();
    co_await renameTracks(work);

    auto& kept = context.multiAAF.unmovedClipTracks;
    kept.insert(work.keptClipTracks.begin(), work.keptClipTracks.end());
    if (work.failed > 0)
        throw ImportStepError(std::to_string(work.failed) + " of " +
                                  std::to_string(work.result.valid.size()) + " clip(s) could not be moved",
                              false, std::move(work.failureItems));
}

asio::awaitable<void> ApplyMovementsStep::readSession(Work& work) const {
    auto& session = work.context.session;
    auto report = readSessionText(session);
    work.firstText = co_await std::move(report);
    co_await session.linkEditSelection();
    auto reading = session.trackNames(false);
    const auto names = co_await std::move(reading);
    for (const auto& n : names) {
        work.presentNames.insert(n);
        work.liveNameMap[n] = n;
    }
    for (const auto& n : names) {
        const std::string alias(ClipNames::trackAlias(n));
        if (alias == n) continue;
        work.presentNames.insert(alias);
        work.liveNameMap.try_emplace(alias, n);
    }
}

asio::awaitable<void> ApplyMovementsStep::makeTargetTracks(Work& work) const {
    std::vector<std::pair<std::string, std::int64_t>> targets;
    for (const auto& m : work.plan.movements)
        if (std::none_of(targets.begin(), targets.end(),
                         [&](const auto& t) { return t.first == m.targetTrackName; }))
            targets.emplace_back(m.targetTrackName, targetChannelCount(work.context.job.edited, m));

    auto& session = work.context.session;
    for (const auto& [name, channels] : targets) {
        if (work.presentNames.contains(name)) continue;
        std::exception_ptr failure;
        try {
            auto creating = session.createTrack(name, channels, std::nullopt);
            co_await std::move(creating);
            work.presentNames.insert(name);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure && isAbortFailure(failure)) std::rethrow_exception(failure);
        if (failure)
            Log::ptsl().error("[Movements] Could not create target track " + Log::quoted(name) + ": " +
                              describeFailure(failure));
    }
    auto settling = session.settle(500);
    co_await std::move(settling);
}

asio::awaitable<void> ApplyMovementsStep::validate(Work& work) const {
    auto reading = readSessionText(work.context.session);
    work.currentText = co_await std::move(reading);
    work.index = SessionClipIndex(*work.currentText, &work.firstText);
    const auto& edited = work.context.job.edited;
    const auto& movements = work.plan.movements;
    if (const auto voted = MovementValidation::votedOffset(movements, work.index))
        work.offset = *voted;
    else
        work.offset = work.plan.fallbackOffset.value_or(projectStartOnHost(work.context.job, work.firstText));

    std::unordered_map<EntityID<Clip>, std::int64_t> durations;
    for (const auto& [id, clip] : edited.clips)
        durations[id] = clip.durationSamples;
    work.result = MovementValidation::validate(movements, work.index, work.presentNames, work.offset,
                                               durations, work.plan.expectedPosition);

    const auto& skipped = work.result.skipped;
    std::vector<IssueItem> items;
    for (const auto& [m, reason] : skipped) {
        Log::ptsl().info("[Movements] Skipped " + Log::quoted(m.clipName) + " " + m.sourceTrackName + " → " +
                         m.targetTrackName + ": " + reason);
        items.push_back(work.item(m, work.liveName(m.sourceTrackName)));
        work.keptClipTracks.insert(work.liveName(m.sourceTrackName));
    }
    Log::ptsl().info("[Movements] offset " + std::to_string(work.offset) + ", " +
                     std::to_string(work.result.valid.size()) + " valid, " + std::to_string(skipped.size()) +
                     " skipped of " + std::to_string(movements.size()));
    if (!skipped.empty())
        work.context.warn(std::to_string(skipped.size()) +
                              " clip(s) were not moved and stay on their original track",
                          std::move(items));
}

asio::awaitable<void> ApplyMovementsStep::verify(Work& work) const {
    Log::ptsl().info("[Movements] " + std::to_string(work.moved) + " moved, " + std::to_string(work.failed) +
                     " failed of " + std::to_string(work.result.valid.size()));
    if (work.moved < 1) co_return;
    // The moves' confirmation read the session last.
    auto text = std::exchange(work.currentText, std::nullopt);
    if (!text) {
        try {
            auto reading = readSessionText(work.context.session);
            text = co_await std::move(reading);
        } catch (...) {
            if (isAbortFailure(std::current_exception())) throw;
        }
    }
    if (!text) co_return;
    const auto lost = MovedClipCheck::missing(work.result.valid, *text);
    std::vector<IssueItem> items;
    for (const auto& v : lost) {
        const auto& m = v.movement;
        Log::ptsl().error("[Movements] Not found after the move: " + Log::quoted(m.clipName) + " " +
                          m.sourceTrackName + " → " + m.targetTrackName + " at " + std::to_string(v.start));
        items.push_back(work.item(m, work.liveName(m.targetTrackName)));
    }
    if (!lost.empty())
        work.context.warn(std::to_string(lost.size()) +
                              " moved clip(s) could not be found on their new track",
                          std::move(items));
}

namespace {

// Renames `r`'s track to a name nobody bears and records it as its current one; false if refused.
asio::awaitable<bool> stepAside(ImportRunContext& context, JobMovements::Rename& r, std::set<std::string>& taken) {
    std::set<std::string> held;
    for (const auto& name : taken)
        held.insert(UnicodeText::lowerCased(name));
    const auto aside = TrackNameDedupe::next(r.wanted, held);
    std::exception_ptr failure;
    try {
        auto renaming = renameTrack(context.session, r.current, aside, taken);
        r.current = co_await std::move(renaming);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && isAbortFailure(failure)) std::rethrow_exception(failure);
    if (failure) {
        Log::ptsl().error("[Movements] Could not rename " + Log::quoted(r.current) + " aside to " +
                          Log::quoted(aside) + ": " + describeFailure(failure));
        co_return false;
    }
    context.liveNames[r.track] = r.current;
    co_return true;
}

} // namespace

asio::awaitable<void> ApplyMovementsStep::renameTracks(Work& work) const {
    auto& context = work.context;
    std::set<std::string> taken;
    try {
        auto reading = context.session.trackNames(false);
        const auto names = co_await std::move(reading);
        taken.insert(names.begin(), names.end());
    } catch (...) {
        if (isAbortFailure(std::current_exception())) throw;
    }
    auto pending = work.renames;
    // A track the import's tidy removed (an AAF's empty track) has nothing left to rename.
    std::erase_if(pending, [&](const JobMovements::Rename& r) {
        if (taken.empty() || taken.contains(r.current)) return false;
        Log::ptsl().info("[Movements] " + Log::quoted(r.current) + " is no longer in the session: not renamed to " +
                         Log::quoted(r.wanted));
        return true;
    });
    std::set<std::string> reserved;
    for (const auto& r : pending)
        reserved.insert(r.wanted);
    std::map<std::string, std::string> chosen;

    std::size_t asides = 0;
    while (!pending.empty()) {
        co_await endIfCancelled();
        const auto index = RenameOrder::next(pending);
        if (!index && !taken.empty() && asides++ < work.renames.size()) {
            // A cycle: its first track steps aside under a free name and takes its wanted one later.
            auto stepping = stepAside(context, pending.front(), taken);
            if (co_await std::move(stepping)) continue;
        }
        const auto r = pending[index.value_or(0)];
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(index.value_or(0)));
        // The track's own name does not hold its wanted name against it.
        auto others = taken;
        others.erase(r.current);
        const auto name =
            taken.empty() ? r.wanted : TargetTrackNames::freeName(r.wanted, others, reserved, chosen);
        if (name != r.wanted)
            Log::ptsl().info("[Movements] " + Log::quoted(r.wanted) + " is taken: " + Log::quoted(r.current) +
                             " becomes " + Log::quoted(name));
        std::exception_ptr failure;
        try {
            auto renaming = renameTrack(context.session, r.current, name, taken);
            context.liveNames[r.track] = co_await std::move(renaming);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure && isAbortFailure(failure)) std::rethrow_exception(failure);
        if (failure) {
            Log::ptsl().error("[Movements] Could not rename " + Log::quoted(r.current) + " to " +
                              Log::quoted(name) + ": " + describeFailure(failure));
            // Said, so that a rename the host refused is not taken for done; the reason stays in the log.
            context.warn("The track \u201C" + r.current + "\u201D could not be renamed \u201C" + name + "\u201D");
        }
    }
}

} // namespace kadro
