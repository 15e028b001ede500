/*
 * Checks the record MobMaps keeps for each mob ID: name, channel count, metadata, channel sources
 * and the mark for file mobs. The helpers up to nested build stored objects, an engine or file is
 * opened on them, and metadataOf and sourcesOf turn the resulting record into plain containers
 * that can be compared whole. Two tests run under both gathering modes, as a record must read the
 * same either way. The last two call StoredValues directly, for the order of named children, the
 * number in a storage name and the decoding of indirect values.
 */
#include "Morvane/Session/StoredValues.h"
#include "Morvane/tests/SessionEngineTestFile.h"
#include <gtest/gtest.h>

// A named namespace keeps these helpers apart from other tests compiled in the same batch.
namespace mob_maps_tests {

using namespace morvane;
using namespace morvane::testing;
using namespace morvane::testing::engine;

// An indirect value: byte-order marker, 16-byte type id (bytes 1-3 select the type), value.
Bytes indirect(std::uint8_t t1, std::uint8_t t2, const Bytes& value) {
    Bytes out{0x4C, 0x00, t1, t2};
    // One marker byte and 16 type bytes make 17, so the value starts at offset 17. Type bytes not
    // set above stay 0.
    out.resize(17, 0);
    out.insert(out.end(), value.begin(), value.end());
    return out;
}
// The value goes in as raw bytes, so a test can pair a type with any content.
TestObject tagged(const std::string& name, const Bytes& value) {
    return std::move(TestObject(aafClass(0x3F)).string(0x5001, name).raw(0x5003, 0x82, value));
}
// An argument left empty writes no property at all, which the tests keep apart from a stored 0. An
// empty URL list likewise leaves out the whole locator collection.
TestObject descriptor(std::optional<std::int64_t> channels, std::optional<std::int64_t> bits,
                      std::optional<std::pair<std::int32_t, std::int32_t>> rate, const std::vector<std::string>& urls = {}) {
    TestObject d(aafClass(0x42));
    if (channels) d.integer(0x3D07, *channels, 4);
    if (bits) d.integer(0x3D01, *bits, 4);
    if (rate) d.raw(0x3D03, 0x82, rational(rate->first, rate->second));
    std::vector<TestObject> locators;
    for (const auto& url : urls) locators.push_back(std::move(TestObject(aafClass(0x33)).string(0x4001, url)));
    if (!urls.empty()) d.collection(0x2F01, locators, false, "Locators");
    return d;
}
TestObject sourceMob(std::uint8_t tag, TestObject desc, const std::vector<TestObject>& slots = {}) {
    return std::move(mob(AAFWellKnownIDs::sourceMob, tag, slots).strong(pid::sourceMobEssenceDescription, std::move(desc), "Descriptor"));
}
// `depth` sequences nested around one source clip of mob 7.
TestObject nested(int depth) {
    TestObject inner = sourceClip(7);
    for (int i = 0; i < depth; ++i) inner = sequence({inner});
    return inner;
}

// A record's metadata and channel sources as plain values, IDs as text.
using Metadata = std::map<std::string, std::string>;
using Sources = std::vector<std::pair<std::int64_t, std::pair<std::string, std::int64_t>>>;
// Copying into an ordered map makes the comparison independent of the order in which the record
// holds its entries.
Metadata metadataOf(const MobMaps::Mob& mob) {
    return {mob.metadata.begin(), mob.metadata.end()};
}
// The order of channelSources is kept here, so the expected lists also fix the order of the slots.
Sources sourcesOf(const MobMaps::Mob& mob) {
    Sources sources;
    for (const auto& [slot, ref] : mob.channelSources)
        sources.push_back({slot, {AAFClipParser::mobIDString(ref.mob), ref.slot}});
    return sources;
}
constexpr MobMaps::Gathering gatherings[]{MobMaps::Gathering::now, MobMaps::Gathering::whenFound};

// Throws on a missing record, so the test fails with the tag in its message instead of reading
// through a null pointer.
const MobMaps::Mob& recordOf(const MobMaps& maps, std::uint8_t tag) {
    const auto* record = maps.find(mobIDBytes(tag));
    if (!record) throw std::out_of_range("no record for mob " + std::to_string(tag));
    return *record;
}

TEST(MobMapsTest, namesChannelsAndFileMobs) {
    // The last argument of slot is the slot ID, 1 when left out, and becomes the first number in
    // the expected sources. The third slot carries picture: it adds a source, but the channel
    // count stays at 2.
    TestObject named = mob(AAFWellKnownIDs::masterMob, 1,
                           {slot(sourceClip(2)), slot(sourceClip(3), 48000, 1, 2),
                            slot(sequence({sourceClip(4, 1, AAFWellKnownIDs::dataDefPicture)}, AAFWellKnownIDs::dataDefPicture), 25, 1, 3)});
    named.string(0x4402, "Dialog");
    // The empty URL comes first on purpose: the path recorded is the first one that is not empty,
    // neither simply the first nor the last.
    TestObject emptyName = sourceMob(2, descriptor(2, 24, std::pair{48000, 1}, {"", "file:///media/a.wav", "file:///b.wav"}));
    // A stored empty name stays empty. Only a mob without the property, such as mob 3, is called
    // Unknown.
    emptyName.string(0x4402, "");
    const auto engine = engineFor(fileRoot({
        named, emptyName,
        sourceMob(3, descriptor(0, 0, std::pair{48000000, 1001})),
        sourceMob(4, descriptor(std::nullopt, std::nullopt, std::pair{-1, 1})),
        mob(AAFWellKnownIDs::masterMob, std::nullopt, {slot(sourceClip(2))}),
        std::move(mob(AAFWellKnownIDs::compositionMob, 5, {}).integer(0x3D07, 6, 4)),
    }));
    for (const auto gathering : gatherings) {
        SCOPED_TRACE(gathering == MobMaps::Gathering::now ? "gathered at once" : "gathered when found");
        const MobMaps maps(engine.mobs(), gathering);

        EXPECT_EQ(maps.size(), 5u) << "a mob without ID has no record";
        const auto mob = [&](std::uint8_t tag) -> const MobMaps::Mob& { return recordOf(maps, tag); };
        EXPECT_EQ(mob(1).name, "Dialog");
        EXPECT_EQ(mob(2).name, "");
        EXPECT_EQ(mob(3).name, "Unknown");
        std::set<std::string> fileMobs;
        // The walk has to agree with the look-ups: the three mobs with a descriptor are marked,
        // the master mob and the composition are not.
        maps.forEach([&](MobMaps::ID id, const MobMaps::Mob& record) {
            if (record.fileMob) fileMobs.insert(AAFClipParser::mobIDString(id));
        });
        EXPECT_EQ(fileMobs, (std::set<std::string>{mobText(2), mobText(3), mobText(4)}));
        EXPECT_EQ(mob(1).channels, 2) << "two sound slots of a master mob";
        EXPECT_EQ(mob(2).channels, 2);
        EXPECT_EQ(mob(3).channels, std::nullopt) << "0 channels state no count";
        EXPECT_EQ(mob(5).channels, 6) << "a mob's own channel count";
        // A count stated on the mob itself is not copied into the metadata, unlike the one counted
        // from the slots of mob 1 or read from the descriptor of mob 2.
        EXPECT_TRUE(mob(5).metadata.empty());

        EXPECT_EQ(metadataOf(mob(1)), (Metadata{{"channel_count", "2"}}));
        EXPECT_EQ(metadataOf(mob(2)),
                  (Metadata{{"channel_count", "2"}, {"bit_depth", "24"}, {"essence_sample_rate", "48000"},
                                     {"original_file_path", "file:///media/a.wav"}}));
        // 48000000 / 1001 is about 47952.05 and is recorded as 47952. A bit depth of 0 is kept,
        // although a channel count of 0 is dropped.
        EXPECT_EQ(metadataOf(mob(3)), (Metadata{{"bit_depth", "0"}, {"essence_sample_rate", "47952"}}));
        // The negative rate -1/1 is recorded as 0; the entry does not disappear.
        EXPECT_EQ(metadataOf(mob(4)), (Metadata{{"essence_sample_rate", "0"}}));

        EXPECT_EQ(sourcesOf(mob(1)),
                  (Sources{{1, {mobText(2), 1}}, {2, {mobText(3), 1}}, {3, {mobText(4), 1}}}));
    }
}

// A mob ID met twice keeps one record: the later name, count and metadata, the slots of both.
TEST(MobMapsTest, aRepeatedMobIDAddsToItsRecord) {
    TestObject first = mob(AAFWellKnownIDs::masterMob, 1, {slot(sourceClip(2)), slot(sourceClip(3), 48000, 1, 3)});
    first.string(0x4402, "First");
    TestObject second = mob(AAFWellKnownIDs::compositionMob, 1, {slot(sourceClip(4), 48000, 1, 2), slot(sourceClip(5), 48000, 1, 3)});
    second.string(0x4402, "Second");
    const auto engine = engineFor(fileRoot({first, second}));
    for (const auto gathering : gatherings) {
        const MobMaps maps(engine.mobs(), gathering);
        ASSERT_EQ(maps.size(), 1u);
        const auto& record = recordOf(maps, 1);
        EXPECT_EQ(record.name, "Second");
        EXPECT_EQ(record.channels, 2) << "the master mob's count stays; the composition states none";
        EXPECT_EQ(metadataOf(record), (Metadata{{"channel_count", "2"}}));
        // Slot 3 occurs in both mobs and the later reference, to mob 5, replaces the one to mob 3.
        // Slot 1 stays from the first mob and slot 2 comes from the second, yet the list runs by
        // slot ID and not by arrival.
        EXPECT_EQ(sourcesOf(record),
                  (Sources{{1, {mobText(2), 1}}, {2, {mobText(4), 1}}, {3, {mobText(5), 1}}}));
    }
}

TEST(MobMapsTest, channelSourcesSkipNullReferencesAndBadSlots) {
    // In the first slot the search passes over the null reference and takes mob 8, slot 3. The
    // second slot has a good clip but the ID 0, and the third holds nothing but a null reference,
    // so one source remains.
    const auto maps = engineFor(fileRoot({mob(AAFWellKnownIDs::masterMob, 1,
                                              {slot(sequence({sourceClip(std::nullopt), sourceClip(8, 3)})),
                                               slot(sourceClip(2), 48000, 1, 0),
                                               slot(sequence({sourceClip(std::nullopt)}), 48000, 1, 4)})}))
                          .mobMaps();
    EXPECT_EQ(sourcesOf(recordOf(maps, 1)), (Sources{{1, {mobText(8), 3}}}));
}

TEST(MobMapsTest, sourceReferenceDepthBound) {
    // With the segment itself at depth 0, the clip under 31 sequences lies at depth 31 and is
    // found; under 32 it lies at depth 32 and is not. The bound keeps a deeply nested file from
    // driving the search on without limit.
    const auto file = aafFile(fileRoot({composition({slot(nested(31)), slot(nested(32))})}));
    const auto slots = file.mobsInStorageOrder().front().refChildren(pid::mobSlots);
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(MobMaps::firstSourceReference(*slots[0].strongRefChild(pid::mobSlotSegment), 0),
              (ChannelSourceRef{mobIDBytes(7), 1}));
    EXPECT_EQ(MobMaps::firstSourceReference(*slots[1].strongRefChild(pid::mobSlotSegment), 0), std::nullopt);
}

TEST(MobMapsTest, taggedValuesBecomeMetadata) {
    TestObject m = mob(AAFWellKnownIDs::masterMob, 1, {});
    // This creation time reads 2024-03-07 14:05:09 (0x07E8 is 2024), but the tagged value named
    // creation_date takes its place in the metadata.
    m.raw(pid::mobCreationTime, 0x82, Bytes{0xE8, 0x07, 3, 7, 0x0E, 5, 9, 0});
    // Empty leaves no entry, since an empty text is not recorded. Take is a 64-bit integer. Raw
    // has a type that is not recognised, and its four bytes are read as a signed 32-bit number,
    // giving -7.
    m.collection(0x4409, {tagged("Scene", indirect(0x02, 0x10, utf16("12A"))),
                          tagged("Empty", indirect(0x02, 0x10, utf16(""))),
                          tagged("Take", indirect(0x07, 0x02, le(5, 8))),
                          tagged("Raw", indirect(0x99, 0x99, le(static_cast<std::uint32_t>(-7), 4))),
                          tagged("creation_date", indirect(0x02, 0x10, utf16("then")))},
                 false, "MobAttributeList");
    TestObject comments(aafClass(0x3F));
    comments.collection(0x0000, {tagged("Note", indirect(0x07, 0x01, le(42, 4)))}, false, "TaggedValues");
    // No property of the mob refers to this storage; it is found by its name alone, and its values
    // join those of 0x4409 in the same metadata.
    m.extra(comments.node("UserComments-4406"));
    const auto maps = engineFor(fileRoot({m})).mobMaps();
    EXPECT_EQ(metadataOf(recordOf(maps, 1)), (Metadata{{"Scene", "12A"}, {"Take", "5"}, {"Raw", "-7"},
                                                              {"creation_date", "then"}, {"Note", "42"}}));
}

TEST(MobMapsTest, namedChildrenOrderByBraceKey) {
    // The text in braces is compared as a hexadecimal number: 2, then a (10), then b (11). A name
    // without braces counts as 0 and comes first. Other{1} lacks the prefix, and the stream is no
    // object, so neither is listed.
    TestObject parent(aafClass(0x30));
    for (const auto* name : {"Attributes-x{b}", "Attributes-x{2}", "Attributes-plain", "Other{1}", "Attributes-x{a}"})
        parent.extra(TestObject(aafClass(0x3F)).string(0x5001, name).node(name));
    parent.extra(streamNode("Attributes-stream{1}", Bytes{1}));
    std::vector<std::string> names;
    for (const auto& o : StoredValues::namedChildren(openObject(parent), "Attributes-"))
        names.push_back(*o.string(0x5001));
    EXPECT_EQ(names, (std::vector<std::string>{"Attributes-plain", "Attributes-x{2}", "Attributes-x{a}", "Attributes-x{b}"}));
}

TEST(MobMapsTest, storageNameIndexAndIndirectValues) {
    // The braces hold a signed hexadecimal number, and whatever does not parse gives 0. So a{12}
    // is 1 * 16 + 2 = 18 and a{-1f} is -31. One leading plus is skipped, which lets +-5 through as
    // -5. A value above INT64_MAX gives 0 instead of wrapping to a negative one, while leading
    // zeros do no harm however many there are.
    const std::vector<std::pair<std::string, std::int64_t>> names{
        {"a{a}", 10}, {"a{12}", 18}, {"a{zz}", 0}, {"a}{1", 0}, {"a{}", 0}, {"a{-1f}", -31}, {"a{+2}", 2},
        {"plain", 0}, {"a{-}", 0}, {"a{+-5}", -5}, {"a{fffffffffffffff}", 0x0fffffffffffffff},
        {"a{7FFFFFFFFFFFFFFF}", INT64_MAX}, {"a{8000000000000000}", 0}, {"a{0000000000000000001}", 1}};
    for (const auto& [name, index] : names) EXPECT_EQ(StoredValues::storageNameIndex(name), index) << name;

    EXPECT_EQ(StoredValues::indirectString(indirect(0x07, 0x01, {})), std::nullopt) << "17 bytes, no value";
    EXPECT_EQ(StoredValues::indirectString(indirect(0x07, 0x01, le(static_cast<std::uint32_t>(-3), 4))), "-3");
    EXPECT_EQ(StoredValues::indirectString(indirect(0x07, 0x02, le(1, 4))), std::nullopt) << "short 64-bit";
    Bytes badOrder = indirect(0x07, 0x01, le(1, 4));
    // Byte 1 alone is changed. The type and the four value bytes would otherwise decode, as the -3
    // above does.
    badOrder[1] = 0x01;
    EXPECT_EQ(StoredValues::indirectString(badOrder), std::nullopt);
    // 16 bytes are one short of the marker and type, so there is not even a type to look at.
    EXPECT_EQ(StoredValues::indirectString(Bytes(16, 0)), std::nullopt);
    // indirectI32 does not look at the type: under the one used for text above, four bytes still
    // read as 9. It only needs four bytes to be there.
    EXPECT_EQ(StoredValues::indirectI32(indirect(0x02, 0x10, le(9, 4))), 9);
    EXPECT_EQ(StoredValues::indirectI32(indirect(0x02, 0x10, le(9, 3))), std::nullopt);
}

} // namespace mob_maps_tests
