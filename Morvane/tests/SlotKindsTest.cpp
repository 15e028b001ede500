/*
 * Builds small AAF files in memory and checks what AAFSlotWalk reads from their slots: the kind of
 * track, the timecode, the snapped video rate and the essence formats. The helpers assemble
 * objects that lack chosen properties, so each case shows which property the walk relies on. Files
 * go through aafFile, and segments then returns the composition's slot segments in order, so an
 * index in a test matches the position of the slot in its fixture. Nesting depth counts from 0 at
 * the segment itself, and several cases sit on either side of the depth bound.
 */
#include "Morvane/Domain/AAFSlotWalk.h"
#include "Morvane/tests/SessionEngineTestFile.h"
#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::testing;
using namespace morvane::testing::engine;

namespace {

// A data definition that is neither sound, picture nor timecode as far as trackKind goes: a bare
// filler with it must come out as other.
const AUID auxiliary = *AUID::fromHex("01030203-0100-0000-060e-2b3404010101");

// Without an argument the filler has no data definition at all, which is a different case from one
// with an unrelated definition.
TestObject filler(std::optional<AUID> dataDef = std::nullopt) {
    TestObject f(aafClass(0x09));
    if (dataDef) f.weakRef(pid::componentDataDefinition, *dataDef);
    return f;
}
TestObject nestedSequence(int depth, TestObject inner) {
    // Each round wraps the result of the last, so inner ends up at exactly depth when the
    // outermost sequence is 0. The sequences carry no data definition of their own.
    for (int i = 0; i < depth; ++i) inner = sequence({inner}, std::nullopt);
    return inner;
}
TestObject soundDescriptor(std::optional<std::int32_t> rate, std::optional<std::int32_t> sampleRate, bool bits,
                           const std::vector<TestObject>& subs = {}) {
    // Properties that are not asked for are left out, not written as zero. The two rates go under
    // different property ids, so a test can offer either one alone.
    TestObject d(aafClass(0x42));
    if (bits) d.integer(0x3D01, 24, 4);
    if (rate) d.raw(0x3D03, 0x82, rational(*rate, 1));
    if (sampleRate) d.raw(0x3001, 0x82, rational(*sampleRate, 1));
    if (!subs.empty()) d.collection(0x3F01, subs, false, "FileDescriptors");
    return d;
}
TestObject sourceMobWith(std::uint8_t tag, std::optional<TestObject> descriptor, const std::vector<TestObject>& slots = {}) {
    TestObject m = mob(AAFWellKnownIDs::sourceMob, tag, slots);
    if (descriptor) m.strong(pid::sourceMobEssenceDescription, *descriptor, "Descriptor");
    return m;
}
Bytes waveHead(std::uint32_t rate, std::uint16_t bits) {
    Bytes head{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0};
    // These are the byte rate, block size and bit depth for one channel: 48000 Hz at 24 bits gives
    // 144000 bytes a second and 3 bytes a frame.
    for (const auto& part : {le(rate, 4), le(rate * bits / 8, 4), le(bits / 8, 2), le(bits, 2)})
        head.insert(head.end(), part.begin(), part.end());
    // The data size is 0, like the RIFF size above, so the format has to come from the fmt fields.
    // The head is then filled up to 2000 bytes.
    head.insert(head.end(), {'d', 'a', 't', 'a', 0, 0, 0, 0});
    head.resize(2000, 0x11);
    return head;
}
TestObject essence(std::uint8_t tag, Bytes data) {
    TestObject e(aafClass(0x23));
    // The mob ID made from tag ties this data to the source mob built with the same tag.
    e.raw(pid::essenceDataMobID, 0x82, mobIDBytes(tag));
    return std::move(e.extra(streamNode("Data-2702", std::move(data))));
}

// The segments of the single composition's slots, in order.
std::vector<AAFObject> segments(const AAFFile& file) {
    std::vector<AAFObject> out;
    // The file must hold a composition whose slots all have a segment, since both results are
    // dereferenced unchecked.
    for (const auto& s : AAFSessionEngine::findTimelineMob(file.mobsInStorageOrder())->refChildren(pid::mobSlots))
        out.push_back(*s.strongRefChild(pid::mobSlotSegment));
    return out;
}

} // namespace

// A timecode is recognised by its start and rate properties, by its data definition or by a nested
// timecode, which wins even inside an auxiliary sequence. A filler without a definition does not
// hide the clip after it, and alone it makes the track other.
TEST(SlotKindsTest, trackKinds) {
    const auto file = aafFile(fileRoot({composition({
        slot(timecode(0, 25)),
        slot(std::move(filler().integer(pid::timecodeStart, 0).integer(pid::timecodeFPS, 25))),
        slot(sequence({filler(AAFWellKnownIDs::dataDefLegacyTimecode)}, std::nullopt)),
        slot(sequence({filler(), sourceClip(1)}, std::nullopt)),
        slot(sequence({sourceClip(1, 1, AAFWellKnownIDs::dataDefLegacyPicture)}, std::nullopt)),
        slot(filler(auxiliary)),
        slot(sequence({sequence({timecode(0, 25)}, std::nullopt)}, auxiliary)),
        slot(filler()),
    })}));
    std::vector<AAFTrackKind> kinds;
    for (const auto& segment : segments(file)) kinds.push_back(AAFSlotWalk::trackKind(segment));
    using K = AAFTrackKind;
    EXPECT_EQ(kinds, (std::vector<K>{K::timecode, K::timecode, K::timecode, K::audio, K::video, K::other, K::timecode, K::other}));
}

TEST(SlotKindsTest, timecodeSearchAndMetadataTimecode) {
    TestObject dropTC = timecode(90000, 30);
    // This sets the drop flag, which the first expectation below reads back as true.
    dropTC.raw(0x1503, 0x82, Bytes{1});
    const auto file = aafFile(fileRoot({composition({
        slot(nestedSequence(3, dropTC)),
        slot(nestedSequence(63, timecode(5, 25))),
        slot(nestedSequence(64, timecode(5, 25))),
        slot(std::move(filler().integer(pid::timecodeStart, 0).integer(pid::timecodeFPS, 25))),
        slot(filler(AAFWellKnownIDs::dataDefTimecode)),
    })}));
    const auto segs = segments(file);
    EXPECT_EQ(AAFSlotWalk::findTimecode(segs[0], 0), (AAFSlotWalk::Timecode{90000, 30, true}));
    EXPECT_EQ(AAFSlotWalk::findTimecode(segs[1], 0), (AAFSlotWalk::Timecode{5, 25, false})) << "found at depth 63";
    EXPECT_EQ(AAFSlotWalk::findTimecode(segs[2], 0), std::nullopt) << "depth 64 is past the bound";
    EXPECT_FALSE(AAFSlotWalk::isMetadataTimecode(segs[0])) << "a sequence without its own data definition";
    // Either sign is enough: this segment has timecode properties but no data definition, and the
    // next has the definition but no properties.
    EXPECT_TRUE(AAFSlotWalk::isMetadataTimecode(segs[3]));
    EXPECT_TRUE(AAFSlotWalk::isMetadataTimecode(segs[4]));
}

TEST(SlotKindsTest, ratesAndTimecodeText) {
    // Snapping is not simply to the nearest rate: 29.99 is closer to 30 yet must give 29.97, while
    // an exact 30.0 or 24.0 stays. 25.04 still snaps to 25 but 25.05 does not, and rates that
    // match nothing are rounded to three decimals, as 12.3456 to 12.346.
    const std::vector<std::pair<double, double>> rates{
        {29.99, 29.97}, {25.04, 25.0}, {25.05, 25.05}, {12.3456, 12.346}, {23.98, 23.976}, {29.969, 29.97},
        {12.5, 12.5},   {59.9, 59.94}, {24.0, 24.0},   {30.0, 30.0},      {48.0, 48.0},    {24000.0 / 1001, 23.976},
        {30000.0 / 1001, 29.97}, {48000.0 / 1001, 47.952}};
    for (const auto& [in, out] : rates) EXPECT_DOUBLE_EQ(AAFSlotWalk::snapVideoRate(in), out) << in;
    EXPECT_EQ(AAFSlotWalk::timecodeFromFrames(90000, 25), "01:00:00:00");
    // 2250000 frames at 25 are 90000 seconds. Hours run on past 24 and do not wrap to 01.
    EXPECT_EQ(AAFSlotWalk::timecodeFromFrames(25 * 3600 * 25, 25), "25:00:00:00");
    EXPECT_EQ(AAFSlotWalk::timecodeFromFrames(-5, 25), "00:00:00:00");
    EXPECT_EQ(AAFSlotWalk::timecodeFromFrames(100, 0), "00:00:00:00");
}

TEST(SlotKindsTest, essenceWalkRecordsTheFirstEmbeddedFormatAndDescriptorRates) {
    // The first slot leads through master mob 1 to source mobs 2 and 3, and directly to mob 4. The
    // second puts mob 6 under 70 sequences, out of reach.
    const auto root = fileRoot(
        {composition({slot(sequence({sourceClip(1), sourceClip(4)})), slot(nestedSequence(70, sourceClip(6)))}),
         mob(AAFWellKnownIDs::masterMob, 1, {slot(sourceClip(2)), slot(sourceClip(3), 48000, 1, 2)}),
         sourceMobWith(2, soundDescriptor(48000, std::nullopt, true)),
         sourceMobWith(3, soundDescriptor(std::nullopt, 44100, true)),
         sourceMobWith(4, soundDescriptor(std::nullopt, std::nullopt, false,
                                          {soundDescriptor(48000, std::nullopt, true), soundDescriptor(96000, std::nullopt, true),
                                           soundDescriptor(std::nullopt, 25, false)})),
         sourceMobWith(6, soundDescriptor(22050, std::nullopt, true))},
        std::nullopt, {essence(2, waveHead(48000, 24)), essence(3, waveHead(44100, 16)), essence(4, waveHead(96000, 16))});
    const auto file = aafFile(root);
    MobGraph graph(file);
    AAFEssenceStats stats;
    // All segments share one stats object and one graph, so "first" means first across the whole
    // composition. The depth starts again at 0 for each segment.
    for (const auto& segment : segments(file)) AAFSlotWalk::gatherEssence(segment, stats, graph, 0);
    // Only the 48000 Hz, 24-bit data of mob 2 counts here. The embedded 44100 and 96000 Hz heads,
    // both 16-bit, come later in the walk and add nothing.
    EXPECT_EQ(stats.sampleRates, (std::set<std::int64_t>{48000}));
    EXPECT_EQ(stats.bitDepths, (std::set<std::int64_t>{24}));
    // Descriptor rates are collected from every mob reached, sub-descriptors included: 44100 comes
    // from mob 3 and 96000 from mob 4. The 25 in mob 4's last sub-descriptor must stay out.
    EXPECT_EQ(stats.fallbackRates, (std::set<std::int64_t>{44100, 48000, 96000})) << "22050 lies past depth 63";
}
