// The matcher's width changes and clip moves onto the template copies.
#include "KadroApp/Pipeline/Template/TemplateTrackMatcher.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "KadroApp/Pipeline/Gestures/ClipTransfer.h"
#include "KadroApp/Pipeline/Gestures/TrackDeletionGuard.h"
#include "KadroApp/Pipeline/NameList.h"
#include "KadroApp/ProTools/ProToolsSessionError.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Async/Uninterrupted.h"
#include "KadroShared/Core/Utils/Log.h"

#include "NorviProToolsKit/SessionText/SessionTextParser.h"

#include <algorithm>
#include <stdexcept>

namespace kadro {

namespace {

bool listsName(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The copies a width change left at the other width: those the error names, else the whole batch.
std::vector<std::string> copiesLeftAtWidth(std::exception_ptr failure,
                                           const std::vector<std::string>& batch) {
    try {
        std::rethrow_exception(failure);
    } catch (const ProToolsSessionError& e) {
        if (e.kind() != ProToolsSessionError::Case::channelWidthNotChanged) return batch;
        std::vector<std::string> left;
        for (const auto& name : batch)
            if (listsName(e.tracks(), name)) left.push_back(name);
        return left;
    } catch (...) {
        return batch;
    }
}

// Removes the pairs whose copy (or incoming track) is named, returning their incoming names.
std::vector<std::string> setAsidePairs(std::vector<TemplateTrackMatcher::Pair>& pairs,
                                       const std::vector<std::string>& names, bool byIncoming,
                                       std::vector<std::string>& copies) {
    std::vector<std::string> incoming;
    std::erase_if(pairs, [&](const TemplateTrackMatcher::Pair& p) {
        if (!listsName(names, byIncoming ? p.incoming : p.copy)) return false;
        incoming.push_back(p.incoming);
        copies.push_back(p.copy);
        return true;
    });
    return incoming;
}

const char* guardKeepReason(TrackDeletionGuard::Keep reason) {
    switch (reason) {
    case TrackDeletionGuard::Keep::holdsClips:
        return "it still holds clips";
    case TrackDeletionGuard::Keep::unreadable:
        return "the session could not be read to check it is empty";
    case TrackDeletionGuard::Keep::unlisted:
        return "the session text does not list it";
    case TrackDeletionGuard::Keep::folder:
        return "it is a folder";
    case TrackDeletionGuard::Keep::notAudio:
        return "it is not an audio track";
    }
    return "";
}

// The transfers onto the copies: the whole timeline in one cut and one paste, the paste tried again
// only when the session shows the first did not act.
ClipTransferOptions copyTransferOptions() {
    ClipTransferOptions options;
    options.afterPaste = 500;
    options.pasteAttempts = 2;
    return options;
}

// The failure of a transfer onto `to`, none when every clip landed.
std::exception_ptr copyTransferFailure(const ClipTransferResult& result, const std::string& to) {
    if (result.succeeded()) return nullptr;
    const auto cause =
        result.failure ? describeFailure(result.failure) : "the clips did not land on " + Log::quoted(to);
    if (!result.lost.empty() || !result.unconfirmed.empty())
        return std::make_exception_ptr(ClipTransferError(cause, result.lost, result.unconfirmed));
    if (result.failure) return result.failure;
    return std::make_exception_ptr(std::runtime_error(cause));
}

} // namespace

TemplateTrackMatcher::WidthPlan TemplateTrackMatcher::widthPlan(const std::vector<Pair>& pairs,
                                                                Width seedWidth) {
    WidthPlan plan;
    for (const auto& pair : pairs) {
        if (pair.width == Width::unknown || pair.width == Width::other)
            plan.unknown.push_back(pair.incoming);
        else if (pair.width == Width::mono && seedWidth != Width::mono)
            plan.toMono.push_back(pair.copy);
        else if (pair.width == Width::stereo && seedWidth != Width::stereo)
            plan.toStereo.push_back(pair.copy);
    }
    return plan;
}

asio::awaitable<void> TemplateTrackMatcher::matchWidths(std::vector<PreparedGroup>& groups,
                                                        std::vector<std::string>& warnings) {
    // Each group's plan against its own seed; one change per width serves them all.
    std::vector<WidthPlan> plans(groups.size());
    WidthPlan all;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const auto& seed = groups[g].seed;
        const auto& pairs = groups[g].pairs;
        if (pairs.empty()) continue;
        if (seed.width == Width::unknown || seed.width == Width::other) {
            std::vector<std::string> incoming;
            for (const auto& p : pairs)
                incoming.push_back(p.incoming);
            Log::ptsl().error("[Template] " + Log::quoted(seed.name) +
                              " reports no mono/stereo width: its copies keep it, check " +
                              NameList::quoted(incoming));
            continue;
        }
        plans[g] = widthPlan(pairs, seed.width);
        all.toMono.insert(all.toMono.end(), plans[g].toMono.begin(), plans[g].toMono.end());
        all.toStereo.insert(all.toStereo.end(), plans[g].toStereo.begin(), plans[g].toStereo.end());
    }
    for (const bool toStereo : {false, true}) {
        const auto& batch = toStereo ? all.toStereo : all.toMono;
        if (batch.empty()) continue;
        std::exception_ptr failure;
        try {
            auto changing = session_.changeChannelWidth(batch, toStereo);
            co_await std::move(changing);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) continue;
        const auto left = copiesLeftAtWidth(failure, batch);
        if (left.empty()) continue;
        std::vector<std::string> copies;
        std::vector<std::vector<std::string>> incoming;
        for (auto& group : groups)
            incoming.push_back(setAsidePairs(group.pairs, left, false, copies));
        auto discarding = discard(copies);
        co_await std::move(discarding);
        for (const auto& names : incoming)
            if (!names.empty())
                warnings.push_back("The copies for " + NameList::quoted(names) + " could not be made " +
                                   (toStereo ? "stereo" : "mono") + ": left as imported");
    }
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (plans[g].unknown.empty()) continue;
        std::vector<std::string> copies;
        setAsidePairs(groups[g].pairs, plans[g].unknown, true, copies);
        auto discarding = discard(copies);
        co_await std::move(discarding);
        warnings.push_back("The width of " + NameList::quoted(plans[g].unknown) +
                           " is neither mono nor stereo: left as imported");
    }
}

asio::awaitable<bool> TemplateTrackMatcher::placeWide(const Pair& pair, std::int64_t channels, std::string after,
                                                      const ProToolsTrackInfo& seed, Outcome& outcome) {
    std::exception_ptr failure;
    try {
        auto creating = session_.createTrackAfter(pair.copy, channels, std::move(after));
        co_await std::move(creating);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return true;
    outcome.warnings.push_back("A " + std::to_string(channels) + "-channel track for " +
                               Log::quoted(pair.incoming) + " could not be made beside " +
                               Log::quoted(seed.name) + " (" + describeFailure(failure) +
                               "): left as imported");
    co_return false;
}

asio::awaitable<void> TemplateTrackMatcher::moveAll(std::vector<PendingMove> pending, Outcome& outcome) {
    if (pending.empty()) co_return;
    auto transferring = transferAll(pending);
    auto transfers = co_await std::move(transferring);
    // A stop ends no pair half-way: every copy ends under its track's name or goes.
    auto finishing = uninterrupted(finishMoves(std::move(pending), std::move(transfers), outcome));
    co_await std::move(finishing);
}

asio::awaitable<void> TemplateTrackMatcher::finishMoves(std::vector<PendingMove> pending, Transfers all,
                                                        Outcome& outcome) {
    // The emptied tracks go, and the copies of the moves that failed or never began, when a fresh read
    // (the moves' confirmation, when nothing moved after it) shows them empty: clips a failed put-back
    // left on a copy stay.
    const auto& transfers = all.each;
    std::vector<std::string> doomed;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const bool landed = transfers[i].begun && !transfers[i].failure;
        doomed.push_back(landed ? pending[i].pair.incoming : pending[i].pair.copy);
    }
    auto deleting = TrackDeletionGuard::deleteTracks(session_, doomed, {}, std::move(all.confirmed));
    const auto deletion = co_await std::move(deleting);

    for (std::size_t i = 0; i < pending.size(); ++i) {
        const auto& [pair, templateTrack] = pending[i];
        if (!transfers[i].begun) continue; // stopped first: the track as imported
        if (transfers[i].failure) {
            const auto kept = listsName(deletion.deleted, pair.copy)
                                  ? std::string()
                                  : "; its copy " + Log::quoted(pair.copy) + " is kept";
            outcome.warnings.push_back(Log::quoted(pair.incoming) +
                                       " could not be moved onto its template copy (" +
                                       describeFailure(transfers[i].failure) + "): left as imported" + kept);
            continue;
        }
        auto naming = nameCopy(pending[i], deletion.deleted, deletion.kept, outcome);
        co_await std::move(naming);
    }
}

asio::awaitable<TemplateTrackMatcher::Transfers>
TemplateTrackMatcher::transferAll(const std::vector<PendingMove>& pending) {
    Transfers all{std::vector<Transfer>(pending.size()), std::nullopt};
    auto& transfers = all.each;
    norvi::protools::ProToolsSessionText text;
    std::exception_ptr unreadable;
    try {
        auto reading = session_.sessionReport();
        text = norvi::protools::SessionTextParser::parse(co_await std::move(reading));
    } catch (...) {
        unreadable = std::current_exception();
    }
    if (unreadable && isAbortFailure(unreadable)) co_return all; // stopped: no move begun
    if (unreadable) {
        for (auto& transfer : transfers)
            transfer = {true, unreadable};
        co_return all;
    }

    // A track with nothing on it has nothing to move; the others go in lanes, one cut and one paste for
    // as many tracks as stand in the session in the order of their copies.
    const auto range = ClipTransfer::toSessionEnd(text);
    std::vector<std::size_t> withClips;
    for (std::size_t i = 0; i < pending.size(); ++i)
        if (ClipTransfer::clipSpan(text, {pending[i].pair.incoming})) withClips.push_back(i);
    const auto lanes = laneMoves(pending, withClips, text, range);
    std::vector<ClipTransferOnto> moves;
    for (const auto& lane : lanes)
        moves.push_back(lane.onto);
    ClipTransfer transfer(session_, copyTransferOptions());
    auto running = transfer.runEach(std::move(moves), std::move(text));
    const auto results = co_await std::move(running);

    // Every pair before the first pair of a move not begun was done; a cancelled run begins no later
    // move.
    std::size_t notBegun = pending.size();
    for (std::size_t k = results.size(); k < lanes.size(); ++k)
        for (const auto i : lanes[k].members)
            notBegun = std::min(notBegun, i);
    for (std::size_t i = 0; i < pending.size(); ++i)
        transfers[i].begun = i < notBegun;
    for (std::size_t k = 0; k < results.size(); ++k)
        for (const auto i : lanes[k].members) {
            transfers[i].begun = true;
            const auto& pair = pending[i].pair;
            transfers[i].failure = copyTransferFailure(resultOf(results[k], pair.incoming), pair.copy);
        }
    all.confirmed = transfer.confirmedText();
    co_return all;
}

std::vector<TemplateTrackMatcher::LaneMove>
TemplateTrackMatcher::laneMoves(const std::vector<PendingMove>& pending, std::vector<std::size_t> moving,
                                const norvi::protools::ProToolsSessionText& text, SampleRange range) {
    const auto position = [&text](const std::string& track) {
        const auto it = std::find_if(text.tracks.begin(), text.tracks.end(),
                                     [&](const auto& t) { return t.name == track; });
        return it - text.tracks.begin();
    };
    std::stable_sort(moving.begin(), moving.end(), [&](std::size_t a, std::size_t b) {
        return position(pending[a].pair.incoming) < position(pending[b].pair.incoming);
    });
    // Each track joins the lane whose last copy stands nearest before its own copy, else opens one: as
    // few lanes as the copies' order allows (the copies of one template track stand in their tracks'
    // order, so about one lane per template track).
    std::vector<LaneMove> lanes;
    std::vector<std::ptrdiff_t> lastCopyAt;
    for (const auto i : moving) {
        const auto& pair = pending[i].pair;
        const auto at = position(pair.copy);
        std::optional<std::size_t> best;
        if (at < static_cast<std::ptrdiff_t>(text.tracks.size()))
            for (std::size_t k = 0; k < lanes.size(); ++k)
                if (lanes[k].members.size() < tracksPerLane && lastCopyAt[k] < at &&
                    (!best || lastCopyAt[k] > lastCopyAt[*best]))
                    best = k;
        if (!best) {
            best = lanes.size();
            lanes.push_back({{ClipTransferMove{{}, range, 0}, {}, {}}, {}});
            lastCopyAt.push_back(at);
        }
        auto& lane = lanes[*best];
        lane.onto.move.sources.push_back(pair.incoming);
        lane.onto.lanes.push_back(pair.copy);
        lane.members.push_back(i);
        lastCopyAt[*best] = at;
    }
    // A lone track goes onto its copy as a plain move.
    for (auto& lane : lanes)
        if (lane.onto.lanes.size() == 1) {
            lane.onto.destination = lane.onto.lanes.front();
            lane.onto.lanes.clear();
        }
    return lanes;
}

ClipTransferResult TemplateTrackMatcher::resultOf(const ClipTransferResult& result, const std::string& track) {
    const auto onTrack = [&track](const std::vector<TransferredClip>& clips) {
        std::vector<TransferredClip> out;
        std::copy_if(clips.begin(), clips.end(), std::back_inserter(out),
                     [&](const TransferredClip& c) { return c.track == track; });
        return out;
    };
    ClipTransferResult own;
    own.moved = onTrack(result.moved);
    own.putBack = onTrack(result.putBack);
    own.lost = onTrack(result.lost);
    own.unconfirmed = onTrack(result.unconfirmed);
    own.failure = result.failure;
    return own;
}

asio::awaitable<void> TemplateTrackMatcher::nameCopy(const PendingMove& move,
                                                     const std::vector<std::string>& deleted,
                                                     const std::vector<TrackDeletionGuard::Kept>& kept,
                                                     Outcome& outcome) {
    const auto& incoming = move.pair.incoming;
    const auto& copy = move.pair.copy;
    outcome.moved.push_back(incoming);
    if (!listsName(deleted, incoming)) {
        outcome.renamed.emplace(incoming, copy);
        const auto keptHere = std::find_if(
            kept.begin(), kept.end(), [&](const TrackDeletionGuard::Kept& k) { return k.track == incoming; });
        if (keptHere != kept.end())
            outcome.warnings.push_back(Log::quoted(incoming) + " was kept (" +
                                       guardKeepReason(keptHere->reason) + "): its moved clips are on " +
                                       Log::quoted(copy) + ", which keeps that name");
        else
            outcome.warnings.push_back("The emptied " + Log::quoted(incoming) +
                                       " could not be deleted: its clips are on " + Log::quoted(copy) +
                                       ", which keeps that name");
        co_return;
    }

    std::exception_ptr renameFailure;
    try {
        auto renaming = session_.renameTrack(copy, incoming);
        co_await std::move(renaming);
    } catch (...) {
        renameFailure = std::current_exception();
    }
    if (renameFailure) {
        outcome.renamed.emplace(incoming, copy);
        outcome.warnings.push_back("The copy holding " + Log::quoted(incoming) +
                                   "'s clips could not be renamed: it is still " + Log::quoted(copy));
        co_return;
    }
    Log::ptsl().info("[Template] " + Log::quoted(incoming) + " \u2190 " + Log::quoted(move.templateTrack) +
                     " (via " + Log::quoted(copy) + ")");
}

asio::awaitable<void> TemplateTrackMatcher::moveClips(std::string from, std::string to,
                                                      ProToolsSessionControlling& on) {
    auto reading = on.sessionReport();
    const auto report = co_await std::move(reading);
    auto text = norvi::protools::SessionTextParser::parse(report);
    if (!ClipTransfer::clipSpan(text, {from})) co_return; // nothing on the track to move

    ClipTransfer transfer(on, copyTransferOptions());
    const auto range = ClipTransfer::toSessionEnd(text);
    auto moving = transfer.runEach({{ClipTransferMove{{from}, range, 0}, to}}, std::move(text));
    const auto results = co_await std::move(moving);
    if (results.empty()) co_return; // cancelled before the move began
    if (const auto failure = copyTransferFailure(results.front(), to)) std::rethrow_exception(failure);
}

asio::awaitable<void> TemplateTrackMatcher::discard(std::vector<std::string> names) {
    if (names.empty()) co_return;
    auto deleting = session_.deleteTracks(std::move(names));
    co_await std::move(deleting);
}

} // namespace kadro
