#pragma once
#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/Executor.h"
#include "NorviEditorEngine/Core/Engine/EngineLife.h"
#include "NorviEditorEngine/Core/Engine/TrackDecodeGate.h"
#include "NorviEditorEngine/Core/Protocols/AudioFileLoading.h"
#include "NorviEditorEngine/Models/Track/Track.h"
#include "NorviEditorEngine/Models/Track/TrackPlacement.h"

#include <asio/awaitable.hpp>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norvi::editor {

class MultiTrackEngine;

// The engine's track loading: each distinct file of a load decoded once, at most the decode width at a
// time, lanes built in placement order as soon as their files have settled and appended in coalesced
// batches. None throws: a failed file is reported in the engine's `loadError`.
class EngineLoading {
public:
    explicit EngineLoading(MultiTrackEngine& engine) : engine_(engine) {}

    asio::awaitable<void> addTracks(std::vector<TrackPlacement> placements);
    asio::awaitable<void> addTrack(std::string name, TrackCategory category,
                                   std::vector<ClipPlacement> clips);
    asio::awaitable<void> addTrack(std::filesystem::path url, std::string name, double startTime,
                                   bool splitOnSilence, bool trimLeadingSilence, TrackCategory category);
    // The lane's clips (sorted by start) with every overlap cut: a later clip wins over an earlier one.
    static std::vector<TrackClip> resolvingOverlaps(std::vector<TrackClip> clips);
    // A file's identity: its lexically normal absolute path.
    static std::filesystem::path standardizedPath(const std::filesystem::path& path);

    // One file's decode: its model or the error that ended it.
    struct DecodeResult;

private:
    struct PendingFlush;

    static asio::awaitable<DecodeResult> decode(std::shared_ptr<TrackDecodeGate> gate,
                                                std::shared_ptr<const AudioFileLoading> loader,
                                                std::filesystem::path file, std::int64_t baseBinSize,
                                                kadro::Executor workers, kadro::CancelToken load);
    std::optional<Track> makeTrack(const TrackPlacement& placement,
                                   const std::map<std::filesystem::path, TrackModel>& models) const;
    asio::awaitable<void> appendCoalescing(std::vector<Track> lanes);
    static asio::awaitable<void> flush(WeakEngine weak, std::shared_ptr<PendingFlush> batch,
                                       std::shared_ptr<kadro::Clock> clock);
    void publishBatch(std::vector<Track> batch);

    MultiTrackEngine& engine_;
    std::vector<Track> pendingAppends_;
    std::shared_ptr<PendingFlush> pendingFlush_;
};

} // namespace norvi::editor
