#include "StandIns/ProTools/AAF/AAFTimecodeFacts.h"

#include "StandIns/ProTools/AAF/LittleEndian.h"
#include "StandIns/ProTools/AAF/PropertyIds.h"

#include <cmath>
#include <optional>

namespace standin::aaf {

namespace {

// One timecode slot of the timeline.
struct Candidate {
    std::int64_t fps = 0;
    std::optional<std::int64_t> start;
    bool drop = false;
    std::int64_t num = 0, den = 0; // the slot's edit rate
    double rate() const { return num > 0 && den > 0 ? static_cast<double>(num) / static_cast<double>(den) : 0; }
    double frameRate() const { return rate() > 0 && rate() < 1000 ? rate() : 0; }
    bool agrees() const { return fps > 0 && frameRate() > 0 && std::abs(frameRate() / double(fps) - 1) < 0.01; }
};

std::optional<std::int64_t> ownOrFirst(const StoredObject& segment, const std::vector<StoredObject>& parts,
                                       std::uint16_t pid) {
    if (auto value = segment.integer(pid)) return value;
    return parts.empty() ? std::nullopt : parts.front().integer(pid);
}

Candidate candidateOf(const StoredObject& slot, const StoredObject& segment) {
    const auto parts = segment.children(ids::sequenceComponents);
    Candidate c;
    c.fps = ownOrFirst(segment, parts, ids::timecodeFps).value_or(0);
    c.start = ownOrFirst(segment, parts, ids::timecodeStart);
    auto drop = segment.bytes(ids::timecodeDrop);
    if (!drop && !parts.empty()) drop = parts.front().bytes(ids::timecodeDrop);
    c.drop = drop && !drop->empty() && (*drop)[0] != 0;
    if (const auto rate = slot.bytes(ids::slotEditRate); rate && rate->size() >= 8) {
        c.num = static_cast<std::int32_t>(u32At(*rate, 0));
        c.den = static_cast<std::int32_t>(u32At(*rate, 4));
    }
    return c;
}

// The frames a second of a candidate's labels: its slot's own rate when that agrees, else 1000/1001
// slower for drop frame or a pulled-down picture, else whole.
std::pair<std::int64_t, std::int64_t> framesPerSecond(const Candidate& c, double pictureRate) {
    if (c.agrees()) return {c.num, c.den};
    if (c.fps <= 0) return {25, 1};
    const double pulled = static_cast<double>(c.fps) * 1000.0 / 1001.0;
    if ((c.drop && c.fps % 30 == 0) || (pictureRate > 0 && std::abs(pictureRate - pulled) < 0.01))
        return {c.fps * 1000, 1001};
    return {c.fps, 1};
}

// A start counted in a slot of samples, in frames, rounded to the nearest.
std::int64_t framesOfStart(const Candidate& c, double pictureRate) {
    const auto start = *c.start;
    if (c.fps <= 0 || c.num <= 0 || c.den <= 0 || c.rate() < 1000) return start;
    const auto [num, den] = framesPerSecond(c, pictureRate);
    const __int128 top = static_cast<__int128>(start) * c.den * num;
    const __int128 bottom = static_cast<__int128>(c.num) * den;
    const __int128 half = bottom / 2;
    const __int128 q = top >= 0 ? (top + half) / bottom : -((-top + half) / bottom);
    return static_cast<std::int64_t>(q);
}

bool same(const std::optional<Key16>& key, const Key16& wanted) { return key && *key == wanted; }

} // namespace

AAFTimecodeFacts::Kind AAFTimecodeFacts::kindOf(const StoredObject& segment, bool orFirstComponent) {
    if (segment.has(ids::timecodeStart) && segment.has(ids::timecodeFps)) return Kind::timecode;
    auto key = segment.weakKey(ids::componentDataDefinition);
    if (!key && orFirstComponent)
        for (const auto& part : segment.children(ids::sequenceComponents))
            if ((key = part.weakKey(ids::componentDataDefinition))) break;
    if (same(key, ids::sound) || same(key, ids::legacySound)) return Kind::sound;
    if (same(key, ids::picture) || same(key, ids::legacyPicture)) return Kind::picture;
    if (!orFirstComponent && (same(key, ids::timecode) || same(key, ids::legacyTimecode))) return Kind::timecode;
    return Kind::other;
}

AAFTimecodeFacts AAFTimecodeFacts::of(const std::vector<StoredObject>& slots) {
    AAFTimecodeFacts facts;
    double lastFrameRate = 0, pictureRate = 0;
    std::vector<Candidate> candidates;
    for (const auto& slot : slots) {
        const auto segment = slot.child(ids::slotSegment);
        if (!segment) continue;
        const auto kind = kindOf(*segment, false);
        if (kind == Kind::timecode) {
            candidates.push_back(candidateOf(slot, *segment));
            continue;
        }
        if (kind == Kind::other) continue;
        const auto rate = candidateOf(slot, *segment).rate();
        if (rate > 1000) {
            facts.sampleRate = rate < 9.2e18 ? static_cast<std::int64_t>(rate) : facts.sampleRate;
        } else if (rate > 0) {
            lastFrameRate = rate;
            if (kind == Kind::picture) pictureRate = rate;
        }
    }
    const double reference = pictureRate > 0 ? pictureRate : lastFrameRate;
    const Candidate* chosen = nullptr;
    for (const auto& c : candidates)
        if (!chosen && c.agrees() && (reference <= 0 || std::abs(c.frameRate() / reference - 1) < 0.02)) chosen = &c;
    for (const auto& c : candidates)
        if (!chosen && c.agrees()) chosen = &c;
    if (chosen) {
        facts.timecodeRate = chosen->frameRate();
    } else if (reference > 0) {
        facts.timecodeRate = reference;
    } else {
        for (const auto& c : candidates)
            if (c.fps > 0) {
                const auto [num, den] = framesPerSecond(c, 0);
                facts.timecodeRate = static_cast<double>(num) / static_cast<double>(den);
                break;
            }
    }
    const Candidate* startSource = chosen && chosen->start ? chosen : nullptr;
    for (const auto& c : candidates)
        if (!startSource && c.start) startSource = &c;
    if (!startSource) return facts;
    facts.dropFrame = startSource->drop;
    facts.startFrames = framesOfStart(*startSource, reference);
    return facts;
}

} // namespace standin::aaf
