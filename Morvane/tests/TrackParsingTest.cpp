/*
 * Checks how the session engine reads mobs: the walk along channel sources to a media file, the
 * table of operation definition names, and the clips of a timeline track. The walk is tested on
 * MobMaps filled by hand, so cycles and long chains need no object tree. The other tests build a
 * tree of TestObjects, wrap it in an engine and compare what comes out. For tracks, the maps come
 * from the engine's own mobMaps() and are handed back to parseTracks.
 */
#include "Morvane/tests/SessionEngineTestFile.h"
#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::testing;
using namespace morvane::testing::engine;

namespace {

// Repeats one character 64 times, so each letter stands for its own mob.
std::string id(char c) { return std::string(64, c); }

// The characters themselves serve as the ID's bytes; nothing is decoded as hex, so "0" and "32"
// are usable IDs too.
MobMaps::ID bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Channel sources as (from, slot) -> (to, slot), each ID the bytes of its text.
MobMaps chain(const std::vector<std::tuple<std::string, std::int64_t, std::string, std::int64_t>>& links,
              std::set<std::string> fileMobs = {}) {
    MobMaps maps;
    for (const auto& [from, slot, to, toSlot] : links) maps.setChannelSource(maps.record(bytesOf(from)), slot, {bytesOf(to), toSlot});
    // Flags are set after the links, through the same record() call, so a mob that was only the
    // target of a link can be marked as well.
    for (const auto& fileMob : fileMobs) maps.record(bytesOf(fileMob)).fileMob = true;
    return maps;
}

// With no name the property is left out altogether, which is a different input from a name that is
// present but empty.
TestObject operationDefinition(const Bytes& identification, std::optional<std::string> name) {
    TestObject d(aafClass(0x24));
    d.raw(0x1B01, 0x82, identification);
    if (name) d.string(0x1B02, *name);
    return d;
}

} // namespace

TEST(TrackParsingTest, channelFileMobFollowsChainsToAFileMob) {
    struct Case {
        const char* what;
        MobMaps maps;
        std::int64_t slot;
        std::optional<std::string> expected;
    };
    std::vector<std::tuple<std::string, std::int64_t, std::string, std::int64_t>> long40;
    // Links "0" to "1" and so on up to "40", more hops than the walk will take.
    for (int i = 0; i < 40; ++i) long40.emplace_back(std::to_string(i), 1, std::to_string(i + 1), 1);
    // Returning to the start gives nothing when no file mob is met, but gives the start itself if
    // that is marked as a file mob. A repeat of any other mob gives that mob: a, b, c, b ends at
    // b. A target slot of 0 is looked up as slot 1, while other slot numbers are kept.
    const Case cases[]{
        {"master to file mob", chain({{id('a'), 1, id('b'), 1}}, {id('b')}), 1, id('b')},
        {"no reference for the slot", chain({{id('a'), 1, id('b'), 1}}, {id('b')}), 2, std::nullopt},
        {"cycle back to the start", chain({{id('a'), 1, id('b'), 1}, {id('b'), 1, id('a'), 1}}), 1, std::nullopt},
        {"cycle stops at the second visit",
         chain({{id('a'), 1, id('b'), 1}, {id('b'), 1, id('c'), 1}, {id('c'), 1, id('b'), 1}}), 1, id('b')},
        {"chain ends before a file mob", chain({{id('a'), 1, id('b'), 1}}), 1, id('b')},
        {"slot 0 continues at slot 1", chain({{id('a'), 2, id('b'), 0}, {id('b'), 1, id('c'), 1}}, {id('c')}), 2, id('c')},
        {"slot 3 continues at slot 3", chain({{id('a'), 1, id('b'), 3}, {id('b'), 3, id('c'), 1}}, {id('c')}), 1, id('c')},
        {"start mob is never tested", chain({{id('a'), 1, id('b'), 1}, {id('b'), 1, id('a'), 1}}, {id('a')}), 1, id('a')},
        {"32 hops at most", chain(long40), 1, "32"},
    };
    for (const auto& c : cases) {
        // The 40-link chain has no mob 'a', so its walk starts at "0"; 32 hops from there end at
        // "32".
        const auto start = c.maps.find(bytesOf(id('a'))) ? id('a') : std::string("0");
        const auto found = AAFSessionEngine::channelFileMob(bytesOf(start), c.slot, c.maps);
        // Stops the test on a mismatch, since the check below dereferences the expected value
        // whenever something was found.
        ASSERT_EQ(found.has_value(), c.expected.has_value()) << c.what;
        if (found) {
            EXPECT_EQ(found->mobID, AAFClipParser::mobIDString(bytesOf(*c.expected))) << c.what;
        }
    }

    // The mob reached gives its media file's path, whether or not it is a file mob.
    for (const bool fileMob : {true, false}) {
        auto maps = chain({{id('a'), 1, id('b'), 1}}, fileMob ? std::set{id('b')} : std::set<std::string>{});
        maps.record(bytesOf(id('b'))).metadata.emplace("original_file_path", "/media/b.wav");
        const auto found = AAFSessionEngine::channelFileMob(bytesOf(id('a')), 1, maps);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->mediaPath, "/media/b.wav");
    }
}

TEST(TrackParsingTest, operationDefinitionNamesKeepTheFirstOfEachIdentification) {
    Bytes a(16, 0xA1), b(16, 0xB2), longID(20, 0xC3);
    TestObject dictionary(aafClass(0x22));
    // Of six definitions two survive. "Later" repeats an identification already taken, the empty
    // and the absent name are dropped, and 15 bytes are too few for a key. The 20-byte
    // identification is cut to its first 16 bytes.
    dictionary.collection(0x2603, {operationDefinition(a, "Gain"), operationDefinition(a, "Later"),
                                   operationDefinition(b, ""), operationDefinition(Bytes(15, 0xD4), "Short"),
                                   operationDefinition(longID, "Long"), operationDefinition(Bytes(16, 0xE5), std::nullopt)},
                          false, "OperationDefinitions");
    const auto names = engineFor(fileRoot({}, dictionary)).operationDefinitionNames();
    EXPECT_EQ(names, (std::map<Bytes, std::string>{{a, "Gain"}, {Bytes(16, 0xC3), "Long"}}));
    EXPECT_TRUE(engineFor(fileRoot({})).operationDefinitionNames().empty());
    EXPECT_TRUE(AAFSessionEngine(aafFile(TestObject()), "x.aaf").operationDefinitionNames().empty()) << "no header";
}

TEST(TrackParsingTest, tracksDescribeClipsFromTheMobMaps) {
    TestObject master = mob(AAFWellKnownIDs::masterMob, 1, {slot(sourceClip(2)), slot(sourceClip(3), 48000, 1, 2)});
    master.string(0x4402, "Interview");
    // The first clip refers to mob 1 with slot 2, so it must follow the master's second slot to
    // mob 3 and not the first slot to mob 2. Mob 9 is in no list, which makes the second clip the
    // unknown one.
    const auto root = fileRoot({
        composition({slot(sequence({sourceClip(1, 2), sourceClip(9)}), 25, 1, 1)}),
        master,
        std::move(mob(AAFWellKnownIDs::sourceMob, 3, {})
                      .strong(pid::sourceMobEssenceDescription,
                              std::move(TestObject(aafClass(0x42)).integer(0x3D07, 1, 4)), "Descriptor")),
    });
    const auto engine = engineFor(root);
    SessionFacts facts;
    facts.sampleRate = 0;
    const auto tracks = engine.parseTracks(facts, engine.mobMaps());
    ASSERT_EQ(tracks.size(), 1u);
    ASSERT_EQ(tracks[0].clips.size(), 2u);
    const auto& known = tracks[0].clips[0];
    EXPECT_EQ(known.name, "Interview");
    // Ten units at 25 per second become 10 * 48000 / 25 = 19200 samples.
    EXPECT_EQ(known.duration, 10 * 48000 / 25) << "scaled to 48000 when the session rate is 0";
    EXPECT_EQ(known.channelMobID, mobText(3));
    EXPECT_EQ(known.metadata, (AAFClipParser::Metadata{{"channel_count", "2"}}));
    const auto& unknown = tracks[0].clips[1];
    EXPECT_EQ(unknown.name, "Unknown");
    EXPECT_EQ(unknown.channelCount, 1);
    EXPECT_EQ(unknown.channelMobID, std::nullopt);

    EXPECT_TRUE(engineFor(fileRoot({master})).parseTracks(facts, {}).empty()) << "no timeline";
}
