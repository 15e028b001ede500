#include "Morvane/Session/AAFSessionEngine.h"

#include "KadroShared/Core/Utils/CheckedMath.h"
#include "Morvane/CFB/ByteReader.h"
#include "Morvane/Domain/AAFSlotWalk.h"
#include "Morvane/Domain/TimecodeSlotStart.h"
#include "Morvane/Domain/TimelineMob.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/ObjectModel/AAFWellKnownIDs.h"
#include "Morvane/Session/TimecodeCounting.h"
#include "Morvane/Session/StoredValues.h"
#include <cmath>
#include <limits>

namespace morvane {

namespace {

// One timecode slot of the timeline.
struct TcCand {
    std::int64_t fps = 0;
    std::optional<std::int64_t> start;
    double slotRate = 0;
    bool drop = false;
    std::optional<AAFObject::Rational> editRate; // the slot's, as written
};

// A slot's edit rate, 0 when missing, short or with a zero denominator.
double editRate(const AAFObject& slot) {
    const auto rate = slot.rational(pid::timelineMobSlotEditRate);
    if (!rate || rate->den == 0) return 0;
    return static_cast<double>(rate->num) / static_cast<double>(rate->den);
}

// A property of the segment, else of its first component.
std::optional<std::int64_t> segmentOrFirstComponent(const AAFObject& segment,
                                                    const std::vector<AAFObject>& components, std::uint16_t id) {
    if (auto value = segment.integer(id)) return value;
    if (!components.empty()) return components.front().integer(id);
    return std::nullopt;
}

// The drop-frame flag (first byte) of the segment, else of its first component.
bool dropFrame(const AAFObject& segment, const std::vector<AAFObject>& components) {
    auto flag = segment.properties().view(pid::timecodeDrop);
    if (!flag && !components.empty()) flag = components.front().properties().view(pid::timecodeDrop);
    return flag && !flag->empty() && (*flag)[0] != 0;
}

TcCand timecodeCandidate(const AAFObject& slot, const AAFObject& segment, double slotRate) {
    const auto components = segment.refChildren(pid::sequenceComponents);
    return {segmentOrFirstComponent(segment, components, pid::timecodeFPS).value_or(0),
            segmentOrFirstComponent(segment, components, pid::timecodeStart),
            slotRate > 0 && slotRate < 1000 ? slotRate : 0, dropFrame(segment, components),
            slot.rational(pid::timelineMobSlotEditRate)};
}

bool matchesOwnRate(const TcCand& c) {
    return c.fps > 0 && c.slotRate > 0 && std::abs(c.slotRate / static_cast<double>(c.fps) - 1) < 0.01;
}

// The candidate whose rate agrees with its own fps and, in the first pass, with the picture rate.
const TcCand* chooseCandidate(const std::vector<TcCand>& candidates, double referenceRate) {
    for (const auto& c : candidates)
        if (matchesOwnRate(c) && (referenceRate <= 0 || std::abs(c.slotRate / referenceRate - 1) < 0.02)) return &c;
    for (const auto& c : candidates)
        if (matchesOwnRate(c)) return &c;
    return nullptr;
}

// A timecode whose slot counts other units passes at its own rate: 29.97 for drop-frame 30.
double fallbackTimecodeRate(const std::vector<TcCand>& candidates, double referenceRate) {
    if (referenceRate > 0) return referenceRate;
    for (const auto& c : candidates)
        if (c.fps > 0)
            return TimecodeSlotStart::value(TimecodeSlotStart::frameRate(c.fps, c.drop, c.editRate));
    return 25.0;
}

// Rounds halves away from zero into the 64-bit range.
std::int64_t roundedFrames(double rate) {
    const double r = std::round(rate);
    if (!(r < 9.2e18)) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(r);
}

// A file larger than this has its mobs read in storage order at once: the parser reaches them in
// clip order, which in a file larger than the processor's caches costs more in reads far apart
// than reading the mobs no clip reaches.
constexpr std::int64_t gatheredWhenFoundUpTo = 8 << 20;

} // namespace

AAFSessionEngine::AAFSessionEngine(AAFFile aaf, std::filesystem::path fileURL)
    : aaf_(std::move(aaf)), fileURL_(std::move(fileURL)), mobs_(aaf_.mobsInStorageOrder()),
      timeline_(findTimelineMob(mobs_)) {}

std::optional<AAFObject> AAFSessionEngine::findTimelineMob(const std::vector<AAFObject>& mobs) {
    return TimelineMob::find(mobs);
}

SessionFacts AAFSessionEngine::sessionFacts() const {
    SessionFacts facts;
    if (!timeline_) return facts;
    double lastFrameRate = 0, videoRate = 0;
    std::vector<TcCand> candidates;
    for (const auto& slot : timeline_->refChildren(pid::mobSlots)) {
        const auto segment = slot.strongRefChild(pid::mobSlotSegment);
        if (!segment) continue;
        const double rate = editRate(slot);
        switch (dataDefKind(*segment)) {
        case AAFTrackKind::audio:
        case AAFTrackKind::video:
            if (rate > 1000) {
                facts.sampleRate = rate < 9.2e18 ? static_cast<std::int64_t>(rate) : facts.sampleRate;
            } else if (rate > 0) {
                lastFrameRate = rate;
                if (dataDefKind(*segment) == AAFTrackKind::video) videoRate = rate;
            }
            break;
        case AAFTrackKind::timecode:
            candidates.push_back(timecodeCandidate(slot, *segment, rate));
            break;
        case AAFTrackKind::other: break;
        }
    }
    const double referenceRate = videoRate > 0 ? videoRate : lastFrameRate;
    const TcCand* chosen = chooseCandidate(candidates, referenceRate);
    facts.timecodeRate = chosen ? chosen->slotRate : fallbackTimecodeRate(candidates, referenceRate);

    const TcCand* startSource = chosen && chosen->start ? chosen : nullptr;
    for (const auto& c : candidates)
        if (!startSource && c.start) startSource = &c;
    if (!startSource) return facts;

    std::int64_t countFPS = 0;
    std::int64_t startFrames = *startSource->start;
    if (startSource->fps > 0) {
        countFPS = startSource->fps;
        // Start counts the slot's edit units; in a slot of samples it is converted to frames.
        const auto rate =
            TimecodeSlotStart::frameRate(countFPS, startSource->drop, startSource->editRate, referenceRate);
        facts.tcSlotEditRate =
            matchesOwnRate(*startSource) ? startSource->slotRate : TimecodeSlotStart::value(rate);
        startFrames = TimecodeSlotStart::frames(startFrames, countFPS, startSource->drop,
                                                startSource->editRate, referenceRate);
    } else {
        const double r = startSource->slotRate > 0 ? startSource->slotRate : 25.0;
        countFPS = roundedFrames(r);
        facts.tcSlotEditRate = r;
    }
    facts.timecodeDropFrame = startSource->drop;
    facts.timecodeStart =
        TimecodeCounting{countFPS, facts.tcSlotEditRate, startSource->drop}.label(startFrames);
    facts.timecodeStartFrames = startFrames;
    return facts;
}

AAFTrackKind AAFSessionEngine::dataDefKind(const AAFObject& segment) {
    if (segment.has(pid::timecodeStart) && segment.has(pid::timecodeFPS)) return AAFTrackKind::timecode;
    const auto dataDef = segment.weakRefAUID(pid::componentDataDefinition);
    if (!dataDef) return AAFTrackKind::other;
    if (AAFWellKnownIDs::isSound(*dataDef)) return AAFTrackKind::audio;
    if (*dataDef == AAFWellKnownIDs::dataDefPicture || *dataDef == AAFWellKnownIDs::dataDefLegacyPicture)
        return AAFTrackKind::video;
    if (*dataDef == AAFWellKnownIDs::dataDefTimecode || *dataDef == AAFWellKnownIDs::dataDefLegacyTimecode)
        return AAFTrackKind::timecode;
    return AAFTrackKind::other;
}

std::string AAFSessionEngine::framesToTC(std::int64_t frames, std::int64_t fps) {
    return AAFSlotWalk::timecodeFromFrames(frames, fps);
}

MobMaps AAFSessionEngine::mobMaps() const {
    const bool large = aaf_.cfb().source().count() > gatheredWhenFoundUpTo;
    return MobMaps(mobs_, large ? MobMaps::Gathering::now : MobMaps::Gathering::whenFound);
}

} // namespace morvane
