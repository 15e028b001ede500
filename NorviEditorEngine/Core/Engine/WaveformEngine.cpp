/*
 * Loads one audio file for display and playback, and publishes the player's state. A load decodes
 * on the workers, then publishes the track and hands the file to the player. Loads may overlap,
 * and a run number lets only the newest one change the state.
 */
#include "NorviEditorEngine/Core/Engine/WaveformEngine.h"

#include "KadroShared/Core/Async/RunOn.h"

namespace norvi::editor {

WaveformEngine::WaveformEngine(std::shared_ptr<const AudioFileLoading> loader,
                               std::shared_ptr<AudioPlaying> player, std::int64_t baseBinSize,
                               kadro::Executor workers)
    : life_(std::make_shared<Life>(Life{this})), loader_(std::move(loader)), player_(std::move(player)),
      baseBinSize_(baseBinSize), workers_(std::move(workers)) {}

// A load still decoding finds the engine gone and ends without effect.
WaveformEngine::~WaveformEngine() = default;

asio::awaitable<void> WaveformEngine::load(std::filesystem::path url) {
    const auto run = ++loads_;
    assign(isLoading, true);
    assign(loadError, std::exception_ptr());
    // Held weakly during the decode, so a running load does not keep the engine's life token
    // alive; members are reached again only through the lock below.
    const std::weak_ptr<Life> weak = life_;
    auto decode = [loader = loader_, url, bins = baseBinSize_] { return loader->loadTrack(url, bins); };
    std::optional<TrackModel> model;
    std::exception_ptr error;
    try {
        auto decoding = kadro::runOn(workers_, std::move(decode));
        model = co_await std::move(decoding);
    } catch (...) {
        error = std::current_exception();
    }
    if (const auto life = weak.lock()) life->engine->finishLoad(run, url, std::move(model), error);
}

void WaveformEngine::finishLoad(std::uint64_t run, const std::filesystem::path& url,
                                std::optional<TrackModel> model, std::exception_ptr error) {
    // If run 1 ends after run 2 began, it returns here and isLoading stays true for run 2.
    if (run != loads_) return; // a newer load owns the state
    if (model) {
        // The track stays published even if the player then fails to load the file; only the error
        // is set.
        assign(track, std::move(model));
        try {
            player_->load(url);
        } catch (...) {
            assign(loadError, std::current_exception());
        }
    } else {
        assign(loadError, error);
    }
    assign(isLoading, false);
}

// Asks the player instead of assuming the outcome, since a play call need not lead to playback.
void WaveformEngine::readPlaying() {
    assign(isPlaying, player_->isPlaying());
}

void WaveformEngine::play() {
    player_->play();
    readPlaying();
}

void WaveformEngine::pause() {
    player_->pause();
    readPlaying();
}

void WaveformEngine::stop() {
    player_->stop();
    readPlaying();
}

void WaveformEngine::seek(std::int64_t toFrame) {
    player_->seek(toFrame);
    readPlaying();
}

} // namespace norvi::editor
