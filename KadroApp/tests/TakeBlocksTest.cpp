/*
 * Checks how TakeBlocks::blocks gathers clips of one source, start and length into blocks, and how
 * blockIndex leads from a clip back to its block. Each test places channel clips on a Fixture's
 * tracks, hands tracks and clips to blocks, and compares the members by channel or clip ID. Block
 * order and member order are both part of what is checked.
 */
#include "KadroApp/Classification/TakeBlocks.h"

#include "KadroApp/tests/ClassificationFixtures.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using namespace testing;

std::vector<std::int64_t> channelsOf(const TakeBlocks::Block& block) {
    std::vector<std::int64_t> out;
    for (const auto& m : block.members) out.push_back(m.channel);
    return out;
}

TEST(TakeBlocks, GroupsChannelsOfOneTake) {
    Fixture f;
    auto c3 = f.channelClip("mob", 3, 96000), c1 = f.channelClip("mob", 1, 96000), c2 = f.channelClip("mob", 2, 96000);
    // Tracks hold channels 3, 1, 2 in that order, yet the members come out as 1, 2, 3, so the
    // first member lies on the second track.
    f.track("A", {at(c3, 48000)});
    f.track("B", {at(c1, 48000)});
    f.track("C", {at(c2, 48000)});
    auto blocks = TakeBlocks::blocks(f.tracks, f.clips);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(channelsOf(blocks[0]), (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(blocks[0].clipIDs(), (std::vector<EntityID<Clip>>{c1, c2, c3}));
    EXPECT_EQ(blocks[0].members[0].trackID, f.tracks[1].id);

    // One sample less takes channel 2 out of the block; alone under its own length it forms no
    // block, hence still one result.
    f.clips[c2].durationSamples = 95999; // no tolerance on lengths
    blocks = TakeBlocks::blocks(f.tracks, f.clips);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(channelsOf(blocks[0]), (std::vector<std::int64_t>{1, 3}));
}

TEST(TakeBlocks, FirstMemberOfATrackOrChannelStays) {
    Fixture f;
    auto a = f.channelClip("mob", 1, 100), b = f.channelClip("mob", 2, 100);
    // That leaves a block of one, which is not reported.
    f.track("A", {at(a, 0), at(b, 0)}); // same track: the second is no member
    EXPECT_TRUE(TakeBlocks::blocks(f.tracks, f.clips).empty());

    Fixture g;
    auto first = g.channelClip("mob", 1, 100), twin = g.channelClip("mob", 1, 100), other = g.channelClip("mob", 2, 100);
    g.track("A", {at(first, 0)});
    g.track("B", {at(twin, 0)}); // same channel as the first: skipped
    g.track("C", {at(other, 0)});
    auto blocks = TakeBlocks::blocks(g.tracks, g.clips);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].clipIDs(), (std::vector<EntityID<Clip>>{first, other}));
}

TEST(TakeBlocks, ClipsThatAreNeverMembers) {
    Fixture f;
    auto noMob = f.channelClip("mob", 1, 100), noChannel = f.channelClip("mob", 2, 100);
    auto onVideo = f.channelClip("mob", 3, 100), emptyMob1 = f.channelClip("", 1, 100), emptyMob2 = f.channelClip("", 2, 100);
    f.clips[noMob].sourceMobID.reset();
    f.clips[noChannel].sourceChannel.reset();
    f.track("A", {at(noMob, 0), at(emptyMob1, 500)});
    f.track("B", {at(noChannel, 0), at(EntityID<Clip>{Uuid::random()}, 0), at(emptyMob2, 500)});
    // Mob, channel and position would all fit here; the track's media type alone keeps this clip
    // out.
    f.tracks[f.track("V", {at(onVideo, 0)})].mediaType = MediaType::video;
    auto blocks = TakeBlocks::blocks(f.tracks, f.clips);
    ASSERT_EQ(blocks.size(), 1u); // an empty source text is a valid source
    EXPECT_EQ(blocks[0].clipIDs(), (std::vector<EntityID<Clip>>{emptyMob1, emptyMob2}));

    EXPECT_TRUE(TakeBlocks::blocks({}, f.clips).empty());
    EXPECT_TRUE(TakeBlocks::blockIndex({}).empty());
}

TEST(TakeBlocks, OrderAndIndex) {
    // One clip placed twice on track A, at 900 and at 0, joins two blocks.
    Fixture g;
    // x2 and y2 share source, channel and length, so their start alone decides which of them joins
    // x1.
    auto x1 = g.channelClip("x", 1, 100), x2 = g.channelClip("x", 2, 100), y2 = g.channelClip("x", 2, 100);
    g.track("A", {at(x1, 900), at(x1, 0)});
    g.track("B", {at(y2, 0), at(x2, 900)});
    auto blocks = TakeBlocks::blocks(g.tracks, g.clips);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].clipIDs(), (std::vector<EntityID<Clip>>{x1, x2})); // key met first at 900
    EXPECT_EQ(blocks[1].clipIDs(), (std::vector<EntityID<Clip>>{x1, y2}));
    auto index = TakeBlocks::blockIndex(blocks);
    // x1 belongs to blocks 0 and 1, but the index holds one block per clip.
    EXPECT_EQ(index.at(x1), 1u); // the later block wins
    EXPECT_EQ(index.at(x2), 0u);
    EXPECT_EQ(index.at(y2), 1u);
}

} // namespace
} // namespace kadro
