// Track loading of MultiTrackEngine: each distinct file of a load decoded once, at most the decode
// width at a time, lanes built and appended in placement order as soon as their files have settled.
#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "KadroShared/Core/Async/CancelSource.h"
#include "KadroShared/Core/Async/RunOn.h"
#include "KadroShared/Core/Async/TaskGroup.h"
#include "NorviEditorEngine/Core/Engine/MainWaitList.h"

#include <algorithm>
#include <asio/this_coro.hpp>
#include <deque>
#include <limits>
#include <set>
#include <system_error>

namespace norvi::editor {

struct MultiTrackEngine::DecodeResult {
    std::filesystem::path file;
    std::optional<TrackModel> model;
    std::exception_ptr error;
};

namespace {

// Decode results handed to the load on the main executor, in order of completion.
struct DecodeResults {
    std::deque<MultiTrackEngine::DecodeResult> ready;
    MainWaitList arrived;
};

constexpr double silenceMinimum = 0.5; // seconds
constexpr double segmentMinimum = 0.3;

asio::awaitable<void> deliverDecode(asio::awaitable<MultiTrackEngine::DecodeResult> decoding,
                                    std::shared_ptr<DecodeResults> results) {
    auto result = co_await std::move(decoding);
    results->ready.push_back(std::move(result));
    results->arrived.resumeAll();
}

bool allSettled(const TrackPlacement& placement, const std::set<std::filesystem::path>& settled) {
    return std::all_of(placement.clips.begin(), placement.clips.end(), [&](const ClipPlacement& clip) {
        return settled.contains(MultiTrackEngine::standardizedPath(clip.fileURL));
    });
}

} // namespace

std::filesystem::path MultiTrackEngine::standardizedPath(const std::filesystem::path& path) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    return (error ? path : absolute).lexically_normal();
}

asio::awaitable<MultiTrackEngine::DecodeResult>
MultiTrackEngine::decode(std::shared_ptr<TrackDecodeGate> gate,
                         std::shared_ptr<const AudioFileLoading> loader, std::filesystem::path file,
                         std::int64_t baseBinSize, kadro::Executor workers, kadro::CancelToken load) {
    co_await gate->acquire();
    DecodeResult result{file, std::nullopt, nullptr};
    const auto state =
        co_await asio::this_coro::cancellation_state; // not awaited inside a condition (GCC 12)
    if (kadro::isCancelled(state) || load.isCancelled()) {
        result.error = std::make_exception_ptr(
            std::system_error(std::make_error_code(std::errc::operation_canceled), "the load was cancelled"));
    } else {
        auto load = [loader, file, baseBinSize] { return loader->loadTrack(file, baseBinSize); };
        try {
            auto loading = kadro::runOn(workers, std::move(load));
            result.model = co_await std::move(loading);
        } catch (...) {
            result.error = std::current_exception();
        }
    }
    gate->release();
    co_return result;
}

asio::awaitable<void> MultiTrackEngine::addTracks(std::vector<TrackPlacement> placements) {
    if (placements.empty()) co_return;
    const bool throwing = co_await asio::this_coro::throw_if_cancelled();
    co_await asio::this_coro::throw_if_cancelled(false); // a cancelled load still ends in order
    beginUndoGroup("Add Tracks");

    std::vector<std::filesystem::path> files;
    std::set<std::filesystem::path> seen;
    for (const auto& placement : placements)
        for (const auto& clip : placement.clips)
            if (auto file = standardizedPath(clip.fileURL); seen.insert(file).second)
                files.push_back(std::move(file));

    auto results = std::make_shared<DecodeResults>();
    kadro::TaskGroup group(runtime_.main);
    std::size_t nextFile = 0;
    std::size_t outstanding = 0;
    kadro::CancelSource cancelled; // seen by decodes at once, before their task's own cancellation arrives
    // Starts the next file's decode as a child of the group.
    const auto startNext = [&files, &nextFile, &outstanding, &group, &results, &cancelled, gate = decodeGate_,
                            loader = loader_, bin = baseBinSize_, workers = runtime_.workers] {
        auto decoding = decode(gate, loader, files[nextFile++], bin, workers, cancelled.token());
        group.spawn(deliverDecode(std::move(decoding), results), "decode");
        ++outstanding;
    };
    while (nextFile < files.size() && std::int64_t(nextFile) < decodeBatchWidth_)
        startNext();

    std::map<std::filesystem::path, TrackModel> models;
    std::set<std::filesystem::path> settled;
    std::size_t nextPlacement = 0;
    while (outstanding > 0 || nextPlacement < placements.size()) {
        if (outstanding > 0 && results->ready.empty()) {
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
            if (nextFile < files.size()) startNext();
            settled.insert(result.file);
            if (result.error)
                assign(loadError, result.error);
            else
                models.insert_or_assign(result.file, std::move(*result.model));
        }
        for (; nextPlacement < placements.size() && allSettled(placements[nextPlacement], settled);
             ++nextPlacement)
            if (auto lane = makeTrack(placements[nextPlacement], models)) {
                auto append = appendCoalescing({std::move(*lane)});
                co_await std::move(append);
            }
        if (outstanding == 0) break; // whatever is left waits for no file
    }
    auto joining = group.join();
    co_await std::move(joining);
    endUndoGroup();
    co_await asio::this_coro::throw_if_cancelled(throwing);
}

asio::awaitable<void> MultiTrackEngine::addTrack(std::string name, TrackCategory category,
                                                 std::vector<ClipPlacement> clips) {
    std::vector<TrackPlacement> one{TrackPlacement{std::move(name), std::move(category), std::move(clips)}};
    auto load = addTracks(std::move(one));
    co_await std::move(load);
}

asio::awaitable<void> MultiTrackEngine::addTrack(std::filesystem::path url, std::string name,
                                                 double startTime, bool splitOnSilence,
                                                 bool trimLeadingSilence, TrackCategory category) {
    const bool throwing = co_await asio::this_coro::throw_if_cancelled();
    co_await asio::this_coro::throw_if_cancelled(
        false); // the decode runs on even when the caller is cancelled
    beginUndoGroup("Add Track");
    auto results = std::make_shared<DecodeResults>();
    auto decoding = decode(decodeGate_, loader_, standardizedPath(url), baseBinSize_, runtime_.workers, {});
    kadro::spawn(runtime_.main, deliverDecode(std::move(decoding), results), "decode");
    while (results->ready.empty()) {
        auto arrival = results->arrived.wait();
        co_await std::move(arrival);
    }
    auto result = std::move(results->ready.front());
    if (result.error) {
        assign(loadError, result.error);
    } else {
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
    endUndoGroup();
    co_await asio::this_coro::throw_if_cancelled(throwing);
}

std::optional<Track>
MultiTrackEngine::makeTrack(const TrackPlacement& placement,
                            const std::map<std::filesystem::path, TrackModel>& models) const {
    std::vector<const ClipPlacement*> order;
    for (const auto& clip : placement.clips)
        order.push_back(&clip);
    std::stable_sort(order.begin(), order.end(), [](const ClipPlacement* a, const ClipPlacement* b) {
        return a->startTime < b->startTime;
    });
    std::vector<TrackClip> clips;
    for (const ClipPlacement* clip : order) {
        const auto model = models.find(standardizedPath(clip->fileURL));
        if (model == models.end()) continue;
        clips.emplace_back(clip->id, clip->name.value_or(clip->fileURL.stem().string()), clip->startTime,
                           clip->fileURL, model->second, clip->sourceStart, clip->duration);
    }
    if (clips.empty()) return std::nullopt;
    return Track(kadro::Uuid::random(), placement.name, resolvingOverlaps(std::move(clips)), 0,
                 placement.category);
}

std::vector<TrackClip> MultiTrackEngine::resolvingOverlaps(std::vector<TrackClip> clips) {
    double boundary = std::numeric_limits<double>::infinity();
    std::vector<bool> kept(clips.size(), false);
    for (std::size_t i = clips.size(); i-- > 0;) {
        TrackClip& clip = clips[i];
        if (!(clip.startTime < boundary)) continue;
        kept[i] = true;
        if (clip.endTime() > boundary) {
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

} // namespace norvi::editor
