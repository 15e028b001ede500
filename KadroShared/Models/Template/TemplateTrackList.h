#pragma once
// The holder of the stored list of the chosen template's tracks ("templateTracks-v2.json", one JSON array
// of TemplateTrack records), and the conversion of the live track list into the template tracks a user
// can route categories to.
#include "KadroShared/Core/Protocols/ProToolsTrackInfo.h"
#include "KadroShared/Models/Template/TemplateTrack.h"

#include <filesystem>
#include <vector>

namespace kadro {

class TemplateTrackList {
public:
    explicit TemplateTrackList(const std::filesystem::path& directory)
        : fileURL_(directory / "templateTracks-v2.json") {}

    const std::filesystem::path& fileURL() const { return fileURL_; }

    // Replaces the file with the list as one JSON array, creating its folder; a failure is logged on the
    // general channel and leaves the previous file as it was.
    void store(const std::vector<TemplateTrack>& tracks) const;
    // Removes the file; nothing is reported when it cannot (or need not) be removed.
    void clear() const;

    // Audio and other tracks, and the folders that hold an audio track at any depth (by folder name),
    // in input order; a top-level track keeps its empty parent text.
    static std::vector<TemplateTrack> visibleTracks(const std::vector<ProToolsTrackInfo>& tracks);

private:
    std::filesystem::path fileURL_;
};

} // namespace kadro
