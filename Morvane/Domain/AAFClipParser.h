#pragma once
#include "Morvane/CFB/Bytes.h"
#include "Morvane/Domain/AAFTrackKind.h"
#include "Morvane/ObjectModel/AAFObject.h"
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace morvane {

// Turns the slots of a composition mob into tracks and clips, every position, length and source
// offset in samples at `sampleRate`. A pure reader: what it cannot read is left out, and only a
// hostile object graph throws (see AAFObject). A timeline that passes 64 bits, or a clip that ends
// past the longest timeline read (1,000 hours), throws AAFParseError::outOfRange. A source clip
// whose source reference cannot be read is left out in its place, and told in `unreadable`.
struct AAFClipParser {
    using Metadata = std::map<std::string, std::string>;

    // What the caller knows about the mob a source clip references, by mob ID bytes.
    struct MobFacts {
        struct Mob {
            std::string name = "Unknown";
            std::int64_t channels = 1;
            std::optional<Metadata> metadata; // nothing for a mob without keys
        };
        // The mob that carries a channel: its ID text and, where known, its media file's path.
        struct Channel {
            std::string mobID;
            std::optional<std::string> mediaPath;
        };
        std::function<Mob(std::span<const std::uint8_t> mobID)> mob;
        // Optional: the mob that carries the channel of (mob, source slot).
        std::function<std::optional<Channel>(std::span<const std::uint8_t> mobID, std::int64_t slot)> channelSource;
    };

    struct Clip {
        std::int64_t startPosition = 0;
        std::int64_t duration = 0;
        std::int64_t sourceIn = 0;
        std::int64_t sourceOut = 0;
        std::optional<std::string> mobID;
        std::optional<Bytes> mobIDRaw;
        std::int64_t sampleRate = 0;
        std::int64_t fadeIn = 0;
        std::int64_t fadeOut = 0;
        std::string name;
        std::string sourceFileName;
        std::int64_t channelCount = 1;
        std::optional<Metadata> metadata;
        std::optional<std::vector<std::string>> mergedMobIDs;
        std::optional<std::vector<std::int64_t>> mergedOverlaps;
        std::optional<std::vector<std::pair<std::int64_t, std::int64_t>>> mergedClipRanges;
        std::optional<std::int64_t> sourceMobSlotID;
        std::optional<std::string> channelMobID;
        std::optional<std::string> channelMediaPath;
        std::optional<std::vector<std::string>> mergedChannelMobIDs;

        // The AAF's own clips this one joins (cross-faded or stitched): each lands in Pro Tools as a clip.
        std::int64_t pieceCount() const {
            return mergedClipRanges ? std::max<std::int64_t>(1, std::int64_t(mergedClipRanges->size())) : 1;
        }

        bool operator==(const Clip&) const = default;
    };

    struct Track {
        bool isVideo = false;
        std::vector<Clip> clips;
        std::string name;
        std::int64_t slotID = 0;
        std::int64_t channelCount = 1;
        std::optional<std::string> channel; // "stereo", "left", "right"

        bool operator==(const Track&) const = default;
    };

    // The clips left out as unreadable, each in words that place it; filled while a track is parsed.
    struct Unreadable {
        std::string track; // the track being parsed
        std::vector<std::string> clips;
    };

    std::int64_t sampleRate = 48000;
    std::optional<MobFacts> mobFacts;
    std::map<Bytes, std::string> operationNames; // operation-definition identification bytes to name
    Unreadable* unreadable = nullptr; // optional, the caller's

    // One track per sound or picture slot of the composition, in slot order.
    std::vector<Track> tracks(const AAFObject& compositionMob) const;
    // The clip a component plays at `position` (edit units), or nothing.
    std::optional<Clip> parseComponent(const AAFObject& component, std::int64_t position, double editRate,
                                       int depth) const;
    std::optional<std::string> operationName(const AAFObject& operationGroup) const;
    // How a real fraction of a sample goes: lengths and source offsets truncate toward zero; a timeline
    // position rounds up, to the first sample at or after it, as a frame's first sample lies.
    enum class Rounding { towardZero, up };
    // Edit units to samples; unchanged when the edit rate is within 1 of the sample rate or not
    // positive. Saturates at the 64-bit range instead of overflowing.
    std::int64_t scale(std::int64_t value, double editRate, Rounding rounding = Rounding::towardZero) const;

    static bool isFiller(const AAFObject& object);
    static bool isTransition(const AAFObject& object);
    static bool isSelector(const AAFObject& object);
    static AAFTrackKind dataDefKind(const AAFObject& segment);
    // Each byte as two lower-case hex digits, no separators.
    static std::string mobIDString(std::span<const std::uint8_t> bytes);

private:
    struct GroupMember {
        const AAFObject* comp = nullptr; // in the sequence's components
        std::int64_t pos = 0;
        std::int64_t len = 0;
    };

    std::vector<Clip> parseSegment(const AAFObject& segment, double editRate, int depth) const;
    // parseComponent of a component known to be neither a filler nor a transition.
    std::optional<Clip> parsePlayable(const AAFObject& component, std::int64_t position, double editRate,
                                      int depth) const;
    std::vector<Clip> parseSequence(const std::vector<AAFObject>& components, double editRate, int depth) const;
    // The transitions around a group, in edit units: one after a filler (or opening the sequence) fades
    // the group in, one with no clip after it fades the group out.
    struct GroupFades {
        std::int64_t in = 0;
        std::int64_t out = 0;
    };
    std::optional<Clip> parseGroup(const std::vector<GroupMember>& group, GroupFades fades, double editRate,
                                   int depth) const;
    std::optional<Clip> mergeGroup(const std::vector<GroupMember>& group, GroupFades fades, double editRate,
                                   int depth) const;
    // Sets the group's fades, in samples, inside the clip's own length; false when they do not convert.
    bool applyFades(Clip& clip, GroupFades fades, double editRate) const;
    static std::vector<Clip> mergeSequential(std::vector<Clip> clips);
    // Stitches `clip` onto `last` where it continues it (see mergeSequential); false where it does not.
    static bool stitched(Clip& last, const Clip& clip);
    std::int64_t combinerChannels(const AAFObject& segment, int depth) const;
    static std::optional<std::string> wellKnownOperationName(std::span<const std::uint8_t> key);

    std::optional<Clip> sourceClip(const AAFObject& component, std::int64_t position, std::int64_t length,
                                   double editRate) const;
    // A source clip's checked times, in samples.
    struct ClipTimes {
        std::int64_t start = 0;
        std::int64_t duration = 0;
        std::int64_t sourceIn = 0;
        std::int64_t sourceOut = 0;
    };
    std::optional<Clip> referencedClip(const AAFObject& component, ClipTimes times, Bytes mobID) const;
    std::optional<Clip> firstInputClip(const std::vector<AAFObject>& inputs, std::int64_t position,
                                       std::int64_t groupLength, double editRate, int depth) const;
    std::optional<Clip> applyOverride(std::optional<Clip> clip, std::int64_t groupLength, double editRate) const;
    std::optional<std::int64_t> checkedScale(std::int64_t value, double editRate,
                                             Rounding rounding = Rounding::towardZero) const;
    Track makeTrack(const AAFObject& slot, const AAFObject& segment, AAFTrackKind kind) const;
    // Tells of a clip left out at `position` (edit units at `editRate`; samples when it is 0).
    void noteUnreadable(std::int64_t position, double editRate, const std::string& why) const;
    [[noreturn]] static void throwPastTimeline(std::int64_t length);
    // Throws AAFParseError::outOfRange unless a clip at `at` lasting `samples` ends within 64 bits
    // and the longest timeline read.
    void requireOnTimeline(std::int64_t at, std::int64_t samples) const;
};

} // namespace morvane
