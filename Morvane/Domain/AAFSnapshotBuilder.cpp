/*
 * Reads an AAF's timeline and media once and turns them into a flat snapshot, and gives nothing
 * when the compound file holds no AAF content. One pass over the timeline's slots fills two shared
 * collectors: the slot facts with rates, counts and timecode, and the essence stats with the
 * material's sample rates and bit depths. The clip parser then runs with the sample rate that pass
 * settled on, so the pass must come first. The clips' furthest end gives the composition's length,
 * and the media checks work on the mobs, the parsed tracks and the finished stats. Cancellation is
 * polled for each slot and between the later stages, and what it throws passes straight through.
 */
#include "Morvane/Domain/AAFSnapshotBuilder.h"

#include "KadroShared/Core/Utils/ByteOrder.h"
#include "KadroShared/Core/Utils/CheckedMath.h"

#include "Morvane/Domain/AAFAdvisoryDetector.h"
#include "Morvane/Domain/AAFClipParser.h"
#include "Morvane/Domain/AAFSlotWalk.h"
#include "Morvane/Domain/MediaHandling.h"
#include "Morvane/Domain/MobGraph.h"
#include "Morvane/Domain/MobReferenceMaps.h"
#include "Morvane/Domain/TimecodeSlotStart.h"
#include "Morvane/Domain/TimelineMob.h"
#include "Morvane/ObjectModel/AAFFile.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"

#include <cmath>

namespace morvane {

namespace {

// One timecode slot's claim to the picture rate. Zero in either field means that the value was
// absent or out of range, and pictureRate skips such a field.
struct TcCand {
    std::int64_t fps = 0;
    double slotRate = 0;
};

// What the walk over the timeline's slots learns.
struct SlotFacts {
    // The last audio or video slot with an edit rate above 1000 sets this; with no such slot it
    // stays at 48000.
    std::int64_t sessionSampleRate = 48000;
    std::int64_t audioSlots = 0;
    std::int64_t videoSlots = 0;
    double lastTrackRate = 0;
    double lastVideoRate = 0;
    // The first rate above 0 and up to 240 from a slot that is not a timecode slot.
    std::optional<double> firstRate;
    std::optional<double> timecodeSlotRate;
    std::optional<double> timecodeOwnRate; // of a timecode whose slot counts samples
    std::vector<TcCand> candidates;
    bool timecodeFound = false;
    std::int64_t tcStart = 0;
    // Stays 25 when no timecode is found, and the composition's length is then still written at 25
    // frames a second.
    std::int64_t tcFPS = 25;
    bool tcDrop = false;
    std::optional<std::int64_t> timecodeLength;
};

// The rate is stored as two little-endian signed 32-bit integers, numerator first: 30000 and 1001
// give about 29.97. A missing or short value or a zero denominator gives 0, which callers treat as
// no rate.
double editRate(const AAFObject& slot) {
    const auto bytes = slot.properties().view(pid::timelineMobSlotEditRate);
    if (!bytes || bytes->size() < 8) return 0;
    auto i32 = [&](std::size_t at) {
        return static_cast<std::int32_t>(kadro::loadU32LE(bytes->data() + at));
    };
    const auto num = i32(0), den = i32(4);
    return den == 0 ? 0 : static_cast<double>(num) / static_cast<double>(den);
}

// The upper bound of 240 keeps sample rates such as 48000 from being taken for picture rates.
void updateFirstRate(SlotFacts& f, double r) {
    if (!f.firstRate && r > 0 && r <= 240) f.firstRate = r;
}

// Start and length count the slot's edit units; a slot of samples is converted to the timecode's frames.
void readTimecodeSlot(const AAFObject& slot, const AAFObject& segment, double r, SlotFacts& f) {
    const auto components = segment.refChildren(pid::sequenceComponents);
    auto fps = segment.integer(pid::timecodeFPS);
    // A segment without an fps of its own, such as a sequence, takes it from its first component.
    if (!fps) fps = components.empty() ? std::nullopt : components.front().integer(pid::timecodeFPS);
    f.candidates.push_back({fps.value_or(0), r > 0 && r < 1000 ? r : 0});
    const auto slotRate = slot.rational(pid::timelineMobSlotEditRate);
    // Captures the facts by reference, so each call converts with the fps and drop flag held at
    // that moment.
    const auto frames = [&](std::int64_t units) {
        return TimecodeSlotStart::frames(units, f.tcFPS, f.tcDrop, slotRate, f.firstRate.value_or(0));
    };
    // Only the first timecode that sets the start counts. Its fps and drop flag must be stored
    // before the start is converted, because the frames lambda reads them.
    if (!f.timecodeFound && AAFSlotWalk::isMetadataTimecode(segment)) {
        f.timecodeFound = true;
        f.tcFPS = segment.integer(pid::timecodeFPS).value_or(25);
        const auto drop = segment.properties().view(pid::timecodeDrop);
        f.tcDrop = drop && !drop->empty() && (*drop)[0] != 0;
        f.tcStart = frames(segment.integer(pid::timecodeStart).value_or(0));
        if (!TimecodeSlotStart::countsFrames(slotRate, f.tcFPS))
            f.timecodeOwnRate =
                TimecodeSlotStart::value(TimecodeSlotStart::frameRate(f.tcFPS, f.tcDrop, slotRate));
    }
    // The first timecode slot with a length of at least 1 supplies it, even if that slot does not
    // set the start. It is only used when no clip gives the composition an end.
    if (!f.timecodeLength)
        if (const auto len = segment.integer(pid::componentLength); len && *len >= 1)
            f.timecodeLength = frames(*len);
    if (!f.timecodeSlotRate && r > 0 && r <= 240) f.timecodeSlotRate = r;
}

// Picks the picture rate from the strongest evidence down: a timecode slot's edit rate, the first
// rate of another slot, then the rate worked out for a timecode that counts samples. These three
// are snapped to standard rates; the later choices are returned as they are.
std::optional<double> pictureRate(const SlotFacts& f) {
    if (f.timecodeSlotRate) return AAFSlotWalk::snapVideoRate(*f.timecodeSlotRate);
    if (f.firstRate) return AAFSlotWalk::snapVideoRate(*f.firstRate);
    if (f.timecodeOwnRate) return AAFSlotWalk::snapVideoRate(*f.timecodeOwnRate);
    // From here on no slot had a rate above 0 and up to 240, so without video slots there is no
    // picture rate to report.
    if (f.videoSlots == 0) return std::nullopt;
    const double u = f.lastVideoRate > 0 ? f.lastVideoRate : f.lastTrackRate;
    // A slot rate within one percent of the timecode's fps agrees with it, as 299.7 does with 300
    // (a ratio of 0.999).
    auto near = [](const TcCand& c) {
        return c.fps > 0 && c.slotRate > 0 && std::abs(c.slotRate / static_cast<double>(c.fps) - 1) < 0.01;
    };
    // Prefers a candidate that also lies within two percent of the tracks' rate; the next loop
    // drops that demand.
    for (const auto& c : f.candidates)
        if (near(c) && (u <= 0 || std::abs(c.slotRate / u - 1) < 0.02)) return c.slotRate;
    for (const auto& c : f.candidates)
        if (near(c)) return c.slotRate;
    if (u > 0) return u;
    for (const auto& c : f.candidates)
        if (c.fps > 0) return static_cast<double>(c.fps);
    return 25.0;
}

} // namespace

std::optional<AAFSnapshot> AAFSnapshotBuilder::build(const std::shared_ptr<const CFBFile>& cfb,
                                                     const std::string& fileName,
                                                     std::optional<std::int64_t> fileSizeBytes,
                                                     const std::optional<std::filesystem::path>& fileURL,
                                                     const CFBFile::CancellationCheck& checkCancelled) {
    const auto cancelPoint = [&] {
        if (checkCancelled) checkCancelled();
    };
    const AAFFile aaf(cfb);
    // This test comes first because the header is dereferenced right after it.
    if (!aaf.hasAAFContent()) return std::nullopt;
    const auto content = aaf.header()->strongRefChild(pid::headerContent);
    const auto mobs = content ? content->refChildren(pid::contentStorageMobs) : std::vector<AAFObject>{};
    const auto timeline = TimelineMob::find(mobs);

    MobGraph graph(aaf);
    AAFEssenceStats stats;
    SlotFacts f;
    for (const auto& slot : timeline ? timeline->refChildren(pid::mobSlots) : std::vector<AAFObject>{}) {
        cancelPoint();
        const auto segment = slot.strongRefChild(pid::mobSlotSegment);
        if (!segment) continue;
        const double r = editRate(slot);
        switch (AAFSlotWalk::trackKind(*segment)) {
        case AAFTrackKind::other:
            updateFirstRate(f, r);
            break;
        case AAFTrackKind::audio:
        case AAFTrackKind::video: {
            const bool video = AAFSlotWalk::trackKind(*segment) == AAFTrackKind::video;
            (video ? f.videoSlots : f.audioSlots) += 1;
            // Rates above 1000 are taken as samples per second and lower ones as picture rates, so
            // a slot at 48000/1 sets the session's sample rate and one at 25/1 the track rate.
            // Later slots overwrite earlier ones.
            if (r > 1000) {
                f.sessionSampleRate = static_cast<std::int64_t>(r);
            } else if (r > 0) {
                f.lastTrackRate = r;
                if (video) f.lastVideoRate = r;
            }
            updateFirstRate(f, r);
            AAFSlotWalk::gatherEssence(*segment, stats, graph, 0);
            break;
        }
        case AAFTrackKind::timecode:
            readTimecodeSlot(slot, *segment, r, f);
            break;
        }
    }

    AAFSnapshot s;
    s.fileName = fileName;
    s.fileSizeBytes = fileSizeBytes;
    s.hasTimeline = timeline.has_value();
    s.audioTrackCount = f.audioSlots;
    s.videoTrackCount = f.videoSlots;
    s.sessionSampleRate = f.sessionSampleRate;
    s.videoRateFPS = pictureRate(f);
    if (f.timecodeFound) {
        s.timecodeStartFrames = f.tcStart;
        s.timecodeFPS = f.tcFPS;
        s.timecodeDrop = f.tcDrop;
    }

    std::vector<AAFClipParser::Track> tracks;
    if (timeline) {
        AAFClipParser parser;
        AAFClipParser::Unreadable unreadable;
        parser.sampleRate = f.sessionSampleRate > 0 ? f.sessionSampleRate : 48000;
        // The parser writes into this local through a pointer, so the local must live until
        // tracks() returns; its list is moved out only afterwards.
        parser.unreadable = &unreadable;
        tracks = parser.tracks(*timeline);
        s.unreadableClips = std::move(unreadable.clips);
    }
    // The furthest clip end over audio and video tracks, in samples at the session's rate. It
    // stays empty when there are no clips.
    std::optional<std::int64_t> end;
    for (const auto& track : tracks) {
        const auto count = static_cast<std::int64_t>(track.clips.size());
        s.tracks.push_back(
            {std::nullopt, track.isVideo ? AAFTrackKind::video : AAFTrackKind::audio, std::nullopt, count});
        (track.isVideo ? s.videoClipCount : s.audioClipCount) += count;
        for (const auto& clip : track.clips) {
            if (!track.isVideo) s.audioClipPieceCount += clip.pieceCount();
            // The parser refuses clips whose end does not fit; saturating keeps this free of overflow.
            const auto clipEnd = kadro::saturatingAdd(clip.startPosition, clip.duration);
            end = std::max(end.value_or(clipEnd), clipEnd);
        }
    }
    s.clipCount = s.audioClipCount + s.videoClipCount;
    // Samples become seconds, then frames: an end of 480000 at 48000 Hz and 25 fps is 10 seconds,
    // or 250 frames, written as 00:00:10:00.
    if (end && *end >= 1) {
        const double frames = static_cast<double>(*end) / static_cast<double>(f.sessionSampleRate) *
                              static_cast<double>(f.tcFPS);
        s.compositionTimecode =
            AAFSlotWalk::timecodeFromFrames(static_cast<std::int64_t>(std::round(frames)), f.tcFPS);
    } else if (f.timecodeLength) {
        s.compositionTimecode = AAFSlotWalk::timecodeFromFrames(*f.timecodeLength, f.tcFPS);
    }
    cancelPoint();

    s.locatorURLs = MediaHandling::linkedFileURLs(mobs);
    s.hasExternalRefs = !s.locatorURLs.empty();
    s.mediaFilesCount =
        content ? static_cast<std::int64_t>(content->refChildren(pid::contentStorageEssenceData).size()) : 0;
    s.isEmbedded = s.mediaFilesCount > 0;
    std::optional<std::filesystem::path> folder;
    // Without a file location the folder stays empty, and linked files are then looked for only at
    // the paths their links name.
    if (fileURL) folder = fileURL->parent_path();
    const auto verdict = MediaHandling::resolveMediaHandling(s.mediaFilesCount, s.locatorURLs, folder);
    s.mediaHandlingValue = verdict.value;
    s.mediaHandlingStatus = verdict.status;
    s.mediaHandlingAction = verdict.action;
    s.mediaHandlingExplanation = verdict.explanation;
    // Referenced media is counted only when nothing is embedded; otherwise the count stays 0.
    if (s.mediaFilesCount == 0) {
        const auto maps = MobReferenceMaps::build(mobs);
        s.referencedMediaCount =
            static_cast<std::int64_t>(maps.fileMobByMob.size() + maps.mobsByFileMob.size());
    }
    if (const auto bits = MediaHandling::resolveBitDepth(mobs, stats)) s.bitDepths = {*bits};
    // Needs the parsed tracks for the clips' source ranges and the mobs for the length of the
    // material behind them.
    s.advisoryHandleLength = MediaHandling::detectHandleLength(tracks, mobs, f.sessionSampleRate);
    cancelPoint();

    AAFAdvisoryDetector detector(cfb);
    const auto facts = detector.detect();
    s.advisoryClipGain = facts.clipGain;
    s.advisoryLevelAutomation = facts.levelAutomation;
    s.advisoryRenderedEffects = facts.renderedEffects;
    s.advisoryTimeWarps = facts.timeWarps;

    s.creatorApplication = aaf.creatorApplication();
    s.formatVersion = aaf.formatVersion();
    if (timeline) s.sessionName = timeline->string(pid::mobName);
    s.creationDate = aaf.creationDate(timeline);
    // The stats were filled by the slot loop above, so this must not move ahead of it.
    s.sampleRatesHz = MediaHandling::resolvedSampleRates(stats);
    return s;
}

} // namespace morvane
