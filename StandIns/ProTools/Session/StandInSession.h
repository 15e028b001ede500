#pragma once
#include "StandIns/ProTools/Session/StandInClip.h"
#include "StandIns/ProTools/Session/StandInMemoryLocation.h"
#include "StandIns/ProTools/Session/StandInTrack.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace standin {

// An open session of the stand-in: what the commands change and tests read back. Its operations
// refuse with StandInRefusal and then leave the session as it was.
struct StandInSession {
    enum class Insertion { first, last, before, after };
    enum class SelectionMode { replace, add, subtract };

    std::string name;
    std::string path;
    std::string sampleRateToken = "SR_48000";
    std::int64_t sampleRate = 48000;
    std::string bitDepthToken = "Bit24";
    std::int64_t timecodeRate = 25; // frames per second of the session's time code, from sample 0
    std::vector<std::string> fileLocations;
    std::vector<StandInTrack> tracks; // in session order, each folder's members right after it
    std::vector<StandInClip> clips;
    std::vector<StandInMemoryLocation> memoryLocations;
    // The timeline selection, in samples.
    std::int64_t selectionIn = 0;
    std::int64_t selectionOut = 0;
    std::int64_t playStartMarker = 0;
    // Pre- and post-roll as the last selection set them, in samples.
    std::int64_t preRollStart = 0;
    std::int64_t postRollStop = 0;
    bool preRollEnabled = false;
    bool postRollEnabled = false;
    bool playing = false;

    const StandInTrack* track(const std::string& trackName) const;
    StandInTrack* track(const std::string& trackName);
    // Refuses when any of the names is not a track.
    void requireTracks(const std::vector<std::string>& names) const;

    // A track made by a test: appended at the top level, or at the end of its folder.
    StandInTrack& addTrack(StandInTrack track);
    std::vector<std::string> createTracks(std::int64_t count, const std::string& baseName,
                                          StandInTrack::Kind kind, StandInTrack::Format format, bool ticks,
                                          Insertion insertion, const std::string& reference);
    // A folder goes with its members; their clips go too.
    void deleteTracks(const std::vector<std::string>& names);
    void renameTrack(const std::string& current, const std::string& next);
    void selectTracks(const std::vector<std::string>& names, SelectionMode mode);

    void selectAllClipsOnTrack(const std::string& trackName);
    // The selected range of the selected tracks goes to the clipboard.
    void cut();
    // The clipboard lands at the selection's start, its lanes on the selected tracks in session order.
    void paste();
    void renameClip(const std::string& clipName, const std::string& newName);

private:
    struct ClipboardLane {
        std::vector<StandInClip> clips; // starts relative to the cut's start
    };
    std::size_t blockEnd(std::size_t folder) const; // one past the folder's last descendant
    std::vector<std::string> selectedTrackNames() const;
    // Clears [from, to) on the track, splitting clips that cross its ends; returns the cleared pieces.
    std::vector<StandInClip> clearRange(const std::string& trackName, std::int64_t from, std::int64_t to);
    std::string freshTrackId();

    std::vector<ClipboardLane> clipboard_;
    std::int64_t clipboardLength_ = 0;
    std::uint64_t issuedIds_ = 0;
};

} // namespace standin
