/*
 * Builds small AAF object trees in memory, from the inside out: segments go into slots, slots into
 * mobs, and mobs into the root that fileRoot assembles. engineFor then turns such a root into a
 * session engine. Optional arguments decide whether a property is written at all, so a test can
 * tell a missing property from one that holds zero.
 */
#pragma once
// Small AAF files for the session engine tests: mobs under a header, slots, segments and values.
#include "Morvane/Domain/AAFClipParser.h"
#include "Morvane/MorvaneFixtures/ObjectModelTestTree.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/ObjectModel/AAFWellKnownIDs.h"
#include "Morvane/Session/AAFSessionEngine.h"

#include <nlohmann/json.hpp>

namespace morvane::testing::engine {

using Json = nlohmann::json;
using Track = AAFClipParser::Track;
using Clip = AAFClipParser::Clip;

// IDs differ only in their last byte, so a test can read the tag back from there. The leading 0x06
// keeps even tag 0 apart from the all-zero ID that sourceClip writes when it has no target.
inline Bytes mobIDBytes(std::uint8_t tag) {
    Bytes id(32, 0);
    id[0] = 0x06, id[31] = tag;
    return id;
}
inline std::string mobText(std::uint8_t tag) { return AAFClipParser::mobIDString(mobIDBytes(tag)); }

// Without a target the source ID is still written, as 32 zero bytes, rather than left out. Each
// clip has the fixed length 10.
inline TestObject sourceClip(std::optional<std::uint8_t> target, std::int64_t slot = 1,
                             const AUID& dataDef = AAFWellKnownIDs::dataDefSound) {
    return std::move(TestObject(AAFWellKnownIDs::sourceClip)
                         .weakRef(pid::componentDataDefinition, dataDef)
                         .integer(pid::componentLength, 10)
                         .raw(pid::sourceReferenceSourceID, 0x82, target ? mobIDBytes(*target) : Bytes(32, 0))
                         .integer(pid::sourceReferenceSourceMobSlotID, slot, 4));
}
inline TestObject sequence(const std::vector<TestObject>& components,
                           std::optional<AUID> dataDef = AAFWellKnownIDs::dataDefSound) {
    TestObject s(AAFWellKnownIDs::sequence);
    // With nullopt the sequence has no data definition of its own, even when its components carry
    // one.
    if (dataDef) s.weakRef(pid::componentDataDefinition, *dataDef);
    return std::move(s.collection(pid::sequenceComponents, components));
}
inline TestObject timecode(std::optional<std::int64_t> start, std::optional<std::int64_t> fps) {
    TestObject t(AAFWellKnownIDs::timecode);
    t.weakRef(pid::componentDataDefinition, AAFWellKnownIDs::dataDefTimecode);
    // Start and frame rate are left out independently. The rate is stored in two bytes, so it must
    // fit in them.
    if (start) t.integer(pid::timecodeStart, *start);
    if (fps) t.integer(pid::timecodeFPS, *fps, 2);
    return t;
}
// A slot with an id and an edit rate (none when `den` is negative).
inline TestObject slot(TestObject segment, std::int32_t num = 48000, std::int32_t den = 1, std::int64_t slotID = 1) {
    TestObject s(aafClass(0x3B));
    s.integer(pid::mobSlotSlotID, slotID, 4);
    // Only a negative denominator drops the rate; zero is still written, as a rational with
    // denominator 0.
    if (den >= 0) s.raw(pid::timelineMobSlotEditRate, 0x82, rational(num, den));
    return std::move(s.strong(pid::mobSlotSegment, std::move(segment), "Segment"));
}
inline TestObject mob(const AUID& cls, std::optional<std::uint8_t> tag, const std::vector<TestObject>& slots) {
    TestObject m(cls);
    if (tag) m.raw(pid::mobMobID, 0x82, mobIDBytes(*tag));
    return std::move(m.collection(pid::mobSlots, slots, false, "Slots"));
}
inline TestObject composition(const std::vector<TestObject>& slots, std::optional<std::uint8_t> tag = std::nullopt) {
    return mob(AAFWellKnownIDs::compositionMob, tag, slots);
}
// A file whose content storage holds `mobs` and `essences`; `dictionary` becomes the header's dictionary.
inline TestObject fileRoot(const std::vector<TestObject>& mobs, std::optional<TestObject> dictionary = std::nullopt,
                           const std::vector<TestObject>& essences = {}) {
    TestObject content(aafClass(0x18));
    content.collection(pid::contentStorageMobs, mobs, true, "Mobs");
    // The mob collection is written even when empty, while essence data appears only when there is
    // some.
    if (!essences.empty()) content.collection(pid::contentStorageEssenceData, essences, true, "EssenceData");
    TestObject header(aafClass(0x2F));
    header.strong(pid::headerContent, content, "Content");
    if (dictionary) header.strong(0x3B04, *dictionary, "Dictionary");
    return std::move(TestObject().strong(pid::rootHeader, header, "Header"));
}
inline AAFSessionEngine engineFor(const TestObject& root) { return AAFSessionEngine(aafFile(root), "test.aaf"); }

} // namespace morvane::testing::engine
