#include "KadroApp/Pipeline/Steps/CombineStereoStep.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "KadroApp/Pipeline/Gestures/ClipTransfer.h"
#include "KadroApp/Pipeline/Gestures/TrackDeletionGuard.h"
#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/Pipeline/ImportStepError.h"
#include "KadroApp/Pipeline/NameList.h"
#include "KadroApp/ProTools/RetryingTrackRename.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"
#include "NorviProToolsKit/SessionText/SessionTextParser.h"

#include <algorithm>
#include <map>

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace kadro {

namespace {

constexpr std::int64_t kMergePause = 100;

using SessionText = norvi::protools::ProToolsSessionText;

// What one run reads once and decides every pair from.
struct StereoRun {
    std::vector<std::string> sessionNames;
    SessionText text;              // the last read: exact for every track not in `changed`
    std::set<std::string> changed; // tracks made, deleted, renamed or edited since that read
    std::map<std::string, std::int64_t> clipRows;       // a later track of one name replaces the count
    std::map<std::string, ClipCategory> liveCategories; // the first project track of a name decides
    std::set<std::string> taken;
    std::vector<TransferredClip> lost;
    std::vector<TransferredClip> unconfirmed;
};

std::optional<ClipCategory> liveCategory(const StereoRun& run, const std::string& name) {
    auto it = run.liveCategories.find(name);
    return it == run.liveCategories.end() ? std::nullopt : std::optional(it->second);
}

std::optional<std::int64_t> clipRowsOf(const StereoRun& run, const std::string& name) {
    auto it = run.clipRows.find(name);
    return it == run.clipRows.end() ? std::nullopt : std::optional(it->second);
}

ClipCategory pairCategory(const StereoRun& run, const CombineStereoStep::Pair& pair) {
    if (pair.category) return *pair.category;
    const ClipCategory left = liveCategory(run, pair.left).value_or(ClipCategory::others);
    const auto right = liveCategory(run, pair.right);
    return right ? CombineStereoStep::combined(left, *right) : left;
}

bool untouched(const StereoRun& run, const std::vector<std::string>& tracks) {
    return std::none_of(tracks.begin(), tracks.end(),
                        [&](const auto& name) { return run.changed.contains(name); });
}

// The last read when none of the tracks changed since, for a deletion to decide on; else none, and
// the deletion reads the session itself.
std::optional<SessionText> knownText(const StereoRun& run, const std::vector<std::string>& tracks) {
    return untouched(run, tracks) ? std::optional(run.text) : std::nullopt;
}

// Makes `run.text` exact for the tracks: read afresh when the step changed one of them since.
asio::awaitable<void> refreshFor(ProToolsSessionControlling& session, StereoRun& run,
                                 std::vector<std::string> tracks) {
    if (untouched(run, tracks)) co_return;
    auto reading = session.sessionReport();
    const auto report = co_await std::move(reading);
    run.text = norvi::protools::SessionTextParser::parse(report, {});
    run.changed.clear();
}

// A track named like the base counts as the user's unless the job-start names show it was not there.
bool basePreexisting(const ImportRunContext& context, const std::string& base) {
    const auto& before = context.preexistingTrackNames;
    if (std::find(before.begin(), before.end(), base) != before.end()) return true;
    const auto& atStart = context.trackNamesAtStart;
    return !atStart || std::find(atStart->begin(), atStart->end(), base) != atStart->end();
}

std::string describeError(std::exception_ptr error) {
    return error ? describeFailure(error) : std::string("the clips did not all land");
}

void logMergeFailure(const CombineStereoStep::Pair& pair, std::exception_ptr error) {
    Log::ptsl().error("[Stereo] Could not merge " + pair.left + " + " + pair.right + ": " +
                      describeFailure(error));
}

// Runs one Pro Tools call; a failure other than cancellation comes back as the result.
template <class Call> asio::awaitable<std::exception_ptr> tryMergeCall(Call call) {
    std::exception_ptr error;
    try {
        auto pending = call();
        co_await std::move(pending);
    } catch (...) {
        error = std::current_exception();
    }
    if (error && isAbortFailure(error)) std::rethrow_exception(error);
    co_return error;
}

// Makes room for the stereo name when this job made a track of the base name; false when that failed.
asio::awaitable<bool> clearBaseName(ImportRunContext& context, const CombineStereoStep::Pair& pair,
                                    CombineStereoStep::NameChoice::Kind kind, StereoRun& state) {
    using Kind = CombineStereoStep::NameChoice::Kind;
    auto& session = context.session;
    if (kind == Kind::deleteImportMade) {
        auto deleting =
            TrackDeletionGuard::deleteTracks(session, {pair.base}, {}, knownText(state, {pair.base}));
        co_await std::move(deleting);
        state.changed.insert(pair.base);
    }
    if (kind != Kind::renameImportMade) co_return true;
    const std::string aside = pair.base + " (Stereo)";
    state.changed.insert({pair.base, aside});
    auto renaming = tryMergeCall([&] { return session.renameTrack(pair.base, aside); });
    const auto error = co_await std::move(renaming);
    if (error) {
        logMergeFailure(pair, error);
        co_return false;
    }
    co_await session.settle(kMergePause);
    co_return true;
}

// The clips could not all move: whatever is on neither track is remembered for the step's result, the
// monos stay, and the temporary track goes when it is empty.
asio::awaitable<void> abandonMerge(ImportRunContext& context, const CombineStereoStep::Pair& pair,
                                   const std::string& temporary, const ClipTransferResult& result,
                                   StereoRun& state) {
    const std::string cause = describeError(result.failure);
    Log::ptsl().error("[Stereo] Paste onto " + Log::quoted(temporary) + " failed, keeping " + pair.left +
                      "/" + pair.right + ": " + cause);
    if (!result.lost.empty())
        Log::ptsl().error("[Stereo] Clips on neither track: " + ClipTransferResult::describe(result.lost));
    state.lost.insert(state.lost.end(), result.lost.begin(), result.lost.end());
    state.unconfirmed.insert(state.unconfirmed.end(), result.unconfirmed.begin(), result.unconfirmed.end());
    auto deleting = TrackDeletionGuard::deleteTracks(context.session, {temporary});
    co_await std::move(deleting);
}

// Renames the track and records the name it bears in the caller's `final`.
asio::awaitable<void> renameInto(std::string& final, ProToolsSessionControlling& session, std::string current,
                                 std::string to, std::set<std::string>& taken) {
    auto renaming = renameTrack(session, std::move(current), std::move(to), taken);
    final = co_await std::move(renaming);
}

void recordMerge(ImportRunContext& context, const Project& project, const CombineStereoStep::Pair& pair,
                 const std::string& final) {
    context.mergedStereoNames[pair.base] = final;
    for (const auto& track : project.tracks) {
        const auto name = context.proToolsName(track);
        if (name == pair.left || name == pair.right) context.liveNames[track.id] = final;
    }
    Log::ptsl().info("[Stereo] " + pair.left + " + " + pair.right + " → " + Log::quoted(final));
}

asio::awaitable<void> mergePair(ImportRunContext& context, const Project& project,
                                const CombineStereoStep::Pair& pair, StereoRun& state) {
    auto& session = context.session;
    const auto choice =
        CombineStereoStep::stereoName(pair, state.sessionNames, basePreexisting(context, pair.base),
                                      state.taken, clipRowsOf(state, pair.base));
    auto clearing = clearBaseName(context, pair, choice.kind, state);
    const bool cleared = co_await std::move(clearing);
    if (!cleared) co_return;

    // The monos' clips as they stand: the last read serves unless this run changed them since.
    const std::string temporary = pair.base + "_stereo_merge";
    auto refreshing = tryMergeCall([&] {
        return refreshFor(session, state, {pair.left, pair.right, temporary});
    });
    if (const auto readError = co_await std::move(refreshing)) {
        logMergeFailure(pair, readError);
        co_return;
    }
    auto creating = tryMergeCall([&] { return session.createTrack(temporary, 2, pair.left); });
    const auto creationError = co_await std::move(creating);
    state.changed.insert(temporary);
    if (creationError) {
        logMergeFailure(pair, creationError);
        co_return;
    }
    auto before = state.text;
    if (std::none_of(before.tracks.begin(), before.tracks.end(),
                     [&](const auto& t) { return t.name == temporary; }))
        before.tracks.push_back({.name = temporary});
    // Both monos' clips, wherever they lie.
    const auto span = ClipTransfer::clipSpan(before, {pair.left, pair.right}).value_or(SampleRange{});
    ClipTransferOptions options;
    options.afterSelection = options.afterCut = options.afterPaste = kMergePause;
    options.pasteAtCut = true;
    ClipTransfer transfer(session, options);
    state.changed.insert({pair.left, pair.right});
    auto moving =
        transfer.run({ClipTransferMove{{pair.left, pair.right}, span, 0}}, temporary, std::move(before));
    const auto moved = co_await std::move(moving);
    if (!moved.succeeded()) {
        auto abandoning = abandonMerge(context, pair, temporary, moved, state);
        co_await std::move(abandoning);
        co_return;
    }
    // The read that confirmed the move is the session as it stands.
    state.text = *transfer.confirmedText();
    state.changed.clear();

    auto deleting = TrackDeletionGuard::deleteTracks(session, {pair.left, pair.right}, {}, state.text);
    const auto deleted = co_await std::move(deleting);
    state.changed.insert({pair.left, pair.right});
    if (const auto left = deleted.remaining({pair.left, pair.right}); !left.empty())
        Log::ptsl().error(
            "[Stereo] " + NameList::quoted(left) +
            " could not be deleted: empty leftovers remain, the clips are safe on the stereo track");

    std::string final;
    state.changed.insert({temporary, choice.name});
    auto naming =
        tryMergeCall([&] { return renameInto(final, session, temporary, choice.name, state.taken); });
    const auto namingError = co_await std::move(naming);
    if (namingError) {
        logMergeFailure(pair, namingError);
        co_return;
    }
    state.changed.insert(final);
    recordMerge(context, project, pair, final);
}

} // namespace

asio::awaitable<void> CombineStereoStep::run(ImportRunContext& context) {
    const auto& job = context.job;
    const auto& settings = job.importSettings.categorySettings;
    if (!settings.mergesAnyMonoPairs()) co_return;

    StereoRun state;
    state.sessionNames = co_await context.session.trackNames(false);
    const auto project = job.scopedEdited();
    const LiveName liveName = [&](const Track& t) { return context.proToolsName(t); };
    const auto found = pairs(state.sessionNames, explicitPairs(project, liveName));
    if (found.empty()) co_return;

    const auto report = co_await context.session.sessionReport();
    state.text = norvi::protools::SessionTextParser::parse(report, {});
    for (const auto& track : state.text.tracks)
        state.clipRows[track.name] = static_cast<std::int64_t>(track.rows.size());
    for (const auto& track : project.tracks)
        state.liveCategories.emplace(context.proToolsName(track), track.category);
    state.taken = {state.sessionNames.begin(), state.sessionNames.end()};

    for (const auto& pair : found) {
        if (job.splitCategories && !liveCategory(state, pair.left) && !liveCategory(state, pair.right))
            continue;
        if (!settings.mergesMonoPairs(pairCategory(state, pair))) continue;
        const auto leftRows = clipRowsOf(state, pair.left), rightRows = clipRowsOf(state, pair.right);
        if (!leftRows || !rightRows) {
            Log::ptsl().info("[Stereo] Not in the session text, kept as they are: " + pair.left + " + " +
                             pair.right);
            continue;
        }
        if (*leftRows == 0 && *rightRows == 0) {
            auto deleting = TrackDeletionGuard::deleteTracks(context.session, {pair.left, pair.right}, {},
                                                             knownText(state, {pair.left, pair.right}));
            const auto outcome = co_await std::move(deleting);
            state.changed.insert({pair.left, pair.right});
            const auto left = outcome.remaining({pair.left, pair.right});
            if (!left.empty())
                Log::ptsl().error("[Stereo] Empty pair not deleted: " + NameList::quoted(left));
            continue;
        }
        auto merging = mergePair(context, project, pair, state);
        co_await std::move(merging);
    }

    if (state.lost.empty() && state.unconfirmed.empty()) co_return;
    std::vector<IssueItem> items;
    for (const auto* clips : {&state.lost, &state.unconfirmed})
        for (const auto& clip : *clips)
            items.push_back(IssueItem{clip.track, clip.name, std::nullopt});
    std::string message = "Clips are on neither track after a failed stereo merge: ";
    if (!state.lost.empty()) message += ClipTransferResult::describe(state.lost);
    if (!state.unconfirmed.empty())
        message += std::string(state.lost.empty() ? "" : "; ") +
                   "not confirmed: " + ClipTransferResult::describe(state.unconfirmed);
    throw ImportStepError(message, true, std::move(items));
}

} // namespace kadro
