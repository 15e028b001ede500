// The matcher's width changes and clip moves onto the template copies.
#include "KadroApp/Pipeline/Template/TemplateTrackMatcher.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "KadroApp/Pipeline/Gestures/ClipTransfer.h"
#include "KadroApp/Pipeline/Gestures/TrackDeletionGuard.h"
#include "KadroApp/Pipeline/NameList.h"
#include "KadroApp/ProTools/ProToolsSessionError.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"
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

asio::awaitable<std::vector<TemplateTrackMatcher::Pair>>
TemplateTrackMatcher::matchWidths(std::vector<Pair> pairs, const ProToolsTrackInfo& seed,
                                  std::vector<std::string>& warnings) {
    if (seed.width == Width::unknown || seed.width == Width::other) {
        std::vector<std::string> incoming;
        for (const auto& p : pairs)
            incoming.push_back(p.incoming);
        Log::ptsl().error("[Template] " + Log::quoted(seed.name) +
                          " reports no mono/stereo width: its copies keep it, check " +
                          NameList::quoted(incoming));
        co_return pairs;
    }
    const auto plan = widthPlan(pairs, seed.width);
    for (const bool toStereo : {false, true}) {
        const auto& batch = toStereo ? plan.toStereo : plan.toMono;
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
        const auto incoming = setAsidePairs(pairs, left, false, copies);
        auto discarding = discard(copies);
        co_await std::move(discarding);
        warnings.push_back("The copies for " + NameList::quoted(incoming) + " could not be made " +
                           (toStereo ? "stereo" : "mono") + ": left as imported");
    }
    if (!plan.unknown.empty()) {
        std::vector<std::string> copies;
        setAsidePairs(pairs, plan.unknown, true, copies);
        auto discarding = discard(copies);
        co_await std::move(discarding);
        warnings.push_back("The width of " + NameList::quoted(plan.unknown) +
                           " is neither mono nor stereo: left as imported");
    }
    co_return pairs;
}

asio::awaitable<void> TemplateTrackMatcher::placeWide(Pair pair, std::int64_t channels, ProToolsTrackInfo seed,
                                                      std::string templateTrack, Outcome& outcome) {
    std::exception_ptr failure;
    try {
        auto creating = session_.createTrack(pair.copy, channels, seed.name);
        co_await std::move(creating);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        outcome.warnings.push_back("A " + std::to_string(channels) + "-channel track for " +
                                   Log::quoted(pair.incoming) + " could not be made beside " +
                                   Log::quoted(seed.name) + " (" + describeFailure(failure) +
                                   "): left as imported");
        co_return;
    }
    auto moving = movePair(pair, templateTrack, outcome);
    co_await std::move(moving);
}

asio::awaitable<void> TemplateTrackMatcher::movePair(const Pair& pair, const std::string& templateTrack,
                                                     Outcome& outcome) {
    const auto& incoming = pair.incoming;
    const auto& copy = pair.copy;
    std::exception_ptr moveFailure;
    try {
        auto moving = moveClips(incoming, copy, session_);
        co_await std::move(moving);
    } catch (...) {
        moveFailure = std::current_exception();
    }
    if (moveFailure) {
        // The copy goes only when it is empty: clips a failed put-back left on it stay.
        auto deleting = TrackDeletionGuard::deleteTracks(session_, {copy});
        const auto cleanup = co_await std::move(deleting);
        const auto kept =
            listsName(cleanup.deleted, copy) ? std::string() : "; its copy " + Log::quoted(copy) + " is kept";
        outcome.warnings.push_back(Log::quoted(incoming) + " could not be moved onto its template copy (" +
                                   describeFailure(moveFailure) + "): left as imported" + kept);
        co_return;
    }
    outcome.moved.push_back(incoming);

    auto deleting = TrackDeletionGuard::deleteTracks(session_, {incoming});
    const auto deletion = co_await std::move(deleting);
    if (!listsName(deletion.deleted, incoming)) {
        outcome.renamed.emplace(incoming, copy);
        if (!deletion.kept.empty())
            outcome.warnings.push_back(
                Log::quoted(incoming) + " was kept (" + guardKeepReason(deletion.kept.front().reason) +
                "): its moved clips are on " + Log::quoted(copy) + ", which keeps that name");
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
    Log::ptsl().info("[Template] " + Log::quoted(incoming) + " \u2190 " + Log::quoted(templateTrack) +
                     " (via " + Log::quoted(copy) + ")");
}

asio::awaitable<void> TemplateTrackMatcher::moveClips(std::string from, std::string to,
                                                      ProToolsSessionControlling& on) {
    auto reading = on.sessionReport();
    const auto report = co_await std::move(reading);
    const auto text = norvi::protools::SessionTextParser::parse(report);
    if (!ClipTransfer::clipSpan(text, {from})) co_return; // nothing on the track to move

    ClipTransferOptions options;
    options.afterPaste = 500;
    options.pasteAttempts = 2; // a second paste only when the session text shows the first did not act
    ClipTransfer transfer(on, options);
    auto moving = transfer.run({ClipTransferMove{{from}, ClipTransfer::toSessionEnd(text), 0}}, to);
    const auto result = co_await std::move(moving);
    if (result.succeeded()) co_return;
    const auto cause =
        result.failure ? describeFailure(result.failure) : "the clips did not land on " + Log::quoted(to);
    if (!result.lost.empty() || !result.unconfirmed.empty())
        throw ClipTransferError(cause, result.lost, result.unconfirmed);
    if (result.failure) std::rethrow_exception(result.failure);
    throw std::runtime_error(cause);
}

asio::awaitable<void> TemplateTrackMatcher::discard(std::vector<std::string> names) {
    if (names.empty()) co_return;
    auto deleting = session_.deleteTracks(std::move(names));
    co_await std::move(deleting);
}

} // namespace kadro
