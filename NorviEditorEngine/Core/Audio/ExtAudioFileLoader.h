#pragma once
#include "NorviEditorEngine/Core/Protocols/AudioFileLoading.h"
#include "NorviEditorEngine/Core/Protocols/PyramidBuilding.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace norvi::editor {

// The engine's file decoder: reads a whole file as 32-bit float samples, chunk by chunk, into one
// pyramid builder per channel. No sample data outlives a chunk. Holds no state between loads, so
// one loader serves any number of concurrent loads.
class ExtAudioFileLoader final : public AudioFileLoading {
public:
    using BuilderFactory = std::function<std::unique_ptr<PyramidBuilding>(std::int64_t baseBinSize)>;

    // The most frames one read may ask for (their float bytes fit a 32-bit size).
    static constexpr std::int64_t maximumChunkFrames = 0x3FFFFFFF;
    // Reservations from a file's claimed length are capped; bins past this grow as they arrive.
    static constexpr std::int64_t maximumReservedBins = std::int64_t(1) << 18;

    // Without a factory the builders are VDSPPyramidBuilder with `computesRMS`; a factory is used
    // unchanged. Throws std::invalid_argument when `chunkFrames` lies outside 0 ... maximumChunkFrames.
    explicit ExtAudioFileLoader(std::int64_t chunkFrames = 65536, bool computesRMS = true,
                                BuilderFactory makeBuilder = nullptr);

    // Throws std::invalid_argument for a base bin size below 1 (before the file is opened) and
    // AudioFileLoadingError when the file cannot be decoded.
    TrackModel loadTrack(const std::filesystem::path& at, std::int64_t baseBinSize) const override;

    std::int64_t chunkFrames() const noexcept { return chunkFrames_; }

private:
    std::int64_t chunkFrames_;
    BuilderFactory makeBuilder_;
};

} // namespace norvi::editor
