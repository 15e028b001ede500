#pragma once
#include "NorviEditorEngine/Models/Track/TrackModel.h"

#include <cstdint>
#include <filesystem>

namespace norvi::editor {

// Decodes one audio file into a track model whose pyramids have `baseBinSize` frames per base bin.
// Called from background threads, several at once; a throw means that one file failed.
class AudioFileLoading {
public:
    virtual ~AudioFileLoading() = default;
    virtual TrackModel loadTrack(const std::filesystem::path& at, std::int64_t baseBinSize) const = 0;
};

} // namespace norvi::editor
