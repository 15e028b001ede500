/*
 * Turns the slots of a composition mob into tracks of clips whose times are counted in samples.
 * makeTrack drives the work: parseSegment descends through a slot's segment, parseSequence lays
 * out a sequence in edit units, and sourceClip converts times to samples and fills in facts about
 * the source mob. The clips then come back up to be merged where transitions join them, stitched
 * where they continue one another, shifted by the slot's origin and given the track's channel
 * count. A time that leaves the timeline throws and refuses the file, whereas a source reference
 * that cannot be read drops its clip and leaves a note if the caller collects them. Recursion
 * carries a depth that the methods check, which bounds it for damaged files.
 */
#include "Morvane/Domain/AAFClipParser.h"

#include "KadroShared/Core/Coding/HexText.h"
#include "KadroShared/Core/Utils/CheckedMath.h"
#include "Morvane/CFB/ByteReader.h"
#include "Morvane/Domain/TrackSlot.h"
#include "Morvane/Models/AAFParseError.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/ObjectModel/AAFWellKnownIDs.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace morvane {

using kadro::checkedAdd;
using kadro::checkedSub;

namespace {

// Depth 63 is still parsed and 64 yields nothing, which keeps nested or looping objects from
// exhausting the call stack.
constexpr int maxSegmentDepth = 63;
// Stands in when a slot's edit rate is missing, too short or has a zero denominator.
constexpr double defaultEditRate = 24.0;
// Class numbers as classByte returns them. They are meaningful once hasAAFClass has accepted the
// rest of the class id.
constexpr std::uint8_t fillerClass = 0x09;
constexpr std::uint8_t selectorClass = 0x0E;
constexpr std::uint8_t transitionClass = 0x17;
constexpr std::uint8_t sourceClipClass = 0x11;
// The longest timeline read: far beyond any real production, whose timelines last hours. A clip
// that ends later is damage, and refuses the file.
constexpr std::int64_t longestTimelineHours = 1000;
// Shared by the test and the append in stitched, which must agree for the mark to appear once.
constexpr std::string_view stitchedMark = " (+ stitched)";

// A clip's end minus a position, or nothing when that does not fit 64 bits.
template <class C> std::optional<std::int64_t> endMinus(const C& clip, std::int64_t position) {
    const auto end = checkedAdd(clip.startPosition, clip.duration);
    return end ? checkedSub(*end, position) : std::nullopt;
}

// The high byte of the class id's third field, which numbers the AAF classes.
std::uint8_t classByte(const AAFObject& object) { return object.classID().bytesLE()[7]; }

// Whether the class id is one of the AAF classes' labels, 0D010101-0101-XX00-060E-2B3402060101, so
// that its class byte says what the object is; objects of other classes are judged by their properties.
bool hasAAFClass(const AAFObject& object) {
    // The label in stored byte order, where the first three fields are little-endian; byte 7 is a
    // placeholder that the loop skips.
    static constexpr std::uint8_t label[16] = {0x01, 0x01, 0x01, 0x0d, 0x01, 0x01, 0x00, 0x00,
                                               0x06, 0x0e, 0x2b, 0x34, 0x02, 0x06, 0x01, 0x01};
    const auto bytes = object.classID().bytesLE();
    for (std::size_t i = 0; i < 16; ++i)
        if (i != 7 && bytes[i] != label[i]) return false;
    return true;
}

// "00:01:02.500": a timeline position in samples, for a warning.
std::string positionText(std::int64_t samples, std::int64_t sampleRate) {
    // Guards the divisions below against a zero or negative rate.
    const auto rate = sampleRate > 0 ? sampleRate : 48000;
    // Whole seconds and the remainder are converted apart, so the full sample count is not
    // multiplied by 1000. At 48000, 3000000 samples are 62 seconds and 24000 over, which makes
    // 62500 ms, or "00:01:02.500".
    const auto millis = samples / rate * 1000 + samples % rate * 1000 / rate;
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%03lld", static_cast<long long>(millis / 3600000),
                  static_cast<long long>(millis / 60000 % 60), static_cast<long long>(millis / 1000 % 60),
                  static_cast<long long>(millis % 1000));
    return text;
}

// A component without a length counts as 0 long, so it does not move the timeline.
std::int64_t lengthOf(const AAFObject& object) { return object.integer(pid::componentLength).value_or(0); }

bool hasChildren(const AAFObject& object, std::uint16_t pid) { return !object.refChildren(pid).empty(); }

double editRateOf(const AAFObject& slot) {
    const auto value = slot.properties().view(pid::timelineMobSlotEditRate);
    if (!value || value->size() < 8) return defaultEditRate;
    // Numerator and denominator are signed 32-bit values: 30000 and 1001 give about 29.97. A zero
    // or negative result is passed on, and checkedScale then leaves values unscaled.
    const auto num = static_cast<std::int32_t>(loadU32LE(value->data()));
    const auto den = static_cast<std::int32_t>(loadU32LE(value->data() + 4));
    if (den == 0) return defaultEditRate;
    return static_cast<double>(num) / static_cast<double>(den);
}

std::string upperASCII(std::string text) {
    // Changes ASCII letters alone and ignores the locale, so the bytes of UTF-8 names stay intact.
    for (auto& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool equalsIgnoringCase(const std::optional<std::string>& text, std::string_view wanted) {
    return text && upperASCII(*text) == upperASCII(std::string(wanted));
}

std::optional<std::string> monoChannelLabel(const std::string& trackName) {
    // Compared in upper case, so "Dialog_l" gives "left" as well.
    const auto name = upperASCII(trackName);
    for (const auto* suffix : {"_L", ".L", "(L)"})
        if (name.ends_with(suffix)) return "left";
    for (const auto* suffix : {"_R", ".R", "(R)"})
        if (name.ends_with(suffix)) return "right";
    return std::nullopt;
}

std::string trackName(const AAFObject& slot, bool isVideo, std::int64_t slotID) {
    // An empty name counts as missing. The fallback is "Track 3" from the slot ID, or "A2" or "V1"
    // when the slot has a physical track number.
    if (auto name = slot.string(pid::mobSlotSlotName); name && !name->empty()) return *name;
    if (!slot.has(pid::mobSlotPhysicalTrackNumber)) return "Track " + std::to_string(slotID);
    return (isVideo ? "V" : "A") + std::to_string(slot.integer(pid::mobSlotPhysicalTrackNumber).value_or(0));
}

} // namespace

// MARK: - Units and identifiers

std::optional<std::int64_t> AAFClipParser::checkedScale(std::int64_t value, double editRate,
                                                        Rounding rounding) const {
    const auto samplesPerSecond = static_cast<double>(sampleRate);
    // A rate within 1 of the sample rate means the value already counts samples. The negated
    // comparison also catches NaN, along with zero and negative rates.
    if (!(editRate > 0) || std::fabs(editRate - samplesPerSecond) <= 1.0) return value;
    // At 48000 samples per second and 25 edit units per second, a unit is 1920 samples, so 100
    // units give 192000.
    const double scaled = (samplesPerSecond / editRate) * static_cast<double>(value);
    constexpr double limit = 9223372036854775808.0; // 2^63
    // Tested before the casts below, because converting a double outside the integer's range is
    // undefined. 2^63 itself is already one too many, hence the >= on that side.
    if (!std::isfinite(scaled) || scaled >= limit || scaled < -limit) return std::nullopt;
    // A whole count the double's rounding left a hair off (240 units at 24000/1001 give 480479.99...) stays
    // whole; a real fraction of a sample truncates toward zero, or rounds up for a position.
    const double nearest = std::nearbyint(scaled);
    if (std::fabs(scaled - nearest) <= 1e-6 && std::fabs(nearest) < limit) return static_cast<std::int64_t>(nearest);
    // One unit at 30000/1001 is 1601.6 samples: as a position it becomes 1602, as a length 1601.
    const double up = std::ceil(scaled);
    if (rounding == Rounding::up && up < limit) return static_cast<std::int64_t>(up);
    return static_cast<std::int64_t>(scaled);
}

// Like checkedScale, but saturates at the 64-bit limits instead of giving nothing. noteUnreadable
// uses it because a warning needs some time to print.
std::int64_t AAFClipParser::scale(std::int64_t value, double editRate, Rounding rounding) const {
    if (const auto scaled = checkedScale(value, editRate, rounding)) return *scaled;
    const double product = (static_cast<double>(sampleRate) / editRate) * static_cast<double>(value);
    if (std::isnan(product)) return 0;
    return product > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

std::string AAFClipParser::mobIDString(std::span<const std::uint8_t> bytes) {
    return kadro::lowerHex(bytes);
}

void AAFClipParser::noteUnreadable(std::int64_t position, double editRate, const std::string& why) const {
    // Notes are optional: without a collector the clip is dropped silently.
    if (!unreadable) return;
    // An edit rate of 0 tells that the position is in samples already, as sourceClip passes it.
    const auto at = editRate > 0 ? scale(position, editRate, Rounding::up) : position;
    unreadable->clips.push_back("the clip at " + positionText(at, sampleRate) + " on track \"" + unreadable->track +
                                "\" (" + why + ")");
}

// MARK: - Object tests

bool AAFClipParser::isFiller(const AAFObject& object) {
    // A proper AAF class id settles the question. For other classes, an object with fewer than
    // four properties and no source, operation, components or inputs is taken as filler.
    if (hasAAFClass(object)) return classByte(object) == fillerClass;
    return !object.has(pid::sourceReferenceSourceID) && !object.has(pid::transitionOperationGroup) &&
           object.properties().records().size() < 4 && !hasChildren(object, pid::sequenceComponents) &&
           !hasChildren(object, pid::operationGroupInputSegments);
}

bool AAFClipParser::isTransition(const AAFObject& object) {
    if (hasAAFClass(object)) return classByte(object) == transitionClass;
    // Judged by properties, a transition has an operation group or a start time but no source
    // reference; the last condition keeps source clips, which also carry a start time, out.
    return (object.has(pid::transitionOperationGroup) || object.has(pid::sourceClipStartTime)) &&
           !object.has(pid::sourceReferenceSourceID);
}

bool AAFClipParser::isSelector(const AAFObject& object) {
    if (hasAAFClass(object)) return classByte(object) == selectorClass;
    // The source reference and input segments are ruled out first, so that a clip or an effect is
    // not mistaken for a selector.
    return !object.properties().records().empty() && !object.has(pid::sourceReferenceSourceID) &&
           !hasChildren(object, pid::operationGroupInputSegments) &&
           (object.has(pid::selectorSelected) || object.has(pid::selectorAlternates));
}

AAFTrackKind AAFClipParser::dataDefKind(const AAFObject& segment) {
    // Timecode is recognised by its own properties, before the data definition is considered.
    if (segment.has(pid::timecodeStart) && segment.has(pid::timecodeFPS)) return AAFTrackKind::timecode;
    auto dataDef = segment.weakRefAUID(pid::componentDataDefinition);
    if (!dataDef) {
        // A sequence that lacks a data definition of its own takes the first one found among its
        // components.
        for (const auto& component : segment.refChildren(pid::sequenceComponents))
            if ((dataDef = component.weakRefAUID(pid::componentDataDefinition))) break;
    }
    if (!dataDef) return AAFTrackKind::other;
    if (AAFWellKnownIDs::isSound(*dataDef)) return AAFTrackKind::audio;
    if (*dataDef == AAFWellKnownIDs::dataDefPicture || *dataDef == AAFWellKnownIDs::dataDefLegacyPicture)
        return AAFTrackKind::video;
    return AAFTrackKind::other;
}

// MARK: - Operation names

std::optional<std::string> AAFClipParser::operationName(const AAFObject& operationGroup) const {
    auto value = operationGroup.properties().view(pid::operationIdentifier);
    // The second choice is the operation group's reference to its definition, which may wrap the
    // key in a header.
    if (!value) value = operationGroup.properties().view(pid::operationGroupOperation);
    if (!value) return std::nullopt;
    std::span<const std::uint8_t> key;
    if (value->size() >= 21) key = value->subspan(5, 16); // the identifier inside a stored weak reference
    else if (value->size() >= 16) key = value->first(16);
    else return std::nullopt;
    // The names supplied by the caller are keyed by the 16 raw bytes and win over the built-in
    // ones.
    if (const auto it = operationNames.find(Bytes(key.begin(), key.end())); it != operationNames.end()) return it->second;
    return wellKnownOperationName(key);
}

std::optional<std::string> AAFClipParser::wellKnownOperationName(std::span<const std::uint8_t> key) {
    if (key.size() < 16 || key[0] != 0x01 || key[1] != 0x01 || key[2] != 0x01 || key[3] != 0x0D) return std::nullopt;
    struct Entry {
        std::uint8_t byte5, byte7;
        const char* name;
    };
    static constexpr Entry table[] = {
        {2, 1, "VideoDissolve"},     {2, 2, "SMPTEVideoWipe"}, {2, 3, "VideoFadeToBlack"}, {1, 1, "MonoAudioDissolve"},
        {1, 2, "StereoAudioGain"}, {1, 3, "MonoAudioGain"},  {1, 7, "AudioPan"},
    };
    // Bytes 5 and 7 of the key select the name: 1 and 7 give "AudioPan", 2 and 1 "VideoDissolve".
    // The key is expected in stored byte order, as the prefix test above is.
    for (const auto& entry : table)
        if (key[5] == entry.byte5 && key[7] == entry.byte7) return entry.name;
    return std::nullopt;
}

// MARK: - Tracks

std::vector<AAFClipParser::Track> AAFClipParser::tracks(const AAFObject& compositionMob) const {
    std::vector<Track> out;
    for (const auto& slot : trackSlots(compositionMob)) out.push_back(makeTrack(slot.slot, slot.segment, slot.kind));
    return out;
}

AAFClipParser::Track AAFClipParser::makeTrack(const AAFObject& slot, const AAFObject& segment, AAFTrackKind kind) const {
    Track track;
    track.isVideo = kind == AAFTrackKind::video;
    track.slotID = slot.integer(pid::mobSlotSlotID).value_or(0);
    track.name = trackName(slot, track.isVideo, track.slotID);
    // Must be set before the segment is parsed, since noteUnreadable quotes the track's name.
    if (unreadable) unreadable->track = track.name;
    const double editRate = editRateOf(slot);
    // Stitching comes before the origin shift; the shift moves each clip by the same amount, so
    // the gaps between them would be the same afterwards.
    auto clips = mergeSequential(parseSegment(segment, editRate, 0));

    if (const auto origin = slot.integer(pid::timelineMobSlotOrigin); origin && *origin != 0) {
        // The scaled origin is tested inside the loop, so an origin beyond 64 bits refuses the
        // file when there is a clip to move, and is ignored on an empty track.
        const auto shift = checkedScale(*origin, editRate);
        for (auto& clip : clips) {
            const auto start = shift ? checkedAdd(clip.startPosition, *shift) : std::nullopt;
            if (!start) throwPastTimeline(*origin);
            // The clips were checked at their unshifted places, so the moved ones are checked
            // again before the new start is stored.
            requireOnTimeline(*start, clip.duration);
            clip.startPosition = *start;
        }
    }

    track.channelCount = track.isVideo ? 1 : combinerChannels(segment, 0);
    // Replaces the channel count that referencedClip took from the source mob, so a track's clips
    // agree with the track.
    for (auto& clip : clips) clip.channelCount = track.channelCount;
    // More than one channel is labelled "stereo"; a mono track gets a side if its name ends in
    // one, and otherwise no label.
    if (!track.isVideo) track.channel = track.channelCount > 1 ? std::optional<std::string>("stereo") : monoChannelLabel(track.name);
    track.clips = std::move(clips);
    return track;
}

std::int64_t AAFClipParser::combinerChannels(const AAFObject& segment, int depth) const {
    if (depth > maxSegmentDepth) return 1;
    // The result is the largest count found in the segment or anything nested in it, and at least
    // 1.
    std::int64_t channels = 1;
    const auto inputs = segment.refChildren(pid::operationGroupInputSegments);
    for (const auto& input : inputs) channels = std::max(channels, combinerChannels(input, depth + 1));
    for (const auto& component : segment.refChildren(pid::sequenceComponents))
        channels = std::max(channels, combinerChannels(component, depth + 1));
    // A combiner's inputs are its channels; its name is looked up only where they would count.
    const auto combined = static_cast<std::int64_t>(inputs.size());
    // A combiner with two mono inputs gives 2. With a single input it cannot raise the count, so
    // its name is not looked up.
    if (combined > channels && equalsIgnoringCase(operationName(segment), "Audio Channel Combiner")) channels = combined;
    return channels;
}

// MARK: - Segments and sequences

std::vector<AAFClipParser::Clip> AAFClipParser::parseSegment(const AAFObject& segment, double editRate, int depth) const {
    if (depth > maxSegmentDepth) return {};
    // Components take precedence: a segment that has them is read as a sequence, whatever else it
    // holds.
    if (auto components = segment.refChildren(pid::sequenceComponents); !components.empty())
        return parseSequence(components, editRate, depth);
    if (segment.has(pid::sourceReferenceSourceID)) {
        // A lone source clip fills the slot from position 0 with its own length.
        if (auto clip = sourceClip(segment, 0, lengthOf(segment), editRate)) return {std::move(*clip)};
        return {};
    }
    std::vector<Clip> clips;
    // An effect contributes the clips of all its inputs. Each input is parsed from position 0, so
    // the inputs lie over one another rather than end to end.
    for (const auto& input : segment.refChildren(pid::operationGroupInputSegments)) {
        auto inputClips = parseSegment(input, editRate, depth + 1);
        std::move(inputClips.begin(), inputClips.end(), std::back_inserter(clips));
    }
    // Selectors and nested scopes are tried when the inputs produced nothing.
    if (!clips.empty()) return clips;
    if (isSelector(segment))
        if (auto clip = parseComponent(segment, 0, editRate, depth)) return {std::move(*clip)};
    if (const auto scopes = segment.refChildren(pid::nestedScopeSlots); !scopes.empty()) {
        // Of a nested scope, the first slot alone is read.
        const auto& slot = scopes.front();
        if (auto components = slot.refChildren(pid::sequenceComponents); !components.empty())
            return parseSequence(components, editRate, depth + 1);
        return parseSegment(slot, editRate, depth + 1);
    }
    return {};
}

// Fillers advance the position and transitions pull the next component back; components joined by
// transitions form one group. A transition after a filler (or opening the sequence) fades the next group
// in, and one with nothing after it fades the group out; either lies inside the clip, which keeps its
// whole length.
std::vector<AAFClipParser::Clip> AAFClipParser::parseSequence(const std::vector<AAFObject>& components, double editRate,
                                                              int depth) const {
    if (depth > maxSegmentDepth) return {};
    enum class Shape { filler, transition, other };
    // Classified once up front, because the loop below looks at the neighbours on both sides of a
    // component.
    std::vector<Shape> shapes;
    shapes.reserve(components.size());
    for (const auto& c : components)
        shapes.push_back(isFiller(c) ? Shape::filler : isTransition(c) ? Shape::transition : Shape::other);

    // At most a clip per component that is not a filler or transition.
    std::vector<Clip> clips;
    clips.reserve(static_cast<std::size_t>(std::count(shapes.begin(), shapes.end(), Shape::other)));
    std::vector<GroupMember> group; // one group at a time
    // Positions add up in edit units and are converted to samples clip by clip, so rounding does
    // not build up along the track. An empty value means that 64 bits were exceeded.
    std::optional<std::int64_t> position = 0;
    std::int64_t leadingTransition = 0;
    std::size_t i = 0;
    while (i < components.size() && position) {
        const auto& component = components[i];
        const std::int64_t length = lengthOf(component);
        if (shapes[i] != Shape::other) {
            const bool opensOnSilence = i == 0 || shapes[i - 1] == Shape::filler;
            // Kept for the component that follows directly; a filler in between, or a second
            // transition, sets it back to 0.
            leadingTransition = shapes[i] == Shape::transition && opensOnSilence ? length : 0;
            // With a filler of 100, a transition of 10 and a clip of 50, the position goes to 100
            // and back to 90, so the clip starts at 90 with a fade-in of 10.
            position = shapes[i] == Shape::filler ? checkedAdd(*position, length) : checkedSub(*position, length);
            if (!position) throwPastTimeline(length);
            ++i;
            continue;
        }
        // Members point into the components, which outlive the group.
        group.assign({{&component, *position, length}});
        std::optional<std::int64_t> end = checkedAdd(*position, length);
        GroupFades fades{leadingTransition, 0};
        leadingTransition = 0;
        ++i;
        while (end && i < components.size() && shapes[i] == Shape::transition) {
            // The next clip starts before the current one ends: after a clip of 100 and a
            // transition of 10 it starts at 90, and if it is 80 long the group ends at 170.
            end = checkedSub(*end, lengthOf(components[i]));
            if (end && i + 1 < components.size() && shapes[i + 1] == Shape::other) {
                const std::int64_t nextLength = lengthOf(components[i + 1]);
                group.push_back({&components[i + 1], *end, nextLength});
                end = checkedAdd(*end, nextLength);
                i += 2;
            } else {
                // No playable component follows, so the transition is the group's fade-out. The
                // end has been pulled back already, so what comes next starts that much earlier,
                // while the clip keeps its length.
                fades.out = lengthOf(components[i]);
                ++i;
                break;
            }
        }
        // The position moves on whether or not the group yields a clip, so an unplayable component
        // does not displace the ones after it.
        position = end;
        if (!end) throwPastTimeline(length);
        if (auto clip = parseGroup(group, fades, editRate, depth)) clips.push_back(std::move(*clip));
    }
    return clips;
}

void AAFClipParser::requireOnTimeline(std::int64_t at, std::int64_t samples) const {
    const auto end = checkedAdd(at, samples);
    // The sum is checked first, since the comparison with the limit needs a valid end.
    if (!end)
        throw morvane::AAFParseError::outOfRange("a clip at sample " + std::to_string(at) + " lasting " +
                                                 std::to_string(samples) + " samples ends past 64 bits");
    // At 48000 samples per second the limit is 172800000000 samples. It applies in both
    // directions, as transitions and origins can move a clip below zero.
    const auto longest = longestTimelineHours * 3600 * std::max<std::int64_t>(sampleRate, 1);
    if (*end > longest || *end < -longest)
        throw morvane::AAFParseError::outOfRange("a clip at sample " + std::to_string(at) + " lasting " +
                                                 std::to_string(samples) + " samples ends past " +
                                                 std::to_string(longestTimelineHours) + " hours");
}

void AAFClipParser::throwPastTimeline(std::int64_t length) {
    throw morvane::AAFParseError::outOfRange("a component of length " + std::to_string(length) +
                                             " puts the timeline past 64 bits");
}

std::optional<AAFClipParser::Clip> AAFClipParser::parseGroup(const std::vector<GroupMember>& group, GroupFades fades,
                                                             double editRate, int depth) const {
    // A group of several components was joined by transitions and becomes one clip; a single
    // component is parsed where it stands.
    if (group.size() > 1) return mergeGroup(group, fades, editRate, depth);
    auto clip = parsePlayable(*group.front().comp, group.front().pos, editRate, depth);
    if (clip && !applyFades(*clip, fades, editRate)) clip.reset();
    return clip; // the one return, so the clip is built where the caller takes it
}

bool AAFClipParser::applyFades(Clip& clip, GroupFades fades, double editRate) const {
    // Negative lengths count as no fade. Both values are converted before either is stored, so a
    // failure leaves the clip unchanged.
    const auto in = checkedScale(std::max<std::int64_t>(fades.in, 0), editRate);
    const auto out = checkedScale(std::max<std::int64_t>(fades.out, 0), editRate);
    if (!in || !out) return false;
    clip.fadeIn = *in;
    clip.fadeOut = *out;
    return true;
}

// Joins the pieces of a transition group into one clip that spans from the first start to the last
// end. The name and source start come from the first piece and the source end from the last, while
// the merged lists keep the details of the pieces.
std::optional<AAFClipParser::Clip> AAFClipParser::mergeGroup(const std::vector<GroupMember>& group, GroupFades fades,
                                                             double editRate, int depth) const {
    std::vector<Clip> clips;
    std::vector<std::int64_t> lengths;
    for (const auto& member : group) {
        auto clip = parsePlayable(*member.comp, member.pos, editRate, depth);
        const auto length = checkedScale(member.len, editRate);
        // Unplayable members are skipped. Clips and lengths are appended together, so an index
        // means the same piece in both.
        if (!clip || !length) continue;
        clips.push_back(std::move(*clip));
        lengths.push_back(*length);
    }
    if (clips.empty()) return std::nullopt;
    if (clips.size() == 1) return clips.front();

    const auto& first = clips.front();
    const auto& last = clips.back();
    // The end comes from the last member's place and length, so overlaps are not counted twice: a
    // start of 0 and a last piece at 90000 lasting 80000 give 170000, however long the first piece
    // is.
    const auto end = checkedAdd(last.startPosition, lengths.back());
    const auto duration = end ? checkedSub(*end, first.startPosition) : std::nullopt;
    if (!duration) return std::nullopt;

    Clip merged = first;
    if (!applyFades(merged, fades, editRate)) return std::nullopt;
    merged.duration = *duration;
    merged.sourceOut = last.sourceOut;
    const bool sameName = std::all_of(clips.begin(), clips.end(), [&](const Clip& c) { return c.name == first.name; });
    // Three pieces with differing names give "A (+2 merged)" after the first; equal names leave
    // the name alone.
    if (!sameName) merged.name = first.name + " (+" + std::to_string(clips.size() - 1) + " merged)";

    // The copy of the first piece may bring lists of its own. They are cleared and rebuilt below
    // if at least two pieces have a mob ID, and otherwise stay empty.
    merged.mergedMobIDs.reset();
    merged.mergedOverlaps.reset();
    merged.mergedClipRanges.reset();
    merged.mergedChannelMobIDs.reset();
    const auto withMobID = std::count_if(clips.begin(), clips.end(), [](const Clip& c) { return c.mobID.has_value(); });
    if (withMobID < 2) return merged;
    merged.mergedMobIDs.emplace();
    merged.mergedOverlaps.emplace();
    merged.mergedClipRanges.emplace();
    merged.mergedChannelMobIDs.emplace();
    for (std::size_t k = 0; k < clips.size(); ++k) {
        const auto& clip = clips[k];
        if (clip.mobID) {
            merged.mergedMobIDs->push_back(*clip.mobID);
            // The mob ID stands in for a missing channel mob, which keeps this list as long as the
            // list of mob IDs.
            merged.mergedChannelMobIDs->push_back(clip.channelMobID.value_or(*clip.mobID));
        }
        merged.mergedClipRanges->emplace_back(clip.sourceIn, clip.duration);
        // Overlaps lie between neighbours, so there is one fewer than there are ranges.
        if (k == 0) continue;
        const auto& previous = clips[k - 1];
        // If a piece ends at 100 and the next starts at 90, the overlap is 10; a gap is recorded
        // as 0.
        const auto overlap = endMinus(previous, clip.startPosition); // beyond 64 bits only in hostile files
        merged.mergedOverlaps->push_back(overlap && *overlap > 0 ? *overlap : 0);
    }
    return merged;
}

// Consecutive clips of one source mob that meet within 2 samples are stitched into one; the name
// says so once, however many pieces join.
std::vector<AAFClipParser::Clip> AAFClipParser::mergeSequential(std::vector<Clip> clips) {
    std::size_t kept = 0; // clips[0, kept) are the clips so far, stitched
    for (std::size_t k = 0; k < clips.size(); ++k) {
        auto& clip = clips[k];
        // Compacts in place: a clip that stitched has absorbed leaves a free place, which the next
        // kept clip fills.
        if (kept > 0 && stitched(clips[kept - 1], clip)) continue;
        // Skipped while nothing has been absorbed, since a clip would then be moved onto itself.
        if (kept != k) clips[kept] = std::move(clip);
        ++kept;
    }
    clips.erase(clips.begin() + static_cast<std::ptrdiff_t>(kept), clips.end());
    return clips;
}

bool AAFClipParser::stitched(Clip& last, const Clip& clip) {
    // Positive when the clips overlap and negative when there is a hole. From -2 to 2 they are
    // joined: a clip ending at 48000 takes one starting at 48002 but not one at 48003.
    const auto gap = endMinus(last, clip.startPosition);
    const auto duration = checkedAdd(last.duration, clip.duration);
    // Every condition is tested before the last clip is touched, so a refusal leaves it as it was.
    if (!last.mobID || !clip.mobID || *last.mobID != *clip.mobID || !gap || *gap <= -3 || *gap >= 3 || !duration)
        return false;
    // The first join records the earlier clip as a piece of its own. A clip already merged or
    // stitched has its lists, and the new piece is added to them.
    if (!last.mergedMobIDs) {
        last.mergedMobIDs = std::vector<std::string>{*last.mobID};
        last.mergedChannelMobIDs = std::vector<std::string>{last.channelMobID.value_or(*last.mobID)};
        last.mergedClipRanges = std::vector<std::pair<std::int64_t, std::int64_t>>{{last.sourceIn, last.duration}};
        last.mergedOverlaps = std::vector<std::int64_t>{};
    }
    last.mergedMobIDs->push_back(*clip.mobID);
    if (last.mergedChannelMobIDs) last.mergedChannelMobIDs->push_back(clip.channelMobID.value_or(*clip.mobID));
    // Keeps the overlaps one shorter than the pieces; an offset of up to 2 samples is recorded as
    // 0.
    if (last.mergedOverlaps) last.mergedOverlaps->push_back(0);
    if (last.mergedClipRanges) last.mergedClipRanges->emplace_back(clip.sourceIn, clip.duration);
    // The duration is the sum of the pieces, not the distance between their outer ends, so a small
    // gap does not lengthen the clip.
    last.duration = *duration;
    last.sourceOut = clip.sourceOut;
    if (!last.name.ends_with(stitchedMark)) last.name += stitchedMark;
    return true;
}

// MARK: - Components

std::optional<AAFClipParser::Clip> AAFClipParser::parseComponent(const AAFObject& component, std::int64_t position,
                                                                 double editRate, int depth) const {
    // Adds the filler and transition tests for callers that have not sorted their objects.
    // parseSequence has done so and calls parsePlayable directly.
    if (depth > maxSegmentDepth || isFiller(component) || isTransition(component)) return std::nullopt;
    return parsePlayable(component, position, editRate, depth);
}

std::optional<AAFClipParser::Clip> AAFClipParser::parsePlayable(const AAFObject& component, std::int64_t position,
                                                                double editRate, int depth) const {
    if (depth > maxSegmentDepth) return std::nullopt;
    // Tested before the class, so an object with a source reference plays as a clip whatever its
    // class id says.
    if (component.has(pid::sourceReferenceSourceID))
        return sourceClip(component, position, lengthOf(component), editRate);
    // The class says source clip but the reference is absent, so there is nothing to play; the
    // note tells the user which clip was left out.
    if (hasAAFClass(component) && classByte(component) == sourceClipClass) {
        noteUnreadable(position, editRate, "its source reference is unreadable");
        return std::nullopt;
    }

    const std::int64_t groupLength = lengthOf(component);
    // Inputs come before the selector test, so an effect is represented by its first playable
    // input.
    if (const auto inputs = component.refChildren(pid::operationGroupInputSegments); !inputs.empty())
        return firstInputClip(inputs, position, groupLength, editRate, depth);

    if (isSelector(component)) {
        // A selector plays its selected segment; if that is missing, filler or unplayable, the
        // first playable alternate is used instead.
        if (const auto selected = component.strongRefChild(pid::selectorSelected); selected && !isFiller(*selected))
            if (auto clip = parseComponent(*selected, position, editRate, depth + 1))
                return applyOverride(std::move(clip), groupLength, editRate);
        return firstInputClip(component.refChildren(pid::selectorAlternates), position, groupLength, editRate, depth);
    }

    // A nested sequence is represented by its first playable member, placed at the sequence's own
    // position and keeping that member's length.
    for (const auto& member : component.refChildren(pid::sequenceComponents)) {
        if (isFiller(member) || isTransition(member)) continue;
        if (auto clip = parseComponent(member, position, editRate, depth + 1)) return clip;
    }
    return std::nullopt;
}

// The first input that plays something: a source clip takes the group's length when it has one
// and ends the search; anything else is parsed and takes the group's length as an override.
std::optional<AAFClipParser::Clip> AAFClipParser::firstInputClip(const std::vector<AAFObject>& inputs,
                                                                 std::int64_t position, std::int64_t groupLength,
                                                                 double editRate, int depth) const {
    for (const auto& input : inputs) {
        // A group length of 0 means the group does not say, and the input's own length is used.
        if (input.has(pid::sourceReferenceSourceID))
            return sourceClip(input, position, groupLength >= 1 ? groupLength : lengthOf(input), editRate);
        if (auto clip = parseComponent(input, position, editRate, depth + 1))
            return applyOverride(std::move(clip), groupLength, editRate);
    }
    return std::nullopt;
}

std::optional<AAFClipParser::Clip> AAFClipParser::applyOverride(std::optional<Clip> clip, std::int64_t groupLength,
                                                                double editRate) const {
    // Without a positive group length the clip keeps its own times.
    if (!clip || groupLength <= 0) return clip;
    const auto length = checkedScale(groupLength, editRate);
    // The source range is cut or extended to match: a clip with sourceIn 1000 in a group of 5000
    // samples ends at 6000. If that does not fit 64 bits, there is no clip.
    const auto sourceOut = length ? checkedAdd(clip->sourceIn, *length) : std::nullopt;
    if (!sourceOut) return std::nullopt;
    clip->duration = *length;
    clip->sourceOut = *sourceOut;
    return clip;
}

std::optional<AAFClipParser::Clip> AAFClipParser::sourceClip(const AAFObject& component, std::int64_t position,
                                                             std::int64_t length, double editRate) const {
    auto raw = component.properties().bytes(pid::sourceReferenceSourceID);
    if (!raw) return std::nullopt;
    const auto start = checkedScale(component.integer(pid::sourceClipStartTime).value_or(0), editRate);
    const auto samples = checkedScale(length, editRate);
    // Positions round up and the other times truncate, as described in checkedScale.
    const auto at = checkedScale(position, editRate, Rounding::up);
    const auto sourceOut = start && samples ? checkedAdd(*start, *samples) : std::nullopt;
    // A clip without a valid place or length makes the timeline unreliable, so the file is
    // refused. A bad source start, handled below, costs just the one clip.
    if (!at || !samples)
        throw morvane::AAFParseError::outOfRange("a clip at " + std::to_string(position) + " lasting " +
                                                 std::to_string(length) + " edit units lies past 64 bits of samples");
    requireOnTimeline(*at, *samples);
    if (!sourceOut) {
        // The position is in samples by now, so 0 is passed as the edit rate to keep it from being
        // scaled again.
        noteUnreadable(*at, 0, "its source start time is out of range");
        return std::nullopt;
    }

    // The start and source end are dereferenced safely here: sourceOut has a value when both the
    // start and the length could be converted.
    return referencedClip(component, {*at, *samples, *start, *sourceOut}, std::move(*raw));
}

// Built in the returned value: every return gives the one clip.
std::optional<AAFClipParser::Clip> AAFClipParser::referencedClip(const AAFObject& component, ClipTimes times,
                                                                 Bytes mobID) const {
    std::optional<Clip> out(std::in_place);
    auto& clip = *out;
    clip.startPosition = times.start;
    clip.duration = times.duration;
    clip.sourceIn = times.sourceIn;
    clip.sourceOut = times.sourceOut;
    // The text form is made before the raw bytes are moved into the clip; after that the clip's
    // own copy is the one to use.
    clip.mobID = mobIDString(mobID);
    clip.mobIDRaw = std::move(mobID);
    clip.sampleRate = sampleRate;
    // Without a source of facts the clip still has its times and mob ID, and the name is a
    // placeholder.
    if (!mobFacts) {
        clip.name = "Unknown";
        return out;
    }
    const auto& id = *clip.mobIDRaw;
    // Either callback may be unset; without this one the facts stay at their defaults.
    auto facts = mobFacts->mob ? mobFacts->mob(id) : MobFacts::Mob{};
    clip.name = std::move(facts.name);
    clip.sourceFileName = clip.name;
    clip.channelCount = facts.channels;
    clip.metadata = std::move(facts.metadata);
    const auto slot = component.integer(pid::sourceReferenceSourceMobSlotID);
    // Slot IDs start at 1 here, so a missing or lower one leaves the clip without a source slot
    // and without a channel lookup.
    if (!slot || *slot < 1) return out;
    clip.sourceMobSlotID = *slot;
    if (!mobFacts->channelSource) return out;
    // Looks up the mob and media path behind this slot; when nothing is found, the channel fields
    // stay empty and the merge code falls back to the mob ID.
    if (auto channel = mobFacts->channelSource(id, *slot)) {
        clip.channelMobID = std::move(channel->mobID);
        clip.channelMediaPath = std::move(channel->mediaPath);
    }
    return out;
}

} // namespace morvane
