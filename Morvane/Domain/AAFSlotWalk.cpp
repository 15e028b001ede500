/*
 * Classifies the slots of a composition by what their segments hold, reads timecode from them, and
 * collects the audio formats of the essence their source clips reach. Classification looks at the
 * segment itself first and searches nested sequences only when that settles nothing. The essence
 * walk descends through containers to source clips, asks the `MobGraph` for the mobs behind each
 * one, and adds to a caller-owned `AAFEssenceStats`, so results build up over several calls.
 * Recursion is cut off by depth, which keeps a very deep object graph from exhausting the stack.
 */
#include "Morvane/Domain/AAFSlotWalk.h"

#include "KadroShared/Core/Utils/CheckedMath.h"
#include "KadroShared/Core/Utils/TimecodeCount.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/ObjectModel/AAFWellKnownIDs.h"
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

namespace morvane {

namespace {

bool isTimecodeDef(const AUID& d) {
    return d == AAFWellKnownIDs::dataDefTimecode || d == AAFWellKnownIDs::dataDefLegacyTimecode;
}

// A rate rounded to whole units, halves away from zero; nothing for a zero denominator.
std::optional<std::int64_t> roundedRate(const std::optional<AAFObject::Rational>& rate) {
    // A zero denominator must stop here, since the cast of an infinite or NaN quotient is
    // undefined. For example 30000/1001 gives 30 and 5/2 gives 3.
    if (!rate || rate->den == 0) return std::nullopt;
    // Numerator and denominator are 32-bit, so the quotient fits 64 bits.
    return static_cast<std::int64_t>(std::round(static_cast<double>(rate->num) / static_cast<double>(rate->den)));
}

} // namespace

AAFTrackKind AAFSlotWalk::trackKind(const AAFObject& segment) {
    if (segment.classID() == AAFWellKnownIDs::timecode) return AAFTrackKind::timecode;
    // Having both properties is enough, whatever the class of the segment.
    if (segment.has(pid::timecodeStart) && segment.has(pid::timecodeFPS)) return AAFTrackKind::timecode;
    if (const auto d = dataDefinition(segment)) {
        if (AAFWellKnownIDs::isSound(*d)) return AAFTrackKind::audio;
        if (*d == AAFWellKnownIDs::dataDefPicture || *d == AAFWellKnownIDs::dataDefLegacyPicture)
            return AAFTrackKind::video;
        if (isTimecodeDef(*d)) return AAFTrackKind::timecode;
    }
    // Reached also when a data definition was read but is none of the known kinds.
    return findTimecode(segment, 0) ? AAFTrackKind::timecode : AAFTrackKind::other;
}

std::optional<AUID> AAFSlotWalk::dataDefinition(const AAFObject& object) {
    // Presence decides, not readability: a definition that is there but does not resolve gives
    // nothing, and the components are not tried.
    if (object.has(pid::componentDataDefinition)) return object.weakRefAUID(pid::componentDataDefinition);
    if (object.classID() != AAFWellKnownIDs::sequence) return std::nullopt;
    for (const auto& component : object.refChildren(pid::sequenceComponents))
        if (component.has(pid::componentDataDefinition)) return component.weakRefAUID(pid::componentDataDefinition);
    return std::nullopt;
}

// Depth-first, so the earliest timecode in component order wins. A missing start or rate reads as
// 0, which callers must expect.
std::optional<AAFSlotWalk::Timecode> AAFSlotWalk::findTimecode(const AAFObject& object, int depth) {
    if (depth > 63) return std::nullopt;
    if (object.classID() == AAFWellKnownIDs::timecode) {
        const auto drop = object.properties().view(pid::timecodeDrop);
        return Timecode{object.integer(pid::timecodeStart).value_or(0), object.integer(pid::timecodeFPS).value_or(0),
                        drop && !drop->empty() && drop->front() != 0};
    }
    if (object.classID() != AAFWellKnownIDs::sequence) return std::nullopt;
    for (const auto& component : object.refChildren(pid::sequenceComponents))
        if (auto found = findTimecode(component, depth + 1)) return found;
    return std::nullopt;
}

// Narrower than `trackKind`: neither the class nor the components of a sequence are looked at.
bool AAFSlotWalk::isMetadataTimecode(const AAFObject& segment) {
    if (segment.has(pid::timecodeStart) && segment.has(pid::timecodeFPS)) return true;
    const auto d = segment.weakRefAUID(pid::componentDataDefinition);
    return d && isTimecodeDef(*d);
}

double AAFSlotWalk::snapVideoRate(double rate) {
    constexpr std::array<double, 10> standard{23.976, 24, 25, 29.97, 30, 47.952, 48, 50, 59.94, 60};
    // A rate that is a standard one (24/1, 30000/1001) stays itself: 24 is never taken for 23.976,
    // nor 30 for 29.97.
    for (const double r : standard)
        if (std::abs(rate - r) < 0.001) return r;
    // Looser pass for rates written with few decimals, such as 23.98 for 23.976. List order
    // matters here: 23.99 is within 0.05 of both 23.976 and 24, and takes 23.976.
    for (const double r : standard)
        if (std::abs(rate - r) < 0.05) return r;
    return std::round(rate * 1000) / 1000;
}

// The zero text also covers the rate of 0 that `findTimecode` gives when the property is missing.
std::string AAFSlotWalk::timecodeFromFrames(std::int64_t frames, std::int64_t fps) {
    // A rate whose hour overflows 64 bits only comes from a corrupt file; it reads as zero.
    if (fps < 1 || !kadro::checkedMul(fps, std::int64_t{3600})) return "00:00:00:00";
    return kadro::TimecodeCount::fields(frames, fps, 0).formatted();
}

void AAFSlotWalk::gatherEssence(const AAFObject& object, AAFEssenceStats& into, MobGraph& graph, int depth) {
    if (depth > 63) return;
    if (object.classID() == AAFWellKnownIDs::sourceClip) {
        const auto sourceID = object.properties().bytes(pid::sourceReferenceSourceID);
        if (!sourceID) return;
        const auto mobs = graph.reachableMobs(*sourceID);
        for (const auto& mob : mobs)
            if (const auto descriptor = mob.strongRefChild(pid::sourceMobEssenceDescription))
                gatherDescriptor(*descriptor, into, 0);
        // A filled `bitDepths` marks that a format was already found, perhaps by an earlier clip,
        // so the first one stays. Descriptors above are still gathered for every clip.
        if (!into.bitDepths.empty()) return;
        for (const auto& mob : mobs) {
            if (const auto format = graph.embeddedFormat(mob)) {
                into.sampleRates.insert(format->sampleRate);
                into.bitDepths.insert(format->bitDepth);
                return;
            }
        }
        return;
    }
    // Alternates of a selector count as well as its selected segment below, so audio that is not
    // currently chosen still adds its formats.
    for (const auto list : {pid::sequenceComponents, pid::operationGroupInputSegments, pid::nestedScopeSlots,
                            pid::selectorAlternates})
        for (const auto& child : object.refChildren(list)) gatherEssence(child, into, graph, depth + 1);
    for (const auto single : {pid::selectorSelected, pid::transitionOperationGroup})
        if (const auto child = object.strongRefChild(single)) gatherEssence(*child, into, graph, depth + 1);
}

void AAFSlotWalk::gatherDescriptor(const AAFObject& descriptor, AAFEssenceStats& into, int depth) {
    if (depth >= 64) return;
    const bool hasBits = descriptor.integer(pid::soundQuantizationBits).has_value();
    // A rate with a zero denominator falls through to the next branch like a missing one. There
    // the general sample rate counts only beside a bit depth, as on a descriptor without one it
    // need not be an audio rate.
    if (const auto rate = roundedRate(descriptor.rational(pid::soundAudioSamplingRate)))
        into.fallbackRates.insert(*rate);
    else if (hasBits)
        if (const auto sampleRate = roundedRate(descriptor.rational(pid::fileDescriptorSampleRate)))
            into.fallbackRates.insert(*sampleRate);
    for (const auto& sub : descriptor.refChildren(pid::multipleDescriptorFileDescriptors)) gatherDescriptor(sub, into, depth + 1);
}

} // namespace morvane
