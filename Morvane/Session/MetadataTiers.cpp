/*
 * Gathers a session document's descriptive tiers: timing and media state, the writing application,
 * and facts about the sequence. Slot timing is read first, and the way labels count is derived
 * from it; markers and the tiers are then built on both. The length read from the slots is only a
 * fallback, replaced by the clips' latest end before the tiers that show it are made. Facts the
 * file does not hold are mostly left unset instead of failing the build.
 */
#include "Morvane/Session/MetadataTiers.h"

#include "KadroShared/Core/Utils/CheckedMath.h"
#include "Morvane/CFB/ByteReader.h"
#include "Morvane/Checks/AAFCheckBuilder.h"
#include "Morvane/Domain/AAFSlotWalk.h"
#include "Morvane/Domain/MediaHandling.h"
#include "Morvane/Domain/SourceMediaSearch.h"
#include "Morvane/Domain/TimecodeSlotStart.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/ObjectModel/AAFWellKnownIDs.h"
#include "Morvane/Session/AAFSessionEngine.h"
#include "Morvane/Session/MarkerExtractor.h"
#include "Morvane/Session/StoredValues.h"
#include "Morvane/Session/TimecodeCounting.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>
#include <span>
#include <string_view>

namespace morvane {

using kadro::checkedAdd;

namespace {

using Rate = AAFSessionPayload::Rate;
using Tier1 = AAFSessionPayload::Tier1;
using Tier2 = AAFSessionPayload::Tier2;
using Tier3 = AAFSessionPayload::Tier3;

// Timing read from the timeline's slots.
struct SlotTiming {
    // The initial values describe a timeline with no timecode slot: labels start at 0 and count 25
    // frames without drop. Once readSlotTiming returns, start and length are in timecode frames.
    std::int64_t tcStart = 0;
    std::int64_t tcFPS = 25;
    bool drop = false;
    bool sawTimecode = false;
    // Unset until a length of at least 1 is found. build() later overwrites it when the clips give
    // a length.
    std::optional<std::int64_t> length;
    // The first rate in video range among the timecode slots, which need not be the slot that gave
    // the start.
    std::optional<double> tcRate;
    // The first rate in video range among the slots that hold no timecode.
    std::optional<double> firstRate;
    std::optional<AAFObject::Rational> startSlotRate; // the rate of the slot whose start is read
};

// Reads the raw property as two 32-bit values, numerator first. A missing or short property, a
// zero denominator or a failed read gives 0, which isVideoRate refuses.
double slotRate(const AAFObject& slot) {
    auto reader = slot.properties().reader(pid::timelineMobSlotEditRate);
    if (!reader || reader->remaining() < 8) return 0;
    try {
        // The cast to signed keeps a negative rate negative, so it is refused as well and not
        // taken for a huge one.
        const auto num = static_cast<std::int32_t>(reader->readU32());
        const auto den = static_cast<std::int32_t>(reader->readU32());
        return den == 0 ? 0 : static_cast<double>(num) / static_cast<double>(den);
    } catch (...) {
        return 0;
    }
}

// The upper bound keeps slots that count audio samples, at 48000 for instance, from being taken
// for picture.
bool isVideoRate(double r) { return r > 0 && r <= 240; }

SlotTiming readSlotTiming(const std::optional<AAFObject>& timeline) {
    SlotTiming t;
    if (!timeline) return t;
    for (const auto& slot : timeline->refChildren(pid::mobSlots)) {
        const auto segment = slot.strongRefChild(pid::mobSlotSegment);
        if (!segment) continue;
        const double r = slotRate(slot);
        // A slot without timecode contributes its rate and nothing else.
        if (!MetadataTiers::isMetadataTimecode(*segment)) {
            if (!t.firstRate && isVideoRate(r)) t.firstRate = r;
            continue;
        }
        // Start, frame count, drop flag and slot rate are taken together from the first timecode
        // slot, so they describe the same count. Later timecode slots can only fill in a missing
        // length or rate.
        if (!t.sawTimecode) {
            t.sawTimecode = true;
            t.tcStart = segment->integer(pid::timecodeStart).value_or(0);
            t.tcFPS = segment->integer(pid::timecodeFPS).value_or(25);
            const auto dropBytes = segment->properties().view(pid::timecodeDrop);
            t.drop = dropBytes && !dropBytes->empty() && (*dropBytes)[0] != 0;
            t.startSlotRate = slot.rational(pid::timelineMobSlotEditRate);
        }
        // A length of 0 or less does not end the search, so a later timecode slot may still give a
        // usable one.
        if (!t.length)
            if (const auto len = segment->integer(pid::componentLength); len && *len >= 1) t.length = *len;
        if (!t.tcRate && isVideoRate(r)) t.tcRate = r;
    }
    // Start and length count the slot's edit units; a slot of samples is converted to frames.
    const auto frames = [&t](std::int64_t units) {
        // Called only after the loop, because firstRate may come from a slot that follows the
        // timecode slot.
        return TimecodeSlotStart::frames(units, t.tcFPS, t.drop, t.startSlotRate, t.firstRate.value_or(0));
    };
    t.tcStart = frames(t.tcStart);
    if (t.length) t.length = frames(*t.length);
    return t;
}

bool hasEssenceData(const AAFFile& aaf) {
    if (!aaf.header()) return false;
    const auto content = aaf.header()->strongRefChild(pid::headerContent);
    return content && !content->refChildren(pid::contentStorageEssenceData).empty();
}

// The source mobs' media: their locators' paths, and whether any has an essence descriptor.
struct SourceMedia {
    std::vector<std::string> paths;
    bool described = false;
};

// `described` is set by the descriptor alone, so a mob whose descriptor has no locators still
// counts. Locators with no URL, or one that reads as empty text, add no path.
SourceMedia sourceMedia(const std::vector<AAFObject>& mobs) {
    SourceMedia media;
    for (const auto& mob : mobs) {
        const auto descriptor = mob.strongRefChild(pid::sourceMobEssenceDescription);
        if (!descriptor) continue;
        media.described = true;
        for (const auto& locator : descriptor->refChildren(pid::essenceDescriptorLocators)) {
            const auto url = locator.properties().view(pid::networkLocatorURLString);
            auto text = url ? StoredValues::utf16String(*url) : std::string();
            if (!text.empty()) media.paths.push_back(std::move(text));
        }
    }
    return media;
}

// How the labels count: the timecode's frames, passing at its slot's rate when that is the same
// frame grid (30000/1001 for a 30-frame timecode), else at the nominal rate.
TimecodeCounting countingOf(const SlotTiming& t) {
    // A stored frame count of 0 or less is raised to 1, which keeps the division below defined.
    const auto fps = std::max<std::int64_t>(t.tcFPS, 1);
    const double nominal = static_cast<double>(fps);
    // The 1% margin accepts 29.97 against 30, which is off by 0.1%, but not 25 against 24, which
    // is off by about 4%.
    const bool slotGrid = t.tcRate && std::abs(*t.tcRate / nominal - 1) < 0.01;
    if (slotGrid || TimecodeSlotStart::countsFrames(t.startSlotRate, fps))
        return {fps, slotGrid ? *t.tcRate : nominal, t.drop};
    // A slot of samples: the frames pass at the timecode's own rate.
    const auto rate = TimecodeSlotStart::frameRate(fps, t.drop, t.startSlotRate, t.firstRate.value_or(0));
    return {fps, TimecodeSlotStart::value(rate), t.drop};
}

// Looks only at the front clip of each audio track, so it relies on a track's clips being in start
// order. The sample position is turned into frames before the timeline's start is added: sample
// 96000 at 48000 Hz and 25 fps is frame 50, and with a start of 90000 the label is that of frame
// 90050.
std::optional<std::string> firstClip(const std::vector<AAFClipParser::Track>& tracks,
                                     const SessionFacts& facts, const SlotTiming& t,
                                     const TimecodeCounting& counting) {
    std::optional<std::int64_t> earliest;
    for (const auto& track : tracks)
        if (!track.isVideo && !track.clips.empty() && (!earliest || track.clips.front().startPosition < *earliest))
            earliest = track.clips.front().startPosition;
    if (!earliest) return std::nullopt;
    if (facts.sampleRate <= 0) return std::nullopt;
    const auto at = checkedAdd(counting.frames(*earliest, facts.sampleRate), t.tcStart);
    if (!at) return std::nullopt;
    return counting.label(*at);
}

std::string dropSuffix(bool drop) { return drop ? " drop-frame" : " non-drop"; }

// A timecode slot's rate comes first, then another slot's, and the session's timecode rate only
// when there is a video track. With none of these the rate and label stay unset, though the drop
// flag is still filled in.
Rate videoRate(const SlotTiming& t, const SessionFacts& facts,
               const std::vector<AAFClipParser::Track>& tracks) {
    std::optional<double> v;
    if (t.tcRate) v = AAFSlotWalk::snapVideoRate(*t.tcRate);
    else if (t.firstRate) v = AAFSlotWalk::snapVideoRate(*t.firstRate);
    else if (std::any_of(tracks.begin(), tracks.end(), [](const auto& track) { return track.isVideo; }))
        v = facts.timecodeRate;
    Rate out;
    out.fps = v;
    out.isDropFrame = t.drop;
    if (v) out.label = MetadataTiers::rateLabel(*v) + dropSuffix(t.drop);
    return out;
}

// Shows the stored whole frame count, not the real rate, so 30-frame drop timecode running at
// 29.97 reads "30 drop-frame".
Rate timecodeRate(const SlotTiming& t) {
    Rate out;
    out.fps = static_cast<double>(t.tcFPS);
    out.isDropFrame = t.drop;
    out.label = std::to_string(t.tcFPS) + dropSuffix(t.drop);
    return out;
}

// A linked file counts as online where the check and the extraction find it: at its path, on its path
// without the volume, or by name beside the AAF.
std::string mediaStatus(bool essence, const std::vector<std::string>& paths, SourceMediaSearch& nearAAF) {
    // With nothing linked, embedded essence alone decides. Once there are linked paths each of
    // them must resolve, so a single lost file makes the status offline even beside embedded
    // essence.
    if (paths.empty()) return essence ? "online" : "unknown";
    return std::all_of(paths.begin(), paths.end(),
                       [&nearAAF](const std::string& url) { return MediaHandling::resolveMediaPath(url, &nearAAF); })
               ? "online"
               : "offline";
}

std::string mediaType(bool essence, const std::vector<std::string>& paths) {
    if (essence) return paths.empty() ? "AAF Embedded" : "AAF Embedded + Referenced";
    return paths.empty() ? "AAF" : "AAF Referenced";
}

// Unset means that the object or the property is absent. A property that is present but reads as
// empty text gives an empty string.
std::optional<std::string> textOf(const std::optional<AAFObject>& object, std::uint16_t id) {
    if (!object) return std::nullopt;
    const auto bytes = object->properties().view(id);
    if (!bytes) return std::nullopt;
    return StoredValues::utf16String(*bytes);
}

// Whether UTF-16LE bytes read as the ASCII `text`, as utf16String reads them: up to a NUL unit or
// the last whole unit.
bool readsAs(std::span<const std::uint8_t> bytes, std::string_view text) {
    // Two bytes are needed for each character. "AB" matches 41 00 42 00, also when followed by 00
    // 00 or by one stray byte, but not when followed by 43 00.
    if (bytes.size() < 2 * text.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (bytes[2 * i] != static_cast<std::uint8_t>(text[i]) || bytes[2 * i + 1] != 0) return false;
    const auto rest = bytes.subspan(2 * text.size());
    return rest.size() < 2 || (rest[0] == 0 && rest[1] == 0);
}

// A format string replaces whatever is held, wherever it comes in the list, while a format type is
// taken only when nothing is held yet. The names are compared byte for byte, so their spelling
// here has to stay as it is.
std::optional<std::string> projectType(const std::optional<AAFObject>& timeline) {
    if (!timeline) return std::nullopt;
    std::optional<std::string> current;
    for (const auto& value : StoredValues::taggedValues(*timeline)) {
        const auto name = value.properties().view(pid::taggedValueName);
        if (!name) continue;
        const bool format = readsAs(*name, "SEQUERNCE_FORMAT_STRING");
        if (format || (!current && readsAs(*name, "SEQUERNCE_FORMAT_TYPE")))
            current = StoredValues::indirectString(value.properties().view(pid::taggedValueValue));
    }
    return current;
}

// The two bytes are the major and minor numbers: 1 and 1 give "AAF 1.1".
std::optional<std::string> versionFormat(const AAFFile& aaf) {
    if (!aaf.header()) return std::nullopt;
    const auto bytes = aaf.header()->properties().view(pid::headerVersion);
    if (!bytes || bytes->size() < 2) return std::nullopt;
    return "AAF " + std::to_string((*bytes)[0]) + "." + std::to_string((*bytes)[1]);
}

// The header's last modification stands in when the timeline has no creation time or it gives no
// date.
std::optional<std::string> creationDate(const AAFFile& aaf, const std::optional<AAFObject>& timeline) {
    if (timeline)
        if (auto date = StoredValues::dateString(timeline->properties().view(pid::mobCreationTime))) return *date;
    if (aaf.header())
        if (auto date = StoredValues::dateString(aaf.header()->properties().view(pid::headerLastModified)))
            return *date;
    return std::nullopt;
}

// The length in timecode frames from the clips' latest end, when there is one above 0.
std::optional<std::int64_t> lengthFromClips(const std::vector<AAFClipParser::Track>& tracks, const SessionFacts& facts,
                                            double frameRate) {
    // Video and audio tracks both count here, unlike in the search for the first clip.
    std::optional<std::int64_t> latest;
    for (const auto& track : tracks)
        for (const auto& clip : track.clips) {
            // A plain sum could overflow for extreme stored values; saturating keeps such an end
            // the latest.
            const std::int64_t end = kadro::saturatingAdd(clip.startPosition, clip.duration);
            latest = latest ? std::max(*latest, end) : end;
        }
    if (!latest || *latest <= 0) return std::nullopt;
    if (facts.sampleRate <= 0) return std::nullopt;
    // Rounds to the nearest frame: an end at sample 480000 of 48000 Hz material is 10 seconds, or
    // 250 frames at 25 fps.
    const double frames = std::round(frameRate * (static_cast<double>(*latest) / static_cast<double>(facts.sampleRate)));
    // Refuses NaN and values too large for the cast below.
    if (!(std::abs(frames) < 9.2e18)) return std::nullopt;
    return static_cast<std::int64_t>(frames);
}

// Tier 1's timing: start, end, first clip and rates; its media facts are set apart.
Tier1 timingTier(const SlotTiming& t, const TimecodeCounting& counting, const SessionFacts& facts,
                 const std::vector<AAFClipParser::Track>& tracks) {
    Tier1 out;
    out.start = counting.label(t.tcStart);
    // The end is the frame just after the last one: start 90000 and length 250 give the label of
    // frame 90250. It stays unset without a length or when the sum overflows.
    if (const auto end = t.length ? checkedAdd(t.tcStart, *t.length) : std::nullopt)
        out.end = counting.label(*end);
    out.firstClip = firstClip(tracks, facts, t, counting);
    out.videoRate = videoRate(t, facts, tracks);
    out.timecodeRate = timecodeRate(t);
    return out;
}

// Tier 2 but its markers: the application that wrote the file and the sequence's format.
Tier2 sourceTier(const AAFFile& aaf, const std::optional<AAFObject>& timeline) {
    std::optional<AAFObject> identification;
    // Only the first identification in the header's list is used. Without one, both software
    // fields stay unset.
    if (aaf.header())
        if (auto list = aaf.header()->refChildren(pid::headerIdentificationList); !list.empty())
            identification = std::move(list.front());
    Tier2 out;
    out.sourceSoftware = textOf(identification, pid::identificationProductName);
    out.sourceSoftwareVersion = textOf(identification, pid::identificationProductVersionString);
    out.projectType = projectType(timeline);
    return out;
}

Tier3 sequenceTier(const AAFFile& aaf, const std::optional<AAFObject>& timeline, const SlotTiming& t,
                   const TimecodeCounting& counting) {
    Tier3 out;
    out.sessionName = textOf(timeline, pid::mobName);
    out.versionFormat = versionFormat(aaf);
    out.creationDate = creationDate(aaf, timeline);
    // A duration, so it is counted from zero and not from the timeline's start.
    if (t.length) out.compositionLength = counting.label(*t.length);
    return out;
}

} // namespace

// Either test is enough. A segment accepted by its data definition alone may lack a start or a
// frame count, which is why readSlotTiming falls back to 0 and 25 for them.
bool MetadataTiers::isMetadataTimecode(const AAFObject& segment) {
    if (segment.has(pid::timecodeStart) && segment.has(pid::timecodeFPS)) return true;
    const auto dataDef = segment.weakRefAUID(pid::componentDataDefinition);
    return dataDef && (*dataDef == AAFWellKnownIDs::dataDefTimecode || *dataDef == AAFWellKnownIDs::dataDefLegacyTimecode);
}

std::string MetadataTiers::rateLabel(double rate) {
    return AAFCheckBuilder::rateLabel(rate);
}

namespace {

// Percent-decoding; nothing when an escape is malformed.
std::optional<std::string> percentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits are checked first because std::stoi would throw on text that is not a
        // number. The casts are needed as isxdigit is undefined for negative char values.
        if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
            return std::nullopt;
        out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        // Skips the two digits, and the loop's own step passes the percent sign: "a%20b" becomes
        // "a b".
        i += 2;
    }
    return out;
}

// With the error_code overload, a path that cannot be examined counts as absent instead of
// throwing.
bool pathExists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

} // namespace

// Tries the path as written, then once more without its first folder, for media whose volume name
// is not part of the path here: "/Drive/Audio/a.wav" is also looked for as "/Audio/a.wav".
bool MetadataTiers::mediaPathExists(const std::string& urlText) {
    std::string rest = urlText.rfind("file://", 0) == 0 ? urlText.substr(7) : urlText;
    // Text with a malformed escape is used undecoded, so a plain file name such as "100%.wav"
    // still works.
    const std::string path = percentDecoded(rest).value_or(rest);
    if (path.empty()) return false;
    if (pathExists(path)) return true;
    const std::filesystem::path p(path);
    std::vector<std::filesystem::path> parts(p.begin(), p.end());
    // A trailing slash yields an empty last element, which would otherwise count as a folder in
    // the size test below.
    parts.erase(std::remove(parts.begin(), parts.end(), std::filesystem::path()), parts.end());
    // The root and at least two more parts are required. For "/a.wav" the shortened path would be
    // just "/", which exists and would make a missing file look present.
    if (parts.size() <= 2 || parts.front() != "/") return false;
    std::filesystem::path shorter("/");
    for (std::size_t i = 2; i < parts.size(); ++i) shorter /= parts[i];
    return pathExists(shorter);
}

// Sets up a search around the AAF's own folder that lasts for this one call. The other overload
// lets a caller supply a search of its own.
DocumentTiers MetadataTiers::build(const AAFSessionEngine& engine, const SessionFacts& facts,
                                   const std::vector<AAFClipParser::Track>& tracks) {
    SourceMediaSearch nearAAF(SourceMediaSearch::folders(engine.fileURL().parent_path(), true), true);
    return build(engine, facts, tracks, nearAAF);
}

DocumentTiers MetadataTiers::build(const AAFSessionEngine& engine, const SessionFacts& facts,
                                   const std::vector<AAFClipParser::Track>& tracks,
                                   SourceMediaSearch& nearAAF) {
    const auto& aaf = engine.aaf();
    const auto& mobs = engine.mobs();
    // Not const, since its length may be replaced below.
    SlotTiming t = readSlotTiming(engine.timeline());
    const bool essence = hasEssenceData(aaf);
    const auto media = sourceMedia(mobs);
    const auto& paths = media.paths;
    const auto counting = countingOf(t);

    DocumentTiers out;
    out.markers = MarkerExtractor::extractMarkers(aaf, engine.timeline(), t.tcStart, counting);
    // Has to come before the tiers are built: the end label in tier 1 and the composition length
    // in tier 3 both read this value. The slots' length stays when the clips give none.
    if (auto fromClips = lengthFromClips(tracks, facts, counting.frameRate)) t.length = fromClips;
    // The reference points into the record, so the two media facts below are added to the tier
    // already in place.
    auto& tier1 = out.record.tier1.emplace(timingTier(t, counting, facts, tracks));
    tier1.kind = mediaType(essence, paths);
    tier1.mediaStatus = mediaStatus(essence, paths, nearAAF);
    out.record.tier2 = sourceTier(aaf, engine.timeline());
    out.record.tier3 = sequenceTier(aaf, engine.timeline(), t, counting);
    out.audioMetadata = media.described;
    out.timecodeFPS = t.tcFPS;
    // Left unset, not set to an empty list, when no locator gave a path.
    if (!paths.empty()) out.sourceFilePaths = paths;
    return out;
}

} // namespace morvane
