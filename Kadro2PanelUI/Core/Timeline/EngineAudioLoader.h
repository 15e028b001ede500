#pragma once
// The panel's audio loader for the editor engine: real files through the engine's decoder, silent
// placeholder addresses as flat models without touching the disk, and undecodable files as a day of
// silence (logged once). Every answer is kept by address for the loader's life. Thread-safe: the lock
// guards only the cache, never a decode.
#include "NorviEditorEngine/Core/Audio/ExtAudioFileLoader.h"
#include "NorviEditorEngine/Core/Protocols/AudioFileLoading.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace kadro {

class EngineAudioLoader final : public norvi::editor::AudioFileLoading {
public:
    // The longest silence a model is made for: a placeholder asking for more, or for a length that is
    // not a number, gets this, as an undecodable file does.
    static constexpr double longestSilence = 86400;

    EngineAudioLoader();

    norvi::editor::TrackModel loadTrack(const std::filesystem::path& at, std::int64_t baseBinSize) const override;

    // The silence a placeholder address asks for, as written or as the engine standardised it; none
    // for any other address.
    static std::optional<double> silenceSeconds(const std::filesystem::path& of);

    // Models made so far, decoded or silent: one per address unless two first calls for it overlap.
    std::size_t decodes() const;
    // Forgets every model, so the next project's audio is decoded afresh.
    void clearCache();

private:
    static norvi::editor::TrackModel flatModel(double seconds, std::int64_t baseBinSize);

    norvi::editor::ExtAudioFileLoader decoder_;
    mutable std::mutex mutex_;
    mutable std::unordered_map<std::string, norvi::editor::TrackModel> cache_;
    mutable std::size_t decodes_ = 0;
};

} // namespace kadro
