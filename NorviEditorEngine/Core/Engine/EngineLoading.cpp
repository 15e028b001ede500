/*
 * Decodes audio files on the workers and turns the results into lanes of the engine. A load starts
 * decodes that queue their results and wake it; it then builds lanes with makeTrack and hands them
 * to appendCoalescing. That parks them in `pendingAppends_` until a flush publishes all that has
 * gathered as one batch, and the load resumes. The queues and pending lists carry no lock: the
 * tasks spawned here that touch them are started on the main executor.
 */
#include "NorviEditorEngine/Core/Engine/EngineLoading.h"
#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "KadroShared/Core/Async/CancelSource.h"
#include "KadroShared/Core/Async/RunOn.h"
#include "KadroShared/Core/Async/TaskGroup.h"
#include "NorviEditorEngine/Core/Engine/LaneNames.h"
#include "NorviEditorEngine/Core/Engine/MainWaitList.h"

#include <algorithm>
#include <asio/this_coro.hpp>
#include <chrono>
#include <deque>
#include <limits>
#include <set>
#include <system_error>

namespace norvi::editor {

// decode fills either `model` or `error`. Callers test `error` first and then dereference `model`
// without a check, so a result with neither would break them.
struct EngineLoading::DecodeResult {
    std::filesystem::path file;
    std::optional<TrackModel> model;
    std::exception_ptr error;
};

// One batch of lanes on its way to the engine, shared by the flush and the callers waiting for it.
// The flag serves callers that look after the wake has already happened.
struct EngineLoading::PendingFlush {
    bool isPublished = false;
    MainWaitList published;
};

namespace {

// Decode results handed to the load on the main executor, in order of completion.
struct DecodeResults {
    std::deque<EngineLoading::DecodeResult> ready;
    MainWaitList arrived;
};

constexpr double silenceMinimum = 0.5; // seconds
constexpr double segmentMinimum = 0.3;

constexpr auto firstAppendPause = std::chrono::milliseconds(10);
constexpr auto furtherAppendPause = std::chrono::milliseconds(40);
constexpr auto appendGathering = std::chrono::nanoseconds(299'999'999); // no new pause begins after this

// The result is queued before the wake, so the load finds it when it looks again.
asio::awaitable<void> deliverDecode(asio::awaitable<EngineLoading::DecodeResult> decoding,
                                    std::shared_ptr<DecodeResults> results) {
    auto result = co_await std::move(decoding);
    results->ready.push_back(std::move(result));
    results->arrived.resumeAll();
}

// A failed file counts as settled too, so it can't hold back its lane. A placement without clips
// is settled from the start.
bool allSettled(const TrackPlacement& placement, const std::set<std::filesystem::path>& settled) {
    return std::all_of(placement.clips.begin(), placement.clips.end(), [&](const ClipPlacement& clip) {
        return settled.contains(EngineLoading::standardizedPath(clip.fileURL));
    });
}

} // namespace

// Purely lexical: "/a/b/../c.wav" becomes "/a/c.wav", while links are not resolved, so two links
// to one file count as two files. If no absolute path can be formed, the given path is normalised
// instead.
std::filesystem::path EngineLoading::standardizedPath(const std::filesystem::path& path) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    return (error ? path : absolute).lexically_normal();
}

asio::awaitable<EngineLoading::DecodeResult>
EngineLoading::decode(std::shared_ptr<TrackDecodeGate> gate, std::shared_ptr<const AudioFileLoading> loader,
                      std::filesystem::path file, std::int64_t baseBinSize, kadro::Executor workers,
                      kadro::CancelToken load) {
    co_await gate->acquire();
    DecodeResult result{file, std::nullopt, nullptr};
    const auto state =
        co_await asio::this_coro::cancellation_state; // not awaited inside a condition (GCC 12)
    // Checked only after the gate, since the load may have been cancelled while this decode queued
    // for its turn.
    if (kadro::isCancelled(state) || load.isCancelled()) {
        result.error = std::make_exception_ptr(
            std::system_error(std::make_error_code(std::errc::operation_canceled), "the load was cancelled"));
    } else {
        auto load = [loader, file, baseBinSize] { return loader->loadTrack(file, baseBinSize); };
        try {
            auto loading = kadro::runOn(workers, std::move(load));
            result.model = co_await std::move(loading);
        } catch (...) {
            // The error is stored, not rethrown, so that control reaches the release below; a slot
            // not given back would be lost to later decodes.
            result.error = std::current_exception();
        }
    }
    gate->release();
    co_return result;
}

asio::awaitable<void> EngineLoading::addTracks(std::vector<TrackPlacement> placements) {
    if (placements.empty()) co_return;
    // The previous setting is kept and put back at the end. With throwing left on, a cancellation
    // could leave this function at an await and skip the end of the undo group.
    const bool throwing = co_await asio::this_coro::throw_if_cancelled();
    co_await asio::this_coro::throw_if_cancelled(false); // a cancelled load still ends in order
    engine_.beginUndoGroup("Add Tracks");

    // Distinct files in order of first use, so a file shared by several clips is decoded once and
    // files needed early start early.
    std::vector<std::filesystem::path> files;
    std::set<std::filesystem::path> seen;
    for (const auto& placement : placements)
        for (const auto& clip : placement.clips)
            if (auto file = standardizedPath(clip.fileURL); seen.insert(file).second)
                files.push_back(std::move(file));

    auto results = std::make_shared<DecodeResults>();
    kadro::TaskGroup group(engine_.runtime_.main);
    std::size_t nextFile = 0;
    std::size_t outstanding = 0;
    kadro::CancelSource cancelled; // seen by decodes at once, before their task's own cancellation arrives
    // Starts the next file's decode as a child of the group.
    const auto startNext = [&files, &nextFile, &outstanding, &group, &results, &cancelled,
                            gate = engine_.decodeGate_, loader = engine_.loader_, bin = engine_.baseBinSize_,
                            workers = engine_.runtime_.workers] {
        auto decoding = decode(gate, loader, files[nextFile++], bin, workers, cancelled.token());
        group.spawn(deliverDecode(std::move(decoding), results), "decode");
        ++outstanding;
    };
    // Fills the window; after that each result starts one successor. With a width of 4 and 6
    // files, four start here and the fifth starts when the first result is taken.
    while (nextFile < files.size() && std::int64_t(nextFile) < engine_.decodeBatchWidth_)
        startNext();

    std::map<std::filesystem::path, TrackModel> models;
    std::set<std::filesystem::path> settled;
    std::size_t nextPlacement = 0;
    // The second condition lets the loop run even when there is no file to decode.
    while (outstanding > 0 || nextPlacement < placements.size()) {
        if (outstanding > 0 && results->ready.empty()) {
            // The callback only stops the decodes. The load itself goes on collecting until
            // nothing is outstanding.
            auto arrival = results->arrived.wait([&group, &cancelled] {
                cancelled.cancel();
                group.cancelAll();
            });
            co_await std::move(arrival);
            continue;
        }
        if (outstanding > 0) {
            auto result = std::move(results->ready.front());
            results->ready.pop_front();
            --outstanding;
            // Started before any lane is appended, because an append waits for its flush and the
            // window would stand partly empty meanwhile.
            if (nextFile < files.size()) startNext();
            settled.insert(result.file);
            if (result.error)
                engine_.assign(engine_.loadError, result.error);
            else
                models.insert_or_assign(result.file, std::move(*result.model));
        }
        // Strictly in placement order: if the second placement's file settles first, its lane
        // waits until the first placement's files have settled too, and then both are appended in
        // turn.
        for (; nextPlacement < placements.size() && allSettled(placements[nextPlacement], settled);
             ++nextPlacement)
            if (auto lane = makeTrack(placements[nextPlacement], models)) {
                auto append = appendCoalescing({std::move(*lane)});
                co_await std::move(append);
            }
        if (outstanding == 0) break; // whatever is left waits for no file
    }
    // The group is local, so its children are joined before it goes out of scope, and before the
    // undo group closes.
    auto joining = group.join();
    co_await std::move(joining);
    engine_.endUndoGroup();
    co_await asio::this_coro::throw_if_cancelled(throwing);
}

asio::awaitable<void> EngineLoading::addTrack(std::string name, TrackCategory category,
                                              std::vector<ClipPlacement> clips) {
    std::vector<TrackPlacement> one{TrackPlacement{std::move(name), std::move(category), std::move(clips)}};
    auto load = addTracks(std::move(one));
    co_await std::move(load);
}

asio::awaitable<void> EngineLoading::addTrack(std::filesystem::path url, std::string name, double startTime,
                                              bool splitOnSilence, bool trimLeadingSilence,
                                              TrackCategory category) {
    const bool throwing = co_await asio::this_coro::throw_if_cancelled();
    co_await asio::this_coro::throw_if_cancelled(
        false); // the decode runs on even when the caller is cancelled
    engine_.beginUndoGroup("Add Track");
    auto results = std::make_shared<DecodeResults>();
    auto decoding = decode(engine_.decodeGate_, engine_.loader_, standardizedPath(url), engine_.baseBinSize_,
                           engine_.runtime_.workers, {});
    // Spawned apart from the caller's task and with a default token, so the caller's cancellation
    // is not passed on to it.
    kadro::spawn(engine_.runtime_.main, deliverDecode(std::move(decoding), results), "decode");
    // Only a queued result ends the loop, since the code below takes the front of the queue
    // unchecked.
    while (results->ready.empty()) {
        auto arrival = results->arrived.wait();
        co_await std::move(arrival);
    }
    auto result = std::move(results->ready.front());
    if (result.error) {
        engine_.assign(engine_.loadError, result.error);
    } else {
        // The clip keeps the path as given; the standardized one serves the decode alone.
        // Splitting takes precedence when both silence options are set.
        const TrackClip whole(kadro::Uuid::random(), name, startTime, url, std::move(*result.model), 0);
        std::vector<TrackClip> clips{whole};
        if (splitOnSilence)
            clips = whole.segments(std::nullopt, silenceMinimum, segmentMinimum);
        else if (trimLeadingSilence)
            clips = {whole.trimmedLeadingSilence(std::nullopt, silenceMinimum, segmentMinimum)};
        Track lane(kadro::Uuid::random(), name, std::move(clips), 0, std::move(category));
        auto append = appendCoalescing({std::move(lane)});
        co_await std::move(append);
    }
    engine_.endUndoGroup();
    co_await asio::this_coro::throw_if_cancelled(throwing);
}

std::optional<Track>
EngineLoading::makeTrack(const TrackPlacement& placement,
                         const std::map<std::filesystem::path, TrackModel>& models) const {
    std::vector<const ClipPlacement*> order;
    for (const auto& clip : placement.clips)
        order.push_back(&clip);
    // The sort is stable, so clips with equal starts keep their listed order, and
    // resolvingOverlaps then keeps the last of them.
    std::stable_sort(order.begin(), order.end(), [](const ClipPlacement* a, const ClipPlacement* b) {
        return a->startTime < b->startTime;
    });
    std::vector<TrackClip> clips;
    for (const ClipPlacement* clip : order) {
        const auto model = models.find(standardizedPath(clip->fileURL));
        // Clips of failed files are left out. A lane that loses all its clips this way is not
        // created.
        if (model == models.end()) continue;
        clips.emplace_back(clip->id, clip->name.value_or(clip->fileURL.stem().string()), clip->startTime,
                           clip->fileURL, model->second, clip->sourceStart, clip->duration);
    }
    if (clips.empty()) return std::nullopt;
    return Track(kadro::Uuid::random(), placement.name, resolvingOverlaps(std::move(clips)), 0,
                 placement.category);
}

// Walks from the last clip to the first, with `boundary` as the start of the nearest kept clip to
// the right. Clips at 0–10 and 4–8: the second stays whole and sets the boundary to 4, then the
// first is cut to 0–4. What the first held after 8 is not brought back.
std::vector<TrackClip> EngineLoading::resolvingOverlaps(std::vector<TrackClip> clips) {
    double boundary = std::numeric_limits<double>::infinity();
    std::vector<bool> kept(clips.size(), false);
    for (std::size_t i = clips.size(); i-- > 0;) {
        TrackClip& clip = clips[i];
        // Drops a clip that starts together with a kept one, as nothing of it would remain.
        // Written as a negation, it also drops a NaN start.
        if (!(clip.startTime < boundary)) continue;
        kept[i] = true;
        if (clip.endTime() > boundary) {
            // The timeline position where the source runs out: start 2, a model of 10 seconds and
            // source start 3 give 9. The cut clip never reaches past it.
            const double sourceEnd = clip.startTime + clip.model.duration - clip.sourceStart;
            clip.duration = std::min(boundary, sourceEnd) - clip.startTime;
        }
        boundary = clip.startTime;
    }
    std::vector<TrackClip> survivors;
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (kept[i]) survivors.push_back(std::move(clips[i]));
    return survivors;
}

// The first caller opens a batch and spawns its flush; callers arriving before that flush collects
// the lanes join the same batch. Each returns once its lanes are published.
asio::awaitable<void> EngineLoading::appendCoalescing(std::vector<Track> lanes) {
    pendingAppends_.insert(pendingAppends_.end(), std::make_move_iterator(lanes.begin()),
                           std::make_move_iterator(lanes.end()));
    const bool starts = !pendingFlush_;
    if (starts) pendingFlush_ = std::make_shared<PendingFlush>();
    // A copy of its own, because the flush resets the member and may do so before the spawn
    // returns.
    const auto batch = pendingFlush_;
    // The flush may run at once, up to its first real pause.
    if (starts)
        kadro::spawn(engine_.runtime_.main, flush(WeakEngine(engine_.life_), batch, engine_.runtime_.clock),
                     "lane append");
    // The wake has already passed in this case, so waiting for it would not end.
    if (batch->isPublished) co_return;
    auto published = batch->published.wait();
    co_await std::move(published);
}

asio::awaitable<void> EngineLoading::flush(WeakEngine weak, std::shared_ptr<PendingFlush> batch,
                                           std::shared_ptr<kadro::Clock> clock) {
    const auto start = clock->now();
    // Locks the engine just long enough to read the count, so the flush doesn't keep it alive
    // through the pauses. An empty result means it is gone.
    const auto waiting = [&weak]() -> std::optional<std::size_t> {
        const auto life = weak.lock();
        return life ? std::optional(life->engine->loading_.pendingAppends_.size()) : std::nullopt;
    };
    if (auto noted = waiting()) {
        co_await clock->sleep(firstAppendPause);
        // Goes on pausing while new lanes keep arriving and stops at the first pause that brings
        // none. With exact timers and steady arrivals the checks fall at 10, 50, 90 and so on up
        // to 290 ms; that last one still starts a pause, and the flush publishes at about 330 ms.
        for (auto now = waiting(); now && *now != *noted && clock->now() - start <= appendGathering;
             now = waiting()) {
            noted = now;
            co_await clock->sleep(furtherAppendPause);
        }
    }
    const auto life = weak.lock();
    if (!life) co_return; // the engine is gone, and with it whoever waits for this batch
    EngineLoading& loading = life->engine->loading_;
    // List and batch are both detached before publishing, so lanes appended from here on open a
    // new batch with its own flush.
    auto lanes = std::exchange(loading.pendingAppends_, {});
    loading.pendingFlush_.reset();
    if (!lanes.empty()) loading.publishBatch(std::move(lanes));
    // Set before the wake, so a caller that checks the flag from now on doesn't wait.
    batch->isPublished = true;
    batch->published.resumeAll();
}

void EngineLoading::publishBatch(std::vector<Track> batch) {
    const auto base = std::int64_t(engine_.tracks().size());
    // Holds the keys of existing names and gains each new one below, so lanes within the batch
    // can't clash with each other either.
    std::unordered_set<std::string> taken;
    for (const auto& track : engine_.tracks())
        taken.insert(LaneNames::nameKey(track.name));
    for (std::size_t i = 0; i < batch.size(); ++i) {
        batch[i].name = LaneNames::uniqueTrackName(batch[i].name, taken);
        taken.insert(LaneNames::nameKey(batch[i].name));
        // Indices continue after the existing tracks: with 5 present, a batch of two gets 5 and 6.
        batch[i].index = base + std::int64_t(i);
    }
    // Works on a copy and assigns it once, so the whole batch arrives as one change. The follow-up
    // calls likewise run once per batch, not once per lane.
    auto next = engine_.tracks();
    next.insert(next.end(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
    engine_.assignTracks(std::move(next));
    engine_.handOverLanes();
    engine_.tempoGrid_.scheduleAutomaticTempoDetection();
}

} // namespace norvi::editor
