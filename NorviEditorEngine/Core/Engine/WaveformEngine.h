#pragma once
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Managers/ObservableObject.h"
#include "NorviEditorEngine/Core/Engine/Published.h"
#include "NorviEditorEngine/Core/Protocols/AudioFileLoading.h"
#include "NorviEditorEngine/Core/Protocols/AudioPlaying.h"

#include <asio/awaitable.hpp>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>

namespace norvi::editor {

// One audio file: its decoded model for display and the single-file player. Main thread only; the
// decode runs on the worker pool. The newest load wins: one that ends after a newer one started
// changes nothing.
class WaveformEngine final : public kadro::ObservableObject {
public:
    template <class T> using Field = Published<T, WaveformEngine>;

    WaveformEngine(std::shared_ptr<const AudioFileLoading> loader, std::shared_ptr<AudioPlaying> player,
                   std::int64_t baseBinSize, kadro::Executor workers);
    ~WaveformEngine() override;
    WaveformEngine(const WaveformEngine&) = delete;
    WaveformEngine& operator=(const WaveformEngine&) = delete;

    Field<std::optional<TrackModel>> track{std::nullopt};
    Field<bool> isLoading{false};
    Field<std::exception_ptr> loadError{nullptr}; // cleared when a load starts
    Field<bool> isPlaying{false};

    // Never throws: a failed decode or player load lands in `loadError`.
    asio::awaitable<void> load(std::filesystem::path url);
    std::int64_t currentFrame() const { return player_->currentFrame(); }
    void play();
    void pause();
    void stop();
    void seek(std::int64_t toFrame);

private:
    struct Life {
        WaveformEngine* engine;
    };
    template <class T> void assign(Field<T>& field, T value) {
        objectWillChange();
        field.assign(std::move(value));
    }
    void readPlaying();
    // Ends load number `run`, unless a newer one has started.
    void finishLoad(std::uint64_t run, const std::filesystem::path& url, std::optional<TrackModel> model,
                    std::exception_ptr error);

    std::shared_ptr<Life> life_;
    std::shared_ptr<const AudioFileLoading> loader_;
    std::shared_ptr<AudioPlaying> player_;
    std::int64_t baseBinSize_;
    kadro::Executor workers_;
    std::uint64_t loads_ = 0;
};

} // namespace norvi::editor
