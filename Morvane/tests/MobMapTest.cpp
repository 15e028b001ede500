/*
 * Builds small mob graphs in memory and checks the two maps MobReferenceMaps::build derives from
 * them: the mobs that lead to each essence source, and the source at which a mob's chain ends. A
 * mob is named by one character, which mobID turns into a 32-byte ID and text into the string used
 * as map key. clipTo, sequence and mob nest into a graph; build then stores the mobs under one
 * holder object and opens it again, so the maps are made from parsed objects and not from the test
 * trees.
 */
#include "Morvane/Domain/AAFClipParser.h"
#include "Morvane/Domain/MobReferenceMaps.h"
#include "Morvane/MorvaneFixtures/ObjectModelTestTree.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/ObjectModel/AAFWellKnownIDs.h"
#include <gtest/gtest.h>

// A named namespace keeps these helpers apart from other tests compiled in the same batch.
namespace mob_map_tests {

using namespace morvane;
using namespace morvane::testing;

// The tag sits in the last byte. The fixed 0x06 in front keeps each ID different from the 32 zero
// bytes of a null reference, whatever the tag.
Bytes mobID(char tag) {
    Bytes id(32, 0);
    id[0] = 0x06, id[31] = static_cast<std::uint8_t>(tag);
    return id;
}
std::string text(char tag) { return AAFClipParser::mobIDString(mobID(tag)); }

// Without a target the reference is still written, as 32 zero bytes: a null reference, not a
// missing property.
TestObject clipTo(std::optional<char> target) {
    return std::move(TestObject(AAFWellKnownIDs::sourceClip)
                         .raw(pid::sourceReferenceSourceID, 0x82, target ? mobID(*target) : Bytes(32, 0)));
}
TestObject sequence(const std::vector<TestObject>& components) {
    return std::move(TestObject(AAFWellKnownIDs::sequence).collection(pid::sequenceComponents, components));
}
// The class is masterMob in every case, so only the descriptor tells an essence source from the
// rest. Without a tag no MobID is written.
TestObject mob(std::optional<char> tag, const std::vector<TestObject>& segments, bool descriptor = false) {
    TestObject m(AAFWellKnownIDs::masterMob);
    if (tag) m.raw(pid::mobMobID, 0x82, mobID(*tag));
    std::vector<TestObject> slots;
    for (const auto& s : segments) slots.push_back(std::move(TestObject().strong(pid::mobSlotSegment, s, "Segment")));
    m.collection(pid::mobSlots, slots);
    if (descriptor) m.strong(pid::sourceMobEssenceDescription, TestObject(aafClass(0x4A)), "Descriptor");
    return m;
}

MobReferenceMaps build(const std::vector<TestObject>& mobs) {
    TestObject holder;
    holder.collection(pid::contentStorageMobs, mobs);
    return MobReferenceMaps::build(openObject(holder).refChildren(pid::contentStorageMobs));
}

std::set<std::string> set(std::initializer_list<char> tags) {
    std::set<std::string> out;
    for (const char t : tags) out.insert(text(t));
    return out;
}

TEST(MobMapTest, chainsEndAtTheEssenceSource) {
    const auto maps = build({mob('C', {sequence({clipTo('M'), clipTo(std::nullopt)})}), mob('M', {clipTo('F')}), mob('F', {}, true)});
    // F belongs to its own set of mobs, yet has no entry in fileMobByMob: a source is not mapped
    // to itself.
    EXPECT_EQ(maps.mobsByFileMob, (std::unordered_map<std::string, std::set<std::string>>{{text('F'), set({'F', 'M', 'C'})}}));
    EXPECT_EQ(maps.fileMobByMob, (std::unordered_map<std::string, std::string>{{text('M'), text('F')}, {text('C'), text('F')}}));
}

TEST(MobMapTest, aFileMobThatReferencesATapeIsNotASource) {
    // F has a descriptor but also a clip to T, so the chain C, M, F goes on and ends at T. F is
    // then an ordinary link with an entry of its own.
    const auto maps = build({mob('C', {clipTo('M')}), mob('M', {clipTo('F')}), mob('F', {clipTo('T')}, true), mob('T', {}, true)});
    EXPECT_EQ(maps.mobsByFileMob, (std::unordered_map<std::string, std::set<std::string>>{{text('T'), set({'T', 'F', 'M', 'C'})}}));
    EXPECT_EQ(maps.fileMobByMob.at(text('F')), text('T'));
}

TEST(MobMapTest, severalSourcesAndWhatIsLeftOut) {
    TestObject selector(aafClass(0x0E));
    selector.strong(pid::selectorSelected, clipTo('G'), "Selected");
    const auto maps = build({
        mob('M', {clipTo('1'), clipTo('2')}),
        mob('1', {}, true),
        mob('2', {clipTo(std::nullopt)}, true), // a zero SourceID adds no reference
        mob(std::nullopt, {}, true),         // no MobID: ignored
        mob('C', {clipTo('X')}),                // X is not in the file
        mob('S', {selector}),                // a clip inside a selector is not seen
        mob('G', {}, true),
        mob('P', {clipTo('Q')}),                // a cycle without a source
        mob('Q', {clipTo('P')}),
    });
    EXPECT_EQ(maps.mobsByFileMob.at(text('1')), set({'1', 'M'}));
    EXPECT_EQ(maps.mobsByFileMob.at(text('2')), set({'2', 'M'}));
    EXPECT_EQ(maps.mobsByFileMob.at(text('G')), set({'G'}));
    // Three keys only: neither X, which is merely referred to, nor the cycle of P and Q adds one.
    EXPECT_EQ(maps.mobsByFileMob.size(), 3u);
    const auto mSource = maps.fileMobByMob.at(text('M'));
    // M reaches two sources but fileMobByMob holds one value per mob; which of the two it keeps is
    // left open.
    EXPECT_TRUE(mSource == text('1') || mSource == text('2'));
    for (const char t : {'C', 'S', 'P', 'Q', '1', '2', 'G'}) EXPECT_FALSE(maps.fileMobByMob.contains(text(t))) << t;
    EXPECT_EQ(build({}), MobReferenceMaps{});
}

} // namespace mob_map_tests
