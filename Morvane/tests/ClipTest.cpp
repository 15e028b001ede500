/*
 * Builds small AAF object trees in memory, runs AAFClipParser over them and compares the tracks
 * and clips that come out. The helpers nest as the format does: components go into a sequence, the
 * sequence into a slot and slots into a composition, which parse or clipsOf then reads. Positions
 * and lengths go in as edit units of the slot and come out as samples; at the default slot rate of
 * 48000 the two are equal, and at 25 one unit is 1920 samples. Later tests give the parser mob
 * facts and operation names, and feed it values near the 64-bit limits.
 */
#include "Morvane/Models/AAFParseError.h"
#include "Morvane/Domain/AAFClipParser.h"
#include "Morvane/Domain/TrackSlot.h"
#include "Morvane/MorvaneFixtures/ObjectModelTestTree.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/ObjectModel/AAFWellKnownIDs.h"
#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::testing;
using Clip = AAFClipParser::Clip;

namespace {

const AUID sound = AAFWellKnownIDs::dataDefSound;

// IDs made here differ in their last byte alone, which a fact callback below reads to tell two
// mobs apart.
Bytes mobIDBytes(std::uint8_t tag) {
    Bytes id(32, 0);
    id[0] = 0x06, id[31] = tag;
    return id;
}

TestObject sourceClip(std::int64_t length, std::int64_t start = 0, std::uint8_t mob = 1) {
    return std::move(TestObject(aafClass(0x11))
                         .weakRef(pid::componentDataDefinition, sound)
                         .integer(pid::componentLength, length)
                         .raw(pid::sourceReferenceSourceID, 0x82, mobIDBytes(mob))
                         .integer(pid::sourceClipStartTime, start));
}
// Carries no data definition, so it says nothing about whether its slot is sound or picture.
TestObject bareFiller(std::int64_t length) {
    return std::move(TestObject(aafClass(0x09)).integer(pid::componentLength, length));
}
TestObject bareTransition(std::int64_t length) {
    return std::move(TestObject(aafClass(0x17))
                         .weakRef(pid::componentDataDefinition, sound)
                         .integer(pid::componentLength, length)
                         .strong(pid::transitionOperationGroup, TestObject(aafClass(0x0A)), "Effect"));
}
TestObject sequence(const std::vector<TestObject>& components, const AUID& dataDef = sound) {
    return std::move(TestObject(aafClass(0x0F))
                         .weakRef(pid::componentDataDefinition, dataDef)
                         .collection(pid::sequenceComponents, components));
}
// With a length of 0 the input's own length counts. The operation is written as raw property bytes
// and left out when empty.
TestObject operationGroup(const std::vector<TestObject>& inputs, std::int64_t length, Bytes operation = {}) {
    TestObject group(aafClass(0x0A));
    group.weakRef(pid::componentDataDefinition, sound).integer(pid::componentLength, length);
    if (!operation.empty()) group.raw(pid::operationGroupOperation, 0x02, std::move(operation));
    return std::move(group.collection(pid::operationGroupInputSegments, inputs));
}
// The edit rate is a rational: two 4-byte integers, numerator first, in one 8-byte property.
TestObject slot(TestObject segment, std::int32_t rateNum = 48000, std::int32_t rateDen = 1) {
    Bytes rate = le(static_cast<std::uint32_t>(rateNum), 4);
    const Bytes den = le(static_cast<std::uint32_t>(rateDen), 4);
    rate.insert(rate.end(), den.begin(), den.end());
    return std::move(TestObject(aafClass(0x3B))
                         .raw(pid::timelineMobSlotEditRate, 0x82, rate)
                         .strong(pid::mobSlotSegment, std::move(segment), "Segment"));
}
TestObject bareComposition(const std::vector<TestObject>& slots) {
    return std::move(TestObject(AAFWellKnownIDs::compositionMob).collection(pid::mobSlots, slots));
}

std::vector<AAFClipParser::Track> parse(const TestObject& comp, AAFClipParser parser = {}) {
    return parser.tracks(openObject(comp));
}
// Returns the clips of the first track, or an empty list when the parser gives no track.
std::vector<Clip> clipsOf(const std::vector<TestObject>& components, std::int32_t rate = 48000) {
    const auto tracks = parse(bareComposition({slot(sequence(components), rate)}));
    return tracks.empty() ? std::vector<Clip>{} : tracks.front().clips;
}

// For a plain clip sourceOut is sourceIn + duration. For a clip merged over a transition it is the
// end of the last member, so the two can differ.
struct Span {
    std::int64_t start, duration, sourceIn, sourceOut;
    bool operator==(const Span&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Span& s) {
    return os << "{" << s.start << ", " << s.duration << ", " << s.sourceIn << ", " << s.sourceOut << "}";
}
std::vector<Span> spans(const std::vector<Clip>& clips) {
    std::vector<Span> out;
    for (const auto& c : clips) out.push_back({c.startPosition, c.duration, c.sourceIn, c.sourceOut});
    return out;
}

} // namespace

TEST(ClipTest, unitConversion) {
    AAFClipParser parser;
    parser.sampleRate = 48000;
    struct Case {
        std::int64_t value;
        double editRate;
        std::int64_t expected;
    };
    // The result is value / editRate * 48000, cut toward zero: 1 unit at 30000/1001 is 1601.6
    // samples and gives 1601. At 48000.5 the quotient for 25 is 24.9997, yet 25 has to stay 25. A
    // rate of zero or below returns the value as it is, and results beyond 64 bits stop at the
    // limits.
    const Case cases[] = {
        {25, 48000.0, 25},    {25, 48000.5, 25},   {25, 47999.0, 25}, {25, 25.0, 48000},
        {1, 144000.0, 0},     {-1, 144000.0, 0},   {7, 0.0, 7},       {7, -25.0, 7},
        {1, 30000.0 / 1001, 1601}, {INT64_MAX, 25.0, INT64_MAX}, {INT64_MIN, 25.0, INT64_MIN},
        // Whole counts at the pulled-down rates, which the double's quotient puts a hair below them.
        {240, 24000.0 / 1001, 480480}, {1, 24000.0 / 1001, 2002}, {-240, 24000.0 / 1001, -480480},
        {172800, 24000.0 / 1001, 345945600}, {300, 30000.0 / 1001, 480480}, {107892, 30000.0 / 1001, 172799827},
    };
    for (const auto& c : cases) EXPECT_EQ(parser.scale(c.value, c.editRate), c.expected) << c.value << " @ " << c.editRate;
    // A position rounds a real fraction up, to its frame's first sample; whole counts stay whole.
    const Case positions[] = {
        {121, 30000.0 / 1001, 193794}, {107892, 30000.0 / 1001, 172799828}, {-121, 30000.0 / 1001, -193793},
        {1, 144000.0, 1}, {300, 30000.0 / 1001, 480480}, {240, 24000.0 / 1001, 480480}, {INT64_MAX, 25.0, INT64_MAX},
    };
    // Up means toward positive infinity, not away from zero: 121 units are 193793.6 samples and
    // give 193794, while -121 gives -193793. 107892 units are 172799827.2 samples, so the two
    // modes differ by one there.
    for (const auto& c : positions)
        EXPECT_EQ(parser.scale(c.value, c.editRate, AAFClipParser::Rounding::up), c.expected)
            << c.value << " @ " << c.editRate;
}

TEST(ClipTest, sourceClipsInASequenceWithFillers) {
    // At 25 units a second the first clip starts after 100 units at 192000, lasts 50 * 1920 =
    // 96000 and reads from 10 * 1920 = 19200 to 115200. The second starts at 100 + 50 + 25 = 175
    // units, which is 336000.
    const auto clips = clipsOf({bareFiller(100), sourceClip(50, 10), bareFiller(25), sourceClip(30, 0, 2)}, 25);
    EXPECT_EQ(spans(clips), (std::vector<Span>{{192000, 96000, 19200, 115200}, {336000, 57600, 0, 57600}}));
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].mobID, AAFClipParser::mobIDString(mobIDBytes(1)));
    EXPECT_EQ(clips[0].mobIDRaw, mobIDBytes(1));
    EXPECT_EQ(clips[0].name, "Unknown");
    EXPECT_EQ(clips[0].sourceFileName, "");
    EXPECT_EQ(clips[0].sampleRate, 48000);
    EXPECT_FALSE(clips[0].metadata);
}

TEST(ClipTest, transitionsMergeOrFade) {
    // A (100), transition (10), B (50): one merged clip.
    const auto merged = clipsOf({sourceClip(100, 0, 1), bareTransition(10), sourceClip(50, 5, 2)});
    ASSERT_EQ(merged.size(), 1u);
    // The overlap counts once: 100 + 50 - 10 = 140. sourceIn comes from the first member and
    // sourceOut from the last, 5 + 50 = 55, so their difference is not the duration.
    EXPECT_EQ(spans(merged), (std::vector<Span>{{0, 140, 0, 55}}));
    EXPECT_EQ(merged[0].mergedOverlaps, (std::vector<std::int64_t>{10}));
    EXPECT_EQ(merged[0].mergedMobIDs->size(), 2u);
    // Each range is a member's source start and its full length, before the overlap is taken off.
    EXPECT_EQ(merged[0].mergedClipRanges, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 100}, {5, 50}}));

    // With facts naming the mobs differently the name reports the merge.
    AAFClipParser parser;
    parser.mobFacts = AAFClipParser::MobFacts{
        [](std::span<const std::uint8_t> id) {
            return AAFClipParser::MobFacts::Mob{id.back() == 1 ? "Alpha" : "Beta", 1, std::nullopt};
        },
        {}};
    const auto named = parse(bareComposition({slot(sequence({sourceClip(100, 0, 1), bareTransition(10), sourceClip(50, 5, 2)}))}), parser);
    EXPECT_EQ(named.at(0).clips.at(0).name, "Alpha (+1 merged)");

    // A (100), transition (10), filler (20), C: A keeps its length and fades out; the filler starts at 90.
    const auto faded = clipsOf({sourceClip(100, 0, 1), bareTransition(10), bareFiller(20), sourceClip(5, 0, 3)});
    ASSERT_EQ(faded.size(), 2u);
    // The clip after the filler starts at 100 - 10 + 20 = 110.
    EXPECT_EQ(spans(faded), (std::vector<Span>{{0, 100, 0, 100}, {110, 5, 0, 5}}));
    EXPECT_EQ(faded[0].fadeOut, 10);
    EXPECT_EQ(faded[0].fadeIn, 0);
    EXPECT_EQ(faded[1].fadeIn, 0) << "a filler alone fades nothing in";

    // Filler (20), transition (5), B: B starts at 15 and fades in over the transition; so does a clip
    // after a transition that opens the sequence.
    const auto pulled = clipsOf({bareFiller(20), bareTransition(5), sourceClip(50)});
    EXPECT_EQ(spans(pulled), (std::vector<Span>{{15, 50, 0, 50}}));
    EXPECT_EQ(pulled[0].fadeIn, 5);
    EXPECT_EQ(pulled[0].fadeOut, 0);
    EXPECT_EQ(clipsOf({bareTransition(4), sourceClip(50)}).at(0).fadeIn, 4);

    // Fades convert with the slot's rate: 25 units per second at 48 kHz.
    const auto converted = clipsOf({bareFiller(20), bareTransition(5), sourceClip(50), bareTransition(10), bareFiller(1)}, 25);
    // The start is (20 - 5) * 1920 = 28800; the fades are 5 * 1920 = 9600 and 10 * 1920 = 19200.
    EXPECT_EQ(spans(converted), (std::vector<Span>{{28800, 96000, 0, 96000}}));
    EXPECT_EQ(converted[0].fadeIn, 9600);
    EXPECT_EQ(converted[0].fadeOut, 19200);

    // A merged group keeps the sum of its members and takes the fades around it.
    const auto group = clipsOf({bareFiller(20), bareTransition(5), sourceClip(100, 0, 1), bareTransition(10),
                                sourceClip(50, 5, 2), bareTransition(8), bareFiller(30)});
    ASSERT_EQ(group.size(), 1u);
    // The start is 20 - 5 = 15 and the length 100 + 50 - 10 = 140; the outer transitions of 5 and
    // 8 become fades and do not shorten the group.
    EXPECT_EQ(spans(group), (std::vector<Span>{{15, 140, 0, 55}}));
    EXPECT_EQ(group[0].fadeIn, 5);
    EXPECT_EQ(group[0].fadeOut, 8);
    EXPECT_EQ(group[0].mergedOverlaps, (std::vector<std::int64_t>{10}));

    // Only one member of a joined group yields a clip: it comes out unchanged, not shortened.
    auto silent = sequence({bareFiller(50)});
    // The sequence helper sets no length, so it is added here: this member takes up 50 units in
    // the join but holds nothing except a filler.
    silent.integer(pid::componentLength, 50);
    const auto lone = clipsOf({sourceClip(100), bareTransition(10), std::move(silent), bareTransition(4), bareFiller(3)});
    EXPECT_EQ(spans(lone), (std::vector<Span>{{0, 100, 0, 100}}));
    EXPECT_EQ(lone[0].fadeOut, 0);
}

TEST(ClipTest, consecutiveClipsOfOneMobAreStitched) {
    // The second clip starts in the source where the first ends, at 100, and the gap of 2 samples
    // is closed, so the length is 150 and not 152.
    const auto stitched = clipsOf({sourceClip(100, 0, 1), bareFiller(2), sourceClip(50, 100, 1)});
    ASSERT_EQ(stitched.size(), 1u);
    EXPECT_EQ(spans(stitched), (std::vector<Span>{{0, 150, 0, 150}}));
    EXPECT_EQ(stitched[0].name, "Unknown (+ stitched)");
    EXPECT_EQ(stitched[0].mergedOverlaps, (std::vector<std::int64_t>{0}));
    EXPECT_EQ(stitched[0].mergedClipRanges, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 100}, {100, 50}}));

    // Three pieces make one clip of three pieces, marked once.
    const auto three = clipsOf({sourceClip(100, 0, 1), sourceClip(50, 100, 1), sourceClip(30, 150, 1)});
    ASSERT_EQ(three.size(), 1u);
    EXPECT_EQ(three[0].name, "Unknown (+ stitched)");
    EXPECT_EQ(three[0].pieceCount(), 3);
    EXPECT_EQ(stitched[0].pieceCount(), 2);

    // A gap of 3 samples is too wide, and adjoining ranges of different mobs are not joined.
    EXPECT_EQ(clipsOf({sourceClip(100, 0, 1), bareFiller(3), sourceClip(50, 100, 1)}).size(), 2u);
    EXPECT_EQ(clipsOf({sourceClip(100, 0, 1), sourceClip(50, 100, 2)}).size(), 2u);
}

TEST(ClipTest, operationGroupsSelectorsAndNestedSequences) {
    // Length 0 keeps the input's own length; 40 overrides it.
    EXPECT_EQ(spans(clipsOf({operationGroup({sourceClip(70, 3)}, 0)})), (std::vector<Span>{{0, 70, 3, 73}}));
    EXPECT_EQ(spans(clipsOf({operationGroup({sourceClip(70, 3)}, 40)}, 25)),
              (std::vector<Span>{{0, 76800, 5760, 82560}}));
    // A nested group's clip takes the outer length as an override.
    EXPECT_EQ(spans(clipsOf({operationGroup({operationGroup({sourceClip(70)}, 0)}, 40)})),
              (std::vector<Span>{{0, 40, 0, 40}}));

    // The selected segment is used and the alternate is ignored; the selector's own length 60
    // replaces the clip's 80, so the source ends at 1 + 60 = 61.
    const auto selector = std::move(TestObject(aafClass(0x0E))
                                        .weakRef(pid::componentDataDefinition, sound)
                                        .integer(pid::componentLength, 60)
                                        .strong(pid::selectorSelected, sourceClip(80, 1, 4), "Selected")
                                        .collection(pid::selectorAlternates, {sourceClip(90, 0, 5)}));
    const auto picked = clipsOf({selector});
    EXPECT_EQ(spans(picked), (std::vector<Span>{{0, 60, 1, 61}}));
    EXPECT_EQ(picked[0].mobID, AAFClipParser::mobIDString(mobIDBytes(4)));

    // A filler yields no clip, so the selector falls back to its alternates.
    const auto fallback = std::move(TestObject(aafClass(0x0E))
                                        .weakRef(pid::componentDataDefinition, sound)
                                        .integer(pid::componentLength, 0)
                                        .strong(pid::selectorSelected, bareFiller(80), "Selected")
                                        .collection(pid::selectorAlternates, {sourceClip(90, 0, 5)}));
    EXPECT_EQ(clipsOf({fallback}).at(0).mobID, AAFClipParser::mobIDString(mobIDBytes(5)));

    // A component holding a sequence plays the sequence's first clip, at its own position.
    EXPECT_EQ(spans(clipsOf({bareFiller(10), sequence({bareFiller(5), sourceClip(20)})})), (std::vector<Span>{{10, 20, 0, 20}}));
}

TEST(ClipTest, nestingStopsAtDepth64) {
    // n operation groups around a sequence around a source clip: each group, the sequence and the
    // clip are entered one level deeper than the one before.
    auto wrapped = [](int n) {
        TestObject component = sequence({sourceClip(10)});
        for (int i = 0; i < n; ++i) component = operationGroup({std::move(component), bareFiller(1)}, 0);
        return component;
    };
    AAFClipParser parser;
    const auto holder = openObject(TestObject().strong(1, wrapped(61), "C"));
    const auto outer = *holder.strongRefChild(1);
    // From depth 1 the 61 groups take depths 1 to 61, the sequence 62 and the clip 63. Starting at
    // 2 moves the clip to 64, which is refused, and the refusal comes back through the levels
    // above as no clip.
    EXPECT_TRUE(parser.parseComponent(outer, 0, 48000, 1)) << "the clip is read at depth 63";
    EXPECT_FALSE(parser.parseComponent(outer, 0, 48000, 2)) << "and not at depth 64";
    EXPECT_FALSE(parser.parseComponent(outer, 0, 48000, 64));
}

TEST(ClipTest, trackNamesKindsAndChannels) {
    const auto picture = AAFWellKnownIDs::dataDefPicture;
    auto named = [](TestObject s, std::optional<std::string> name, std::int64_t slotID, std::optional<std::int64_t> physical) {
        s.integer(pid::mobSlotSlotID, slotID, 4);
        if (name) s.string(pid::mobSlotSlotName, *name);
        if (physical) s.integer(pid::mobSlotPhysicalTrackNumber, *physical, 4);
        return s;
    };
    // The last 16 of the 21 operation bytes are the key registered in operationNames below.
    const auto combiner = operationGroup({sourceClip(10), sourceClip(10, 0, 2)}, 10,
                                         Bytes{0, 0, 1, 0, 16, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    // Seven of the nine slots become tracks; the timecode segment and the sequence of timecode
    // data do not. A slot without a name is called after its physical track number, V2 or A2, and
    // without that number after its slot ID. An empty name counts as none.
    const std::vector<TestObject> slots{
        named(slot(sequence({sourceClip(10)}, picture)), std::nullopt, 3, std::nullopt),
        named(slot(sequence({sourceClip(10)})), std::nullopt, 3, std::nullopt),
        named(slot(sequence({sourceClip(10)}, picture)), "", 4, 2),
        named(slot(sequence({sourceClip(10)})), std::nullopt, 5, 2),
        named(slot(sequence({sourceClip(10)})), "Dialog.l", 6, 1),
        named(slot(sequence({sourceClip(10)})), "FX (R)", 7, 1),
        named(slot(sequence({combiner})), "Music", 8, 1),
        named(slot(TestObject(AAFWellKnownIDs::timecode).integer(pid::timecodeStart, 0).integer(pid::timecodeFPS, 25, 2)
                       .weakRef(pid::componentDataDefinition, sound)), "TC", 9, std::nullopt),
        named(slot(sequence({sourceClip(10)}, AAFWellKnownIDs::dataDefTimecode)), "Other", 10, std::nullopt),
    };
    AAFClipParser parser;
    // The unusual capitals are accepted: the group with this name makes its track stereo with two
    // channels.
    parser.operationNames[{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}] = "audio channel COMBINER";
    const auto tracks = parse(bareComposition(slots), parser);
    struct Expected {
        bool isVideo;
        std::string name;
        std::int64_t slotID, channels;
        std::optional<std::string> channel;
    };
    // An ending of .l or (R) sets the channel but stays part of the name.
    const std::vector<Expected> expected{
        {true, "Track 3", 3, 1, std::nullopt},  {false, "Track 3", 3, 1, std::nullopt}, {true, "V2", 4, 1, std::nullopt},
        {false, "A2", 5, 1, std::nullopt},      {false, "Dialog.l", 6, 1, "left"},     {false, "FX (R)", 7, 1, "right"},
        {false, "Music", 8, 2, "stereo"},
    };
    ASSERT_EQ(tracks.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tracks[i].isVideo, expected[i].isVideo);
        EXPECT_EQ(tracks[i].name, expected[i].name);
        EXPECT_EQ(tracks[i].slotID, expected[i].slotID);
        EXPECT_EQ(tracks[i].channelCount, expected[i].channels);
        EXPECT_EQ(tracks[i].channel, expected[i].channel);
    }
    EXPECT_EQ(tracks[6].clips.at(0).channelCount, 2);
    // The one audio-slot rule the writer counts with: picture, timecode and other slots are not audio.
    const auto audio = audioSlots(openObject(bareComposition(slots)));
    // These are slot IDs 3, 5, 6, 7 and 8. The second has no name here: audioSlots gives the
    // stored slot, without the A2 that tracks makes up for it.
    ASSERT_EQ(audio.size(), 5u);
    EXPECT_EQ(audio[1].slot.string(pid::mobSlotSlotName), std::nullopt);
    EXPECT_EQ(audio[2].slot.string(pid::mobSlotSlotName), "Dialog.l");
}

TEST(ClipTest, audioSlotsFollowTheComponentsDataDefinition) {
    // A sequence without its own data definition is sound when its first defined component is.
    TestObject bare(aafClass(0x0F));
    // The filler is passed over because it defines no data kind, and the source clip after it
    // decides.
    bare.collection(pid::sequenceComponents, {bareFiller(5), sourceClip(10)});
    const auto comp = openObject(bareComposition({slot(std::move(bare))}));
    EXPECT_EQ(audioSlots(comp).size(), 1u);
    EXPECT_EQ(AAFClipParser{}.tracks(comp).size(), 1u);
}

TEST(ClipTest, originEditRateAndMobFacts) {
    // An origin of 50 units at 25 a second moves the clip 50 * 1920 = 96000 samples later.
    auto s = slot(sequence({sourceClip(25, 0, 7)}), 25, 1);
    s.integer(pid::timelineMobSlotOrigin, 50);
    AAFClipParser parser;
    parser.mobFacts = AAFClipParser::MobFacts{
        [](std::span<const std::uint8_t>) {
            return AAFClipParser::MobFacts::Mob{"Take 1", 2, AAFClipParser::Metadata{{"k", "v"}}};
        },
        [](std::span<const std::uint8_t>, std::int64_t slotID) -> std::optional<AAFClipParser::MobFacts::Channel> {
            // Channel facts exist for source slot 2 alone; the first clip names no source slot,
            // the second does.
            if (slotID == 2) return AAFClipParser::MobFacts::Channel{"channelmob", "/media/a.wav"};
            return std::nullopt;
        }};
    auto withSlot = sourceClip(25, 0, 7);
    withSlot.integer(pid::sourceReferenceSourceMobSlotID, 2, 4);
    const auto tracks = parse(bareComposition({std::move(s), slot(sequence({std::move(withSlot)}), 0, 0)}), parser);
    ASSERT_EQ(tracks.size(), 2u);
    const auto& shifted = tracks[0].clips.at(0);
    EXPECT_EQ(shifted.startPosition, 96000) << "origin of 2 s";
    EXPECT_EQ(shifted.duration, 48000);
    EXPECT_EQ(shifted.name, "Take 1");
    EXPECT_EQ(shifted.sourceFileName, "Take 1");
    EXPECT_EQ(shifted.channelCount, 1) << "the track's count replaces the facts' count";
    EXPECT_EQ(shifted.metadata, (AAFClipParser::Metadata{{"k", "v"}}));
    EXPECT_FALSE(shifted.sourceMobSlotID);
    const auto& channel = tracks[1].clips.at(0);
    // At 24 units a second one unit is 2000 samples, so 25 units are 50000.
    EXPECT_EQ(channel.duration, 50000) << "a zero denominator falls back to 24 edit units a second";
    EXPECT_EQ(channel.sourceMobSlotID, 2);
    EXPECT_EQ(channel.channelMobID, "channelmob");
    EXPECT_EQ(channel.channelMediaPath, "/media/a.wav");
}

TEST(ClipTest, operationNames) {
    AAFClipParser parser;
    const Bytes key{1, 1, 1, 0x0D, 9, 1, 9, 2, 9, 9, 9, 9, 9, 9, 9, 9};
    Bytes weak{0, 0, 1, 0, 16};
    weak.insert(weak.end(), key.begin(), key.end());
    const auto fromWeak = openObject(TestObject().raw(pid::operationGroupOperation, 0x02, weak));
    // Nothing has been added to operationNames yet, so the name comes from what the parser knows
    // itself; the entry added below takes precedence over it.
    EXPECT_EQ(parser.operationName(fromWeak), "StereoAudioGain");
    const auto direct = openObject(TestObject().raw(pid::operationIdentifier, 0x82, Bytes{1, 1, 1, 0x0D, 0, 2, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0})
                                       .raw(pid::operationGroupOperation, 0x02, weak));
    EXPECT_EQ(parser.operationName(direct), "VideoFadeToBlack") << "0x1301 is tried first";
    parser.operationNames[key] = "Custom Gain";
    EXPECT_EQ(parser.operationName(fromWeak), "Custom Gain");
    // There is no name for a key one byte short, for a full-length key that is not known, or when
    // neither property is present.
    EXPECT_FALSE(parser.operationName(openObject(TestObject().raw(pid::operationIdentifier, 0x82, Bytes(15, 1)))));
    EXPECT_FALSE(parser.operationName(openObject(TestObject().raw(pid::operationIdentifier, 0x82, Bytes(16, 2)))));
    EXPECT_FALSE(parser.operationName(openObject(TestObject())));
}

TEST(ClipTest, mobIDText) {
    EXPECT_EQ(AAFClipParser::mobIDString(Bytes{}), "");
    // Lower case with two digits a byte and leading zeros kept; IDs serve as text keys, so the
    // form must not vary.
    EXPECT_EQ(AAFClipParser::mobIDString(Bytes{0x00, 0xAB, 0x0F}), "00ab0f");
    EXPECT_EQ(AAFClipParser::mobIDString(mobIDBytes(1)).size(), 64u);
}

// Values that put the timeline past 64 bits refuse the file: nothing after them is dropped unsaid.
TEST(ClipTest, hostileValuesRefuseTheFileWithoutCrashing) {
    // Conversion alone stops at the limit without an error, as unitConversion shows, so the
    // refusal has to come from the sums made with such values.
    EXPECT_THROW(clipsOf({sourceClip(INT64_MAX, INT64_MAX), sourceClip(10, 0, 2)}, 25), AAFParseError);
    // Two fillers of INT64_MAX put the start of the third component past the range.
    EXPECT_THROW(clipsOf({bareFiller(INT64_MAX), bareFiller(INT64_MAX), sourceClip(10)}), AAFParseError);
    // A transition moves the position back by its length, and subtracting INT64_MIN from 10
    // overflows.
    EXPECT_THROW(clipsOf({sourceClip(10), bareTransition(INT64_MIN)}), AAFParseError);
    auto s = slot(sequence({sourceClip(10)}));
    // At 48000 the origin is not scaled, and adding the clip's length of 10 to it overflows.
    s.integer(pid::timelineMobSlotOrigin, INT64_MAX);
    EXPECT_THROW(parse(bareComposition({std::move(s)})), AAFParseError);
}
