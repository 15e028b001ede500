/*
 * Checks the graph that follows source clips from mob to mob, and the reading of the audio format
 * from embedded essence. The helpers give each mob a 32-byte id that varies in its last byte
 * alone, so a test can name a mob by a small number and compare visiting orders as lists of
 * numbers. The format tests put a whole compound file image into a memory source that logs its
 * reads. That lets them limit how much is read and show that an answer is cached.
 */
#include "Morvane/Domain/MobGraph.h"
#include "Morvane/Domain/AAFClipParser.h"
#include "Morvane/Domain/MobReferenceMaps.h"
#include "Morvane/MorvaneFixtures/ObjectModelTestTree.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/ObjectModel/AAFWellKnownIDs.h"
#include <algorithm>
#include <gtest/gtest.h>

// A named namespace keeps these helpers apart from other tests compiled in the same batch.
namespace mob_graph_tests {

using namespace morvane;
using namespace morvane::testing;

// The fixed bytes keep the id from being all zero for any tag, which matters because zeros stand
// for "no source" in sourceClip().
Bytes mobID(std::uint8_t tag) {
    Bytes id(32, 0);
    id[0] = 0x06, id[30] = 0x4D, id[31] = tag;
    return id;
}
// Without a target the source id is written as 32 zero bytes, a reference that leads to no mob.
TestObject sourceClip(std::optional<std::uint8_t> target) {
    TestObject clip(AAFWellKnownIDs::sourceClip);
    clip.integer(pid::componentLength, 10).raw(pid::sourceReferenceSourceID, 0x82, target ? mobID(*target) : Bytes(32, 0));
    return clip;
}
TestObject sequence(const std::vector<TestObject>& components) {
    return std::move(TestObject(AAFWellKnownIDs::sequence).collection(pid::sequenceComponents, components));
}
// Each segment gets a slot of its own. Without a tag the mob has no id property at all. The
// descriptor flag also changes the class from master mob to source mob.
TestObject mob(std::optional<std::uint8_t> tag, const std::vector<TestObject>& segments, bool descriptor = false) {
    TestObject m(descriptor ? AAFWellKnownIDs::sourceMob : AAFWellKnownIDs::masterMob);
    if (tag) m.raw(pid::mobMobID, 0x82, mobID(*tag));
    std::vector<TestObject> slots;
    for (const auto& segment : segments) slots.push_back(std::move(TestObject(aafClass(0x3B)).strong(pid::mobSlotSegment, segment, "Segment")));
    m.collection(pid::mobSlots, slots, false, "Slots");
    if (descriptor) m.strong(pid::sourceMobEssenceDescription, TestObject(aafClass(0x4A)), "Descriptor");
    return m;
}
// The tag ties this essence to the mob with the same id. The streams are added as raw child nodes
// next to its properties.
TestObject essence(std::uint8_t tag, std::vector<TestNode> streams) {
    TestObject e(aafClass(0x23));
    e.raw(pid::essenceDataMobID, 0x82, mobID(tag));
    for (auto& s : streams) e.extra(std::move(s));
    return e;
}
TestObject fileRoot(const std::vector<TestObject>& mobs, const std::vector<TestObject>& essences = {}) {
    TestObject content(aafClass(0x18));
    content.collection(pid::contentStorageMobs, mobs, true, "Mobs").collection(pid::contentStorageEssenceData, essences, true, "EssenceData");
    TestObject header(aafClass(0x2F));
    header.strong(pid::headerContent, content, "Content");
    return std::move(TestObject().strong(pid::rootHeader, header, "Header"));
}

// Reduces each mob to the last byte of its id. A mob without an id would show as 0.
std::vector<std::uint8_t> tags(const std::vector<AAFObject>& mobs) {
    std::vector<std::uint8_t> out;
    for (const auto& m : mobs) out.push_back(m.properties().bytes(pid::mobMobID).value_or(Bytes(32, 0)).back());
    return out;
}

Bytes waveHead(std::uint32_t rate, std::uint16_t bits) {
    Bytes head{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0};
    // Bytes per second and block size follow from one channel: 48000 Hz at 24 bits gives 144000
    // and 3.
    for (const auto& part : {le(rate, 4), le(rate * bits / 8, 4), le(bits / 8, 2), le(bits, 2)}) head.insert(head.end(), part.begin(), part.end());
    head.insert(head.end(), {'d', 'a', 't', 'a', 0, 0, 0, 0});
    // The filler makes the stream longer than one permitted read, so reading all of it in one go
    // would be noticed.
    head.resize(2000, 0x11);
    return head;
}

// A WAVE head with a chunk of `size` bytes before "fmt " (its body cut to `kept` bytes when given).
Bytes waveAfter(const char* chunkID, std::uint32_t size, std::optional<std::size_t> kept = std::nullopt) {
    const Bytes format = waveHead(44100, 16);
    // A kept length lets the size field claim far more than the body holds, so a chunk of about 2
    // GB can be imitated with 3000 bytes.
    const std::size_t body = kept.value_or(size + size % 2); // with its pad byte
    Bytes head(12 + 8 + body, 0x20);
    std::copy_n(format.begin(), 12, head.begin()); // "RIFF", size, "WAVE"
    std::copy_n(chunkID, 4, head.begin() + 12);
    // The size field holds the length without the pad byte: 4001 here goes with a body of 4002.
    const Bytes sizeBytes = le(size, 4);
    std::copy(sizeBytes.begin(), sizeBytes.end(), head.begin() + 16);
    // Everything from "fmt " onward is taken over from the plain head.
    head.insert(head.end(), format.begin() + 12, format.end());
    return head;
}

TEST(MobGraphTest, followsSourceClipsDepthFirst) {
    // Master 1 -> sequence of clips to file mobs 2 and 3; 2 -> tape 4. Mob 5 repeats id 3 later.
    const auto root = fileRoot({
        mob(1, {sequence({sourceClip(2), sourceClip(std::nullopt), sourceClip(3)})}),
        mob(2, {sourceClip(4)}, true),
        mob(3, {}, true),
        mob(4, {}, true),
        mob(9, {}),
    });
    const auto file = aafFile(root);
    MobGraph graph(file);
    EXPECT_EQ(graph.mobs().size(), 5u);
    // The walk goes down before it goes across: 2 is followed to 4 before 3 is visited. The empty
    // reference between them is skipped, and mob 9 is not reached because no clip names it.
    EXPECT_EQ(tags(graph.reachableMobs(mobID(1))), (std::vector<std::uint8_t>{1, 2, 4, 3}));
    EXPECT_EQ(tags(graph.reachableMobs(mobID(1))), (std::vector<std::uint8_t>{1, 2, 4, 3})) << "cached";
    // An id that is zero, empty or unknown gives an empty list, not an error.
    EXPECT_TRUE(graph.reachableMobs(Bytes(32, 0)).empty());
    EXPECT_TRUE(graph.reachableMobs(Bytes{}).empty());
    EXPECT_TRUE(graph.reachableMobs(mobID(77)).empty());
}

TEST(MobGraphTest, cyclesDuplicatesAndDepthBounds) {
    std::vector<TestObject> mobs{mob(1, {sourceClip(2)}), mob(2, {sourceClip(1)}), mob(3, {}), mob(3, {sourceClip(1)})};
    // A chain 10 -> 11 -> ... -> 49 of 40 mobs.
    for (std::uint8_t t = 10; t < 50; ++t) mobs.push_back(mob(t, {sourceClip(static_cast<std::uint8_t>(t + 1))}));
    // Source clips under 31 and 32 nested sequences.
    auto nested = [](int levels, std::uint8_t target) {
        TestObject segment = sourceClip(target);
        for (int i = 0; i < levels; ++i) segment = sequence({segment});
        return segment;
    };
    mobs.push_back(mob(60, {nested(31, 61)}));
    mobs.push_back(mob(61, {}));
    mobs.push_back(mob(62, {nested(32, 61)}));
    MobGraph graph(aafFile(fileRoot(mobs)));
    // Mob 2 leads back to 1, and each is still listed once.
    EXPECT_EQ(tags(graph.reachableMobs(mobID(1))), (std::vector<std::uint8_t>{1, 2}));
    EXPECT_EQ(tags(graph.reachableMobs(mobID(3))), (std::vector<std::uint8_t>{3, 1, 2})) << "the later mob 3 wins";
    const auto chain = graph.reachableMobs(mobID(10));
    // The walk stops after 32 mobs. Starting at 10, the last one is 10 + 31 = 41, well before the
    // chain's own end at 49.
    ASSERT_EQ(chain.size(), 32u);
    EXPECT_EQ(tags(chain).back(), 41);
    // Together these two fix the nesting limit: a clip under 31 sequences is followed, one under
    // 32 is not, and then the starting mob stands alone.
    EXPECT_EQ(tags(graph.reachableMobs(mobID(60))), (std::vector<std::uint8_t>{60, 61}));
    EXPECT_EQ(tags(graph.reachableMobs(mobID(62))), (std::vector<std::uint8_t>{62}));
}

TEST(MobGraphTest, embeddedFormatReadsTheEssenceHeadOnce) {
    // The COMM body holds two channels, no frames, 24 bits and the rate as an 80-bit float.
    // Exponent 0x400E - 0x3FFF = 15 and the leading mantissa bits 0xAC44 give 44100.
    Bytes aiff{'F', 'O', 'R', 'M', 0, 0, 0, 0, 'A', 'I', 'F', 'C', 'C', 'O', 'M', 'M', 0, 0, 0, 18, 0, 2, 0, 0, 0, 0, 0, 24,
               0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0};
    const auto root = fileRoot({mob(1, {}, true), mob(2, {}, true), mob(3, {}, true), mob(4, {}, true), mob(std::nullopt, {}, true)},
                               {essence(1, {streamNode("Data-2702", waveHead(48000, 24))}),
                                essence(2, {streamNode("Data-2702", aiff)}),
                                essence(3, {streamNode("Data-2702", Bytes(600, 0x33))}),
                                essence(4, {})});
    // The test keeps its own pointer to the source so that it can look at the read log while the
    // file uses it.
    auto source = std::make_shared<MemorySource>(compoundImage(root.rootChildren()));
    const AAFFile file(std::make_shared<const CFBFile>(source));
    MobGraph graph(file);
    const auto mobs = file.mobsInStorageOrder();
    ASSERT_EQ(mobs.size(), 5u);
    // Drops the reads made while opening the file and listing the mobs, so the log covers the
    // format lookup alone.
    source->clearReads();
    EXPECT_EQ(graph.embeddedFormat(mobs[0]), (EmbeddedAudioFormat{48000, 24}));
    for (const auto& [offset, length] : source->reads()) EXPECT_LE(length, 1024) << "only the head is read";
    EXPECT_EQ(graph.embeddedFormat(mobs[1]), (EmbeddedAudioFormat{44100, 24}));
    EXPECT_FALSE(graph.embeddedFormat(mobs[2]));
    source->clearReads();
    EXPECT_FALSE(graph.embeddedFormat(mobs[2]));
    EXPECT_TRUE(source->reads().empty()) << "a cached none is an answer";
    EXPECT_FALSE(graph.embeddedFormat(mobs[3])) << "essence data with only its properties";
    EXPECT_FALSE(graph.embeddedFormat(mobs[4])) << "no mob id";
}

TEST(MobGraphTest, embeddedFormatReadsPastLargeMetadataChunks) {
    // In the first stream "fmt " starts at 12 + 8 + 4002 = 4022, in the second at 70020. Both lie
    // far beyond a 1024-byte head, so the reader has to jump ahead by the chunk size.
    const auto root = fileRoot({mob(1, {}, true), mob(2, {}, true), mob(3, {}, true)},
                               {essence(1, {streamNode("Data-2702", waveAfter("bext", 4001))}),
                                essence(2, {streamNode("Data-2702", waveAfter("iXML", 70000))}),
                                essence(3, {streamNode("Data-2702", waveAfter("data", 0x7FFFFFF0, 3000))})});
    auto source = std::make_shared<MemorySource>(compoundImage(root.rootChildren()));
    const AAFFile file(std::make_shared<const CFBFile>(source));
    MobGraph graph(file);
    const auto mobs = file.mobsInStorageOrder();
    ASSERT_EQ(mobs.size(), 3u);
    EXPECT_EQ(graph.embeddedFormat(mobs[0]), (EmbeddedAudioFormat{44100, 16})) << "after an odd-sized bext";
    EXPECT_EQ(graph.embeddedFormat(mobs[1]), (EmbeddedAudioFormat{44100, 16}));
    source->clearReads();
    EXPECT_FALSE(graph.embeddedFormat(mobs[2])) << "audio before the format chunk is not read through";
    std::int64_t read = 0;
    // The lengths are added up because many small reads would each pass a limit on a single read.
    for (const auto& [offset, length] : source->reads()) read += length;
    EXPECT_LE(read, 8192);
}

} // namespace mob_graph_tests
