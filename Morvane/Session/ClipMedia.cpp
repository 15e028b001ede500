/*
 * Picks the WAV file a clip plays and reads its keys, remembering each lookup and each read,
 * failures included. The essence file is considered first, then the clip's source name, which is
 * looked up through the folder search.
 */
#include "Morvane/Session/ClipMedia.h"

#include <algorithm>
#include <cctype>

namespace morvane {

namespace {

bool isWAV(const ClipMedia::Path& path) {
    auto ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".wav";
}

bool isRegularFile(const ClipMedia::Path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

const WAVMetadataReader::Metadata* ClipMedia::wavKeys(const AAFClipParser::Clip& clip,
                                                      const std::optional<Path>& essenceFile) {
    std::optional<Path> media;
    // An essence file that is not a WAV still ends the choice: the source name is not tried and
    // the result is null.
    if (essenceFile) {
        if (isWAV(*essenceFile)) media = essenceFile;
    } else if (!clip.sourceFileName.empty()) {
        if (auto found = sourceMedia(clip.sourceFileName); found && isWAV(*found)) media = std::move(found);
    }
    return media ? wavMetadata(*media) : nullptr;
}

SourceMediaSearch& ClipMedia::search() {
    if (!search_) search_.emplace(SourceMediaSearch::existingFolders(aafFolder_));
    return *search_;
}

std::optional<ClipMedia::Path> ClipMedia::sourceMedia(const std::string& name) {
    auto it = found_.find(name);
    // A name that is not found is stored as an empty optional, so it is not searched for again.
    if (it == found_.end()) it = found_.emplace(name, search().find(name)).first;
    return it->second;
}

const WAVMetadataReader::Metadata* ClipMedia::wavMetadata(const Path& file) {
    auto it = read_.find(file);
    if (it == read_.end())
        it = read_
                 .emplace(file,
                          isRegularFile(file) ? std::optional(WAVMetadataReader::read(file)) : std::nullopt)
                 .first;
    // The pointer leads into a map node, which stays put as other files are added, so it is good
    // for as long as this object lives.
    return it->second ? &*it->second : nullptr;
}

} // namespace morvane
