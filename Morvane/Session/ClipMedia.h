#pragma once
#include "Morvane/Domain/AAFClipParser.h"
#include "Morvane/Domain/SourceMediaSearch.h"
#include "Morvane/Session/WAVMetadataReader.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

namespace morvane {

// The WAV files clips play and their metadata, looked up on disk once per document: clips that
// share a source name or a file share the answer.
class ClipMedia {
public:
    using Path = std::filesystem::path;

    explicit ClipMedia(const Path& aafFolder) : aafFolder_(aafFolder) {}

    // The keys of the WAV file the clip plays, when it plays one on disk: they stand in place of
    // the clip's own where both have a key.
    const WAVMetadataReader::Metadata* wavKeys(const AAFClipParser::Clip& clip,
                                               const std::optional<Path>& essenceFile);

    // The media folders beside the file, looked for and listed when first needed.
    SourceMediaSearch& search();

private:
    std::optional<Path> sourceMedia(const std::string& name);
    // Nothing for a path that is not a regular file.
    const WAVMetadataReader::Metadata* wavMetadata(const Path& file);

    Path aafFolder_;
    std::optional<SourceMediaSearch> search_;
    std::unordered_map<std::string, std::optional<Path>> found_;
    std::map<Path, std::optional<WAVMetadataReader::Metadata>> read_;
};

} // namespace morvane
