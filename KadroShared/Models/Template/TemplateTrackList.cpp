/*
 * Reduces the live track list to the template tracks offered for routing, and keeps such a list on
 * disk. Folders are judged first, by climbing parent names from each audio track, and only then is
 * the list filtered. Saving turns a failure into a log line instead of throwing it.
 */
#include "KadroShared/Models/Template/TemplateTrackList.h"

#include "KadroShared/Core/Utils/AtomicFile.h"
#include "KadroShared/Core/Utils/Log.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace kadro {
namespace {

// Every folder name above an audio track, climbing parent names until the top or a loop.
std::unordered_set<std::string> foldersInUse(const std::vector<ProToolsTrackInfo>& tracks) {
    std::unordered_map<std::string, std::string> parentOf; // the first entry of a name decides
    for (const auto& t : tracks)
        parentOf.try_emplace(t.name, t.parentFolder);
    std::unordered_set<std::string> used;
    for (const auto& t : tracks) {
        if (t.kind != ProToolsTrackInfo::Kind::audio) continue;
        std::unordered_set<std::string> visited;
        for (auto current = t.parentFolder; !current.empty();) {
            // Ends a loop of parents: with A inside B and B inside A, a track in A climbs to A,
            // then B, then meets A again and stops.
            if (!visited.insert(current).second) break;
            used.insert(current);
            auto up = parentOf.find(current);
            // A parent missing from the list still counts as used, but nothing above it can be
            // known.
            if (up == parentOf.end()) break;
            current = up->second;
        }
    }
    return used;
}

} // namespace

std::vector<TemplateTrack> TemplateTrackList::visibleTracks(const std::vector<ProToolsTrackInfo>& tracks) {
    const auto used = foldersInUse(tracks);
    std::vector<TemplateTrack> out;
    for (const auto& t : tracks) {
        TemplateTrack::Kind kind = TemplateTrack::Kind::audio;
        if (ProToolsTrackInfo::isFolder(t.kind)) {
            // Folders are matched by name alone, so two that share a name are kept or dropped
            // together.
            if (!used.contains(t.name)) continue;
            kind = TemplateTrack::Kind::folder;
        } else if (t.kind == ProToolsTrackInfo::Kind::other) {
            kind = TemplateTrack::Kind::other;
        }
        out.push_back({t.name, t.color, kind, t.parentFolder});
    }
    return out;
}

void TemplateTrackList::store(const std::vector<TemplateTrack>& tracks) const {
    try {
        std::filesystem::create_directories(fileURL_.parent_path());
        auto array = Json::array();
        for (auto track : tracks) {
            // `track` is a copy, so the caller's list keeps its empty parent text while the stored
            // record has no parent.
            if (track.parentFolder && track.parentFolder->empty()) track.parentFolder.reset(); // top level
            array.push_back(encode(track));
        }
        AtomicFile::write(fileURL_, array.dump());
    } catch (const std::exception& e) {
        Log::general().error("TemplateTrackList: could not save " + fileURL_.filename().string() + ": " + e.what());
    }
}

void TemplateTrackList::clear() const {
    std::error_code ignored;
    std::filesystem::remove(fileURL_, ignored);
}

} // namespace kadro
