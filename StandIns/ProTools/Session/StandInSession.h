#pragma once
#include "StandIns/ProTools/Session/StandInClip.h"
#include "StandIns/ProTools/Session/StandInFade.h"
#include "StandIns/ProTools/Session/StandInMemoryLocation.h"
#include "StandIns/ProTools/Session/StandInTimecodeRate.h"
#include "StandIns/ProTools/Session/StandInTrack.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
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
    StandInTimecodeRate timecodeRate{25};
    std::int64_t start = 0; // the session start, in samples from time code zero
    // Sample positions on the wire count from time code zero, else from the session start.
    bool positionsFromTimecodeZero = false;
    std::vector<std::string> fileLocations;
    std::vector<StandInTrack> tracks; // in session order, each folder's members right after it
    std::vector<StandInClip> clips;
    std::vector<StandInFade> fades;
    std::vector<StandInMemoryLocation> memoryLocations;
    // The timeline selection, in samples from the session start.
    std::int64_t selectionIn = 0;
    std::int64_t selectionOut = 0;
    // The edit selection once it has left the timeline selection (the links were off when the
    // timeline selection moved); none: it is the timeline selection.
    std::optional<std::pair<std::int64_t, std::int64_t>> detachedEdit;
    std::int64_t playStartMarker = 0;
    // Pre- and post-roll as the last selection set them, in samples.
    std::int64_t preRollStart = 0;
    std::int64_t postRollStop = 0;
    bool preRollEnabled = false;
    bool postRollEnabled = false;
    bool playing = false;

    bool operator==(const StandInSession&) const = default;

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

    // Moves the timeline selection; the edit selection follows when `linked`, else stays where it was.
    void setTimelineSelection(std::int64_t in, std::int64_t out, bool linked);
    // The range cut and paste act on.
    std::pair<std::int64_t, std::int64_t> editSelection() const;

    void selectAllClipsOnTrack(const std::string& trackName, bool linked = true);
    // The edit selection's range of the selected tracks, every channel, clips and fades, goes to the
    // clipboard; clips crossing its edges are split there.
    void cut();
    struct PasteOutcome {
        bool pasted = false;
        bool asksAboutAutomation = false; // the automation-mismatch dialog comes up
        std::string refusal;              // why nothing was pasted
    };
    // The clipboard lands at the edit selection's start, its lanes on the selected tracks in session
    // order, lane and track of one width. Two mono lanes onto one stereo track make a stereo clip
    // (asking about automation). Other widths paste nothing; mono onto stereo asks about automation
    // first. An empty clipboard or too few tracks is refused.
    PasteOutcome paste();
    void renameClip(const std::string& clipName, const std::string& newName);

    // Clears [from, to) on every channel of the track, splitting clips and fades that cross its ends;
    // returns the cleared pieces.
    std::vector<StandInClip> clearRange(const std::string& trackName, std::int64_t from, std::int64_t to);
    std::vector<StandInFade> clearFades(const std::string& trackName, std::int64_t from, std::int64_t to);
    std::size_t blockEnd(std::size_t folder) const; // one past the folder's last descendant

private:
    struct ClipboardLane {
        std::int64_t channels = 1;
        std::vector<StandInClip> clips; // starts relative to the cut's start
        std::vector<StandInFade> fades;
        bool operator==(const ClipboardLane&) const = default;
    };
    std::vector<std::string> selectedTrackNames() const;
    void land(const ClipboardLane& lane, const std::string& trackName, std::int64_t at,
              std::optional<std::int64_t> channel);
    std::string freshTrackId();

    std::vector<ClipboardLane> clipboard_;
    std::int64_t clipboardLength_ = 0;
    std::uint64_t issuedIds_ = 0;
};

} // namespace standin
