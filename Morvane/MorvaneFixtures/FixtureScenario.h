#pragma once
// What a test fixture AAF holds, stated once: the timeline's rates and start, mono tracks with
// clips, fades and crossfades, comment markers, and where the media goes. Positions, lengths and
// offsets are samples; the timeline starts at `startFrames` of timecode.
#include "Morvane/MorvaneFixtures/FixtureFrameRate.h"
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace morvane::fixtures {

// Where a scenario's source files go: beside the AAF, in a media folder beside it, inside the AAF,
// or nowhere (the locator names a file that is not written).
enum class MediaPlacement { beside, mediaFolder, embedded, absent };

struct ScenarioClip {
    std::string source;     // the source file's name, "tone.wav"; clips of one name share it
    std::string name;       // the clip's name; empty: the source's name without extension
    std::int64_t start = 0; // from the timeline's start
    std::int64_t length = 0;
    std::int64_t sourceOffset = 0;
    std::int64_t fadeIn = 0;
    std::int64_t fadeOut = 0;
    std::int64_t crossfade = 0; // with the clip before, which must end `crossfade` after this starts

    std::int64_t end() const { return start + length; }
    std::string clipName() const;
};

struct ScenarioTrack {
    std::string name;
    std::vector<ScenarioClip> clips; // in timeline order
};

struct ScenarioMarker {
    std::int64_t frame = 0; // timecode frames after the timeline's start
    std::string comment;
};

struct FixtureScenario {
    std::string name; // the AAF is "{name}.aaf"
    std::int64_t sampleRate = 48000;
    FixtureFrameRate rate;
    std::int64_t startFrames = 90000; // 01:00:00:00 at 25
    // The timecode slot's edit rate (numerator, denominator), the frame rate's when unset. At an audio rate
    // (1000 and above) its start and length are written in its samples, rounded to nearest, as sample-based
    // editors write them; at a frame rate in the timecode's frames, as picture editors write them.
    std::optional<std::pair<std::int32_t, std::int32_t>> timecodeSlotRate;
    std::vector<ScenarioTrack> tracks;
    std::vector<ScenarioMarker> markers;
    MediaPlacement media = MediaPlacement::beside;
    std::map<std::string, MediaPlacement> mediaOf; // sources placed otherwise than `media`
    std::string mediaFolder = "Audio Files";

    MediaPlacement placement(const std::string& source) const;

    // Source file names in order of first use.
    std::vector<std::string> sources() const;
    // A source's length: its clips' furthest source end and a second of handle.
    std::int64_t sourceLength(const std::string& source) const;
    // Every source's length, in one pass over the clips.
    std::map<std::string, std::int64_t> sourceLengths() const;
    // Throws std::invalid_argument naming the track and clip that break the rules above.
    void validate() const;
};

} // namespace morvane::fixtures
