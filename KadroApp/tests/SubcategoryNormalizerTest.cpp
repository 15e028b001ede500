/*
 * Checks how a Pass brings subcategory tags, clip placement and track names into line, mostly one
 * step at a time. Small helpers build a Fixture and a verdict map, passOf turns them into a Pass,
 * and the tests call its steps and read tags from verdict() and lanes from result(). The steps
 * share state in the Pass: chooseKeepers fills keepers, collectStrays uses them to fill strays,
 * and placeStrays moves those onto created lanes, so the three run in that order. The naming steps
 * depend on which lanes were created and which names are already held.
 */
#include "KadroApp/Reorganisation/SubcategoryNormalizer.h"

#include "KadroApp/tests/ReorganisationFixtures.h"
#include "KadroShared/Testing/LogCapture.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using namespace testing;
using Pass = SubcategoryNormalizer::Pass;
using Tag = std::optional<std::string>;

// Ambience ranks before hard effects and hard effects before foley. Many expectations below rest
// on that order, such as ambience winning over foley between twins.
constexpr auto kAmbience = "fx-ambience", kHard = "fx-hard-effects", kFoley = "fx-foley";

ClipVerdict tagged(ClipCategory c, Tag tag, bool pinned = false) {
    return verdict(c, 1.0, pinned, std::move(tag));
}

Pass passOf(const Fixture& f, const VerdictMap& verdicts, const CategorySettings& settings = {}) {
    return Pass(f.tracks, f.clips, verdicts, settings, kRate);
}

Tag tagOf(const Pass& p, const EntityID<Clip>& id) {
    return p.verdict(id).subcategoryID;
}

TEST(SubcategoryNormalizer, RanksBucketsAndNames) {
    CategorySettings settings;
    // Adds a bucket to the effects category and makes it the home of the whoosh tag, so here a tag
    // and its bucket have different names.
    settings.customBuckets["my-moves"] = sfx;
    settings.tagHome["fx-whooshes"] = "my-moves";
    Fixture f;
    auto whoosh = f.clip("w"), blank = f.clip("b");
    Pass p = passOf(f, {{whoosh, tagged(sfx, "fx-whooshes")}, {blank, tagged(sfx, "")}}, settings);
    struct Case {
        std::string bucket;
        ClipCategory in;
        std::int64_t rank;
    };
    // A smaller rank wins. A bucket not listed for the category gets 536870912 and an empty one
    // 1073741824, so untagged clips come after even unknown buckets. The same foley bucket is 2 in
    // effects but unlisted in music. The custom bucket ranks 9, behind foley.
    for (const auto& [bucket, in, rank] :
         {Case{"", speech, 1073741824}, Case{"", video, 1073741824}, Case{kFoley, sfx, 2},
          Case{kFoley, music, 536870912}, Case{"zz-unknown", sfx, 536870912}, Case{"my-moves", sfx, 9},
          Case{kAmbience, unknown, 536870912}})
        EXPECT_EQ(p.rank(bucket, in), rank) << bucket;
    EXPECT_EQ(p.bucket(whoosh), "my-moves");
    EXPECT_EQ(p.bucket(blank), "");
    EXPECT_EQ(p.bucket(f.clip("no verdict")), "");

    // Each call hands out a name and counts it, so the results depend on the order of the calls.
    // The first name is bare and the next is numbered 2. The custom bucket has its own count and
    // is named after the tag it houses.
    EXPECT_EQ(p.nextName(kFoley), "Foley-type sounds");
    EXPECT_EQ(p.nextName(kFoley), "Foley-type sounds 2");
    EXPECT_EQ(p.nextName(kFoley), "Foley-type sounds 3");
    EXPECT_EQ(p.nextName("my-moves"), "Whooshes / sweeps");
}

TEST(SubcategoryNormalizer, LanesKeepVideoOrderAndSortAudio) {
    Fixture f;
    auto a = f.clip("a"), b = f.clip("b"), c = f.clip("c");
    auto v = categoryTrack(f, "Picture", video, {at(a, 50), at(b, 0)});
    f.tracks[v].mediaType = MediaType::video;
    // Clips b and c start at the same sample and must keep their order when the lane is sorted,
    // while a moves to the front.
    categoryTrack(f, "SFX", sfx, {at(b, 50), at(a, 0), at(c, 50)});
    const VerdictMap verdicts{{a, tagged(sfx, kFoley)}};
    Pass p = passOf(f, verdicts);
    p.run(true);
    auto tracks = p.result();
    EXPECT_EQ(tracks[0], f.tracks[0]);
    EXPECT_EQ(tracks[1].clips, (std::vector<PlacedClip>{at(a, 0), at(b, 50), at(c, 50)}));

    // With no audio lane, run() must change nothing: neither the unsorted clips nor the foley tag
    // of a clip that lies on a video track.
    Fixture pictureOnly;
    auto only = categoryTrack(pictureOnly, "Picture", video, {at(a, 50), at(b, 0)});
    pictureOnly.tracks[only].mediaType = MediaType::video;
    Pass untouched = passOf(pictureOnly, verdicts);
    untouched.run(true);
    EXPECT_EQ(untouched.result(), pictureOnly.tracks);
    EXPECT_EQ(untouched.verdicts, verdicts);
}

TEST(SubcategoryNormalizer, DropsForeignTags) {
    LogCapture log;
    Fixture f;
    auto foley = f.clip("f"), dialogue = f.clip("d"), pinned = f.clip("p"), custom = f.clip("c"),
         stem = f.clip("s");
    categoryTrack(f, "DX", speech,
                  {at(foley, 0), at(dialogue, sec(10)), at(pinned, sec(20)), at(custom, sec(30))});
    categoryTrack(f, "Misc", others, {at(stem, 0)});
    // Foley is an effects tag and contradicts a speech track, so it is dropped. "my-custom" is not
    // a known tag, contradicts nothing and stays.
    Pass p = passOf(f, {{foley, tagged(speech, kFoley)},
                        {dialogue, tagged(speech, "dx-sync-dialogue")},
                        {pinned, tagged(speech, kFoley, true)},
                        {custom, tagged(speech, "my-custom")},
                        {stem, tagged(others, "mx-stems")}});
    p.dropForeignSubcategories();
    EXPECT_EQ(tagOf(p, foley), std::nullopt);
    // A pin does not protect a foreign tag, but the pin itself survives, as checked below.
    EXPECT_EQ(tagOf(p, pinned), std::nullopt);
    EXPECT_EQ(tagOf(p, dialogue), "dx-sync-dialogue");
    EXPECT_EQ(tagOf(p, custom), "my-custom");
    EXPECT_EQ(tagOf(p, stem), std::nullopt);
    EXPECT_TRUE(p.verdict(pinned).isPinned);
    EXPECT_EQ(
        log.messages("[SubNorm] "),
        (std::vector<std::string>{
            R"([SubNorm] "DX": dropped 2 sub tag(s) contradicting the track's speech classification)",
            R"([SubNorm] "Misc": dropped 1 sub tag(s) contradicting the track's unknown classification)"}));
}

TEST(SubcategoryNormalizer, StereoTwinsAgree) {
    struct Case {
        Tag left, right;
        bool leftPinned, rightPinned;
        std::int64_t rightOffset;
        Tag leftAfter, rightAfter;
    };
    const Tag none;
    // Twins share the tag of better rank if they start at most 4 samples apart: -4 still agrees
    // and 5 does not. An untagged twin takes the other's tag. A pin on either side leaves both as
    // they are, even though the pinned one has the weaker tag here.
    for (const auto& c : {
             Case{"zz-a", "zz-b", false, false, 0, "zz-a", "zz-a"}, // both unlisted: the left wins the tie
             Case{none, kFoley, false, false, 0, kFoley, kFoley},
             Case{kFoley, kAmbience, false, false, 3, kAmbience, kAmbience},
             Case{kAmbience, kFoley, false, false, -4, kAmbience, kAmbience},
             Case{kFoley, kAmbience, false, false, 5, kFoley, kAmbience}, // too far apart
             Case{kFoley, kAmbience, true, false, 0, kFoley, kAmbience},
             Case{kAmbience, kFoley, false, true, 0, kAmbience, kFoley},
         }) {
        Fixture f;
        auto l = f.clip("l"), r = f.clip("r");
        categoryTrack(f, "FX_L", sfx, {at(l, 1000)});
        categoryTrack(f, "FX_R", sfx, {at(r, 1000 + c.rightOffset)});
        Pass p =
            passOf(f, {{l, tagged(sfx, c.left, c.leftPinned)}, {r, tagged(sfx, c.right, c.rightPinned)}});
        p.syncStereoTwins();
        EXPECT_EQ(tagOf(p, l), c.leftAfter) << c.rightOffset;
        EXPECT_EQ(tagOf(p, r), c.rightAfter) << c.rightOffset;
    }
    // The twin is the first start within 4 samples (97), not the nearest (101).
    Fixture f;
    auto l = f.clip("l"), early = f.clip("97"), late = f.clip("101");
    categoryTrack(f, "FX_L", sfx, {at(l, 100)});
    categoryTrack(f, "FX_R", sfx, {at(early, 97), at(late, 101)});
    // Ambience can only come from the clip at 97, so the result tells which of the two was taken
    // as the twin.
    Pass p =
        passOf(f, {{l, tagged(sfx, kFoley)}, {early, tagged(sfx, kAmbience)}, {late, tagged(sfx, kHard)}});
    p.syncStereoTwins();
    EXPECT_EQ(tagOf(p, l), kAmbience);
    EXPECT_EQ(tagOf(p, late), kHard);
}

TEST(SubcategoryNormalizer, RunsTakeTheirBestTag) {
    struct Case {
        std::vector<Tag> tags;
        std::optional<std::size_t> pinned;
        std::vector<Tag> after;
        std::vector<std::string> lines;
    };
    const Tag none;
    // Untagged clips join in: hard, none, ambience all become ambience, and the log counts the 2
    // clips that changed. A pinned clip keeps its tag yet still takes part in the choice, as in
    // the last case, where the pinned ambience wins over foley. A run without tags stays untagged
    // and logs nothing.
    for (const auto& [tags, pinned, after, lines] : {
             Case{{kHard, none, kAmbience},
                  std::nullopt,
                  {kAmbience, kAmbience, kAmbience},
                  {R"([SubNorm] "SFX": unified 2 clip(s) in a gap-less run to the highest-priority sub)"}},
             Case{{none, none}, std::nullopt, {none, none}, {}},
             Case{{kAmbience, kFoley, kHard}, // the pinned clip keeps its own tag
                  1,
                  {kAmbience, kFoley, kAmbience},
                  {R"([SubNorm] "SFX": unified 1 clip(s) in a gap-less run to the highest-priority sub)"}},
             Case{{kFoley, kAmbience},
                  1,
                  {kAmbience, kAmbience},
                  {R"([SubNorm] "SFX": unified 1 clip(s) in a gap-less run to the highest-priority sub)"}},
         }) {
        LogCapture log;
        Fixture f;
        VerdictMap verdicts;
        std::vector<PlacedClip> placed;
        std::vector<EntityID<Clip>> ids;
        for (std::size_t i = 0; i < tags.size(); ++i) {
            ids.push_back(f.clip("c"));
            placed.push_back(at(ids.back(), sec(static_cast<double>(i)) + 2000)); // 2000-sample gaps
            // An empty optional equals no index, so a case without a pinned position pins no clip.
            verdicts[ids.back()] = tagged(sfx, tags[i], pinned == i);
        }
        categoryTrack(f, "SFX", sfx, placed);
        Pass p = passOf(f, verdicts);
        p.unifyRuns();
        for (std::size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(tagOf(p, ids[i]), after[i]) << i;
        EXPECT_EQ(log.messages("[SubNorm] "), lines);
    }
}

TEST(SubcategoryNormalizer, Keepers) {
    Fixture f;
    auto tag = [&](Tag t) { return f.clip(t.value_or("none")); };
    VerdictMap verdicts;
    auto put = [&](std::size_t track, Tag t, double start) {
        auto id = tag(t);
        verdicts[id] = tagged(sfx, t);
        f.tracks[track].clips.push_back(at(id, sec(start)));
    };
    auto single = categoryTrack(f, "single", sfx), mixed = categoryTrack(f, "mixed", sfx);
    auto left = categoryTrack(f, "FX_L", sfx), right = categoryTrack(f, "FX_R", sfx);
    put(single, kFoley, 0);
    // An untagged clip is not a second bucket, so this lane gets no keeper.
    put(single, std::nullopt, 10);
    put(single, kFoley, 20);
    put(mixed, kFoley, 0);
    // With one clip of each bucket the count settles nothing, and hard effects win by rank.
    put(mixed, kHard, 10);
    // Each side has a single bucket, but a pair is judged as one: together they hold foley and
    // ambience, so both sides get ambience.
    put(left, kFoley, 0);
    put(right, kAmbience, 30);
    Pass p = passOf(f, verdicts);
    EXPECT_TRUE(p.chooseKeepers());
    EXPECT_EQ(p.keepers,
              (std::map<std::size_t, std::string>{{mixed, kHard}, {left, kAmbience}, {right, kAmbience}}));

    Fixture plain;
    auto c = plain.clip("c");
    categoryTrack(plain, "one", sfx, {at(c, 0)});
    EXPECT_FALSE(passOf(plain, {{c, tagged(sfx, kFoley)}}).chooseKeepers());
}

// One effects lane of clips by (tag, start, seconds, name), its keeper chosen and its strays collected.
struct LaneClip {
    Tag tag;
    double start;
    double seconds;
    std::string name = "c";
    std::int64_t nudge = 0; // samples added to the start
};

// What collectStrays decided, with the leaving clips given as positions in the input list rather
// than as clip identities.
struct Collected {
    std::vector<std::size_t> leaving;
    std::vector<Tag> tags;
};

Collected collect(const std::vector<LaneClip>& spec) {
    Fixture f;
    VerdictMap verdicts;
    std::vector<EntityID<Clip>> ids;
    std::vector<PlacedClip> placed;
    for (const auto& c : spec) {
        ids.push_back(f.clip(c.name, c.seconds));
        placed.push_back(at(ids.back(), sec(c.start) + c.nudge));
        verdicts[ids.back()] = tagged(sfx, c.tag);
    }
    categoryTrack(f, "SFX", sfx, placed);
    Pass p = passOf(f, verdicts);
    // The keepers must be chosen first, since a stray is a clip whose bucket differs from its
    // lane's keeper.
    p.chooseKeepers();
    p.collectStrays();
    Collected out;
    for (const auto& s : p.strays)
        out.leaving.push_back(
            static_cast<std::size_t>(std::find(ids.begin(), ids.end(), s.placed.clipID) - ids.begin()));
    for (const auto& id : ids)
        out.tags.push_back(tagOf(p, id));
    return out;
}

TEST(SubcategoryNormalizer, WhichForeignClipsLeave) {
    using V = std::vector<std::size_t>;
    // Ambience is the keeper in each case, even where foley has more clips, because rank decides
    // and not count.
    struct Case {
        std::string what;
        std::vector<LaneClip> lane;
        V leaving;
    };
    // A foreign clip leaves when it lasts 5 seconds or more, or when its bucket has several clips
    // on the lane; two buckets with one short clip each stay. Touching the keeper overrides this,
    // with one sample of gap or overlap allowed. A chain passes this on forwards only: after the
    // keeper all three abutting clips stay, but before it clips 0 and 1 leave and just the last
    // one stays. A clip named "FADE IN" stays and holds the one after it, while "crossfade" has no
    // such effect.
    for (const auto& [what, lane, leaving] : {
             Case{"4.9 s alone", {{kAmbience, 0, 1}, {kFoley, 10, 4.9}}, {}},
             Case{"5.0 s alone", {{kAmbience, 0, 1}, {kFoley, 10, 5.0}}, {1}},
             Case{"two of one bucket", {{kAmbience, 0, 1}, {kFoley, 10, 1}, {kFoley, 20, 1}}, {1, 2}},
             Case{"two buckets, one each", {{kAmbience, 0, 1}, {kFoley, 10, 1}, {kHard, 20, 1}}, {}},
             Case{"touching", {{kFoley, 4, 6}, {kAmbience, 10, 1}, {kAmbience, 20, 1}}, {}},
             Case{"one sample gap", {{kFoley, 4, 6, "c", -1}, {kAmbience, 10, 1}, {kAmbience, 20, 1}}, {}},
             Case{"one sample overlap", {{kFoley, 4, 6, "c", 1}, {kAmbience, 10, 1}, {kAmbience, 20, 1}}, {}},
             Case{"two sample gap", {{kFoley, 4, 6, "c", -2}, {kAmbience, 10, 1}, {kAmbience, 20, 1}}, {0}},
             Case{"three abutting after the keeper",
                  {{kAmbience, 0, 1}, {kFoley, 1, 6}, {kFoley, 7, 6}, {kFoley, 13, 6}},
                  {}},
             Case{"three abutting before the keeper",
                  {{kFoley, 0, 6}, {kFoley, 6, 6}, {kFoley, 12, 6}, {kAmbience, 18, 1}},
                  {0, 1}},
             Case{"fade in",
                  {{kAmbience, 0, 1}, {kFoley, 10, 6, "FADE IN"}, {kFoley, 20, 6}, {kFoley, 30, 6}},
                  {3}},
             Case{"crossfade",
                  {{kAmbience, 0, 1}, {kFoley, 10, 6, "crossfade"}, {kFoley, 20, 6}, {kFoley, 30, 6}},
                  {1, 2, 3}},
         })
        EXPECT_EQ(collect(lane).leaving, leaving) << what;

    // The foreign clips that stay take the keeper's tag; untagged clips stay untagged.
    auto stays = collect({{kAmbience, 0, 1}, {kFoley, 10, 4.9}, {std::nullopt, 20, 1}, {kHard, 30, 6}});
    EXPECT_EQ(stays.leaving, (std::vector<std::size_t>{3}));
    EXPECT_EQ(stays.tags, (std::vector<Tag>{kAmbience, kAmbience, std::nullopt, kHard}));
}

TEST(SubcategoryNormalizer, TakesLeaveWholeAndLanesWithoutKeeperClipsLoseTags) {
    LogCapture log;
    Fixture f;
    auto keeper = f.clip("k"), leftFoley = f.clip("lf"), rightFoley = f.clip("rf");
    // These are two channels of one take. The first is foley and 6 seconds long, so it would leave
    // on its own. The second carries ambience and has no reason to leave, so the take stays
    // together and the first adopts the keeper's tag.
    auto member1 = f.channelClip("mob", 1, sec(6)), member2 = f.channelClip("mob", 2, sec(6));
    categoryTrack(f, "SFX 1", sfx, {at(keeper, 0), at(member1, sec(50))});
    categoryTrack(f, "SFX 2", sfx, {at(member2, sec(50))});
    categoryTrack(f, "FX_L", sfx, {at(f.clip("amb"), 0)});
    categoryTrack(f, "FX_R", sfx, {at(rightFoley, sec(20))});
    // Appended after "amb" so that clips[0], read for the verdicts below, is still that clip.
    f.tracks[2].clips.push_back(at(leftFoley, sec(40)));
    VerdictMap verdicts{
        {keeper, tagged(sfx, kAmbience)},  {member1, tagged(sfx, kFoley)},
        {member2, tagged(sfx, kAmbience)}, {f.tracks[2].clips[0].clipID, tagged(sfx, kAmbience)},
        {rightFoley, tagged(sfx, kFoley)}, {leftFoley, tagged(sfx, kHard)}};
    Pass p = passOf(f, verdicts);
    p.chooseKeepers();
    p.collectStrays();
    EXPECT_TRUE(p.strays.empty()); // the take's other channel is no stray
    EXPECT_EQ(tagOf(p, member1), kAmbience);
    EXPECT_EQ(tagOf(p, rightFoley), std::nullopt); // no clip of the keeper's bucket on its side
    EXPECT_EQ(tagOf(p, leftFoley), kAmbience);
    EXPECT_EQ(p.takeMembers, (std::vector<std::vector<EntityID<Clip>>>{{member1, member2}}));
    EXPECT_TRUE(log.messages("[SubNorm] ").empty());
}

TEST(SubcategoryNormalizer, StraysMoveForwardThroughCreatedLanes) {
    LogCapture log;
    Fixture f;
    VerdictMap verdicts;
    auto put = [&](std::size_t track, EntityID<Clip> id, Tag t, double start) {
        verdicts[id] = tagged(sfx, t);
        f.tracks[track].clips.push_back(at(id, sec(start)));
        return id;
    };
    auto a = categoryTrack(f, "A", sfx), b = categoryTrack(f, "B", sfx), c = categoryTrack(f, "C", sfx);
    // Gives all three lanes an ambience clip as keeper, so the 6-second clips of other buckets
    // have to leave.
    for (auto lane : {a, b, c})
        put(lane, f.clip("k"), kAmbience, 0);
    auto hard = put(a, f.clip("y", 6), kHard, 10), foley = put(a, f.clip("x", 6), kFoley, 30);
    auto first = put(b, f.channelClip("mob", 1, sec(6)), kFoley, 50);
    auto second = put(c, f.channelClip("mob", 2, sec(6)), kHard, 50);
    Pass p = passOf(f, verdicts);
    ASSERT_TRUE(p.chooseKeepers());
    p.collectStrays();
    p.placeStrays();
    auto tracks = p.result();
    EXPECT_EQ(namesOf(tracks), (std::vector<std::string>{"A", "B", "C", "Hard effects", "Foley-type sounds",
                                                         "Hard effects 2"}));
    EXPECT_EQ(idsOn(tracks[3]), (std::vector<EntityID<Clip>>{hard}));
    EXPECT_EQ(idsOn(tracks[4]), (std::vector<EntityID<Clip>>{foley, first}));
    // Lane 3 is free at 50 seconds, but the take's first channel already went to lane 4. The
    // second channel has to land further down, so a new hard effects lane is created and the
    // channels keep their order.
    EXPECT_EQ(idsOn(tracks[5]), (std::vector<EntityID<Clip>>{second}));
    EXPECT_EQ(p.lanes[3].bucket, kHard);
    EXPECT_TRUE(tracks[3].isAutoCreated);
    EXPECT_EQ(tracks[3].proToolsName, "Hard effects");
    EXPECT_EQ(tracks[3].category, sfx);
    EXPECT_EQ(
        log.messages("[SubNorm] \"A\""),
        (std::vector<std::string>{
            R"([SubNorm] "A": moving 2 clip(s) of other sub(s) to per-subcategory track(s) (keeper: fx-ambience))"}));
}

TEST(SubcategoryNormalizer, StereoStraysAndTheCollidingTwin) {
    Fixture f;
    VerdictMap verdicts;
    auto left = categoryTrack(f, "FX_L", sfx), right = categoryTrack(f, "FX_R", sfx);
    auto put = [&](std::size_t track, Tag t, double start, double seconds) {
        auto id = f.clip("c", seconds);
        verdicts[id] = tagged(sfx, t);
        f.tracks[track].clips.push_back(at(id, sec(start)));
        return id;
    };
    put(left, kAmbience, 200, 1);
    auto l1 = put(left, kFoley, 0, 6), l2 = put(left, kFoley, 10, 6);
    // r1 runs from 0 to 12 seconds and r2 starts at 10, so they cannot share a lane, while l1 and
    // l2 on the left do not collide.
    auto r1 = put(right, kFoley, 0, 12), r2 = put(right, kFoley, 10, 6);
    Pass p = passOf(f, verdicts);
    ASSERT_TRUE(p.chooseKeepers());
    p.collectStrays();
    p.placeStrays();
    auto tracks = p.result();
    EXPECT_EQ(namesOf(tracks),
              (std::vector<std::string>{"FX_L", "FX_R", "Foley-type sounds_L", "Foley-type sounds_R",
                                        "Foley-type sounds 2_L", "Foley-type sounds 2_R"}));
    EXPECT_EQ(idsOn(tracks[2]), (std::vector<EntityID<Clip>>{l1, l2}));
    EXPECT_EQ(idsOn(tracks[3]), (std::vector<EntityID<Clip>>{r1}));
    // Lanes for a stereo pair are created two at a time. Making room for r2 therefore adds an
    // empty left lane as well, while its twin l2 stays with l1 on the first pair.
    EXPECT_TRUE(tracks[4].clips.empty());
    EXPECT_EQ(idsOn(tracks[5]), (std::vector<EntityID<Clip>>{r2}));
    EXPECT_EQ(tracks[2].stereoPairID, "sp-2-3");
    EXPECT_EQ(tracks[5].stereoPairID, "sp-4-5");
    EXPECT_EQ(tracks[3].channel, Track::Channel::right);
    // Unlike the created mono lane in the test above, a lane of a created pair has no bucket set.
    EXPECT_FALSE(p.lanes[2].bucket);
}

// Lanes for the naming steps: a name, whether the pass created it, and its clips' tags.
struct NamedLane {
    std::string name;
    bool created;
    std::vector<Tag> tags;
    std::optional<std::size_t> pinned = std::nullopt; // a clip of `tags` that is pinned
};

// Every clip and lane is classed as effects whatever the lane is called, so "MUSIC 2" or "SPEECH
// 1" is only a name here.
Pass namingPass(Fixture& f, const std::vector<NamedLane>& lanes, const CategorySettings& settings = {}) {
    VerdictMap verdicts;
    for (const auto& lane : lanes) {
        std::vector<PlacedClip> placed;
        for (std::size_t i = 0; i < lane.tags.size(); ++i) {
            auto id = f.clip("c");
            placed.push_back(at(id, sec(10.0 * i)));
            verdicts[id] = tagged(sfx, lane.tags[i], lane.pinned == i);
        }
        auto t = categoryTrack(f, lane.name, sfx, placed);
        f.tracks[t].isAutoCreated = lane.created;
    }
    return passOf(f, verdicts, settings);
}

TEST(SubcategoryNormalizer, HarmonizesAndRenames) {
    const Tag none;
    struct Case {
        std::vector<NamedLane> lanes;
        bool renameAll;
        std::vector<std::string> names;
    };
    // A lane with a name like "SFX 2" is renamed after its only bucket, while "Sfx 2" is left
    // alone. Untagged and pinned clips do not count as a second bucket, so foley beside a pinned
    // hard effect still renames. With renameAll false only created lanes change. If another track
    // holds the bare name, numbering starts at 1; otherwise the first lane is bare and the second
    // gets 2. The sides of a pair are named together.
    for (const auto& [lanes, renameAll, names] : {
             Case{{{"SFX 2", true, {kFoley, none, kFoley}}}, true, {"Foley-type sounds"}},
             // Another track holds the name: numbered from 1 (a template's empty track on an organise).
             Case{{{"Foley-type sounds_L", false, {}}, {"SFX 2", true, {kFoley}}},
                  true,
                  {"Foley-type sounds_L", "Foley-type sounds 1"}},
             Case{{{"Foley-type sounds", false, {}}, {"SPEECH 1", false, {kFoley}}, {"SPEECH 2", false, {kFoley}}},
                  true,
                  {"Foley-type sounds", "Foley-type sounds 1", "Foley-type sounds 2"}},
             Case{{{"SFX 2_L", true, {kFoley}}, {"SFX 2_R", true, {kFoley}}},
                  true,
                  {"Foley-type sounds_L", "Foley-type sounds_R"}},
             Case{{{"SFX", true, {kFoley}}, {"SFX 2", true, {kFoley}}},
                  true,
                  {"Foley-type sounds", "Foley-type sounds 2"}},
             Case{{{"SFX 3", true, {kFoley, kHard, none}}}, true, {"SFX 3"}},
             Case{{{"SFX 3", true, {kFoley, kHard, none}, 1}}, true, {"Foley-type sounds"}},
             Case{{{"MUSIC 2", false, {kFoley}}, {"MUSIC 2", true, {kFoley}}},
                  false,
                  {"MUSIC 2", "Foley-type sounds"}},
             Case{{{"MUSIC 2", false, {kFoley}}}, true, {"Foley-type sounds"}},
             Case{{{"Dialogue", true, {none, none}}, {"Sfx 2", true, {kFoley}}}, true, {"Dialogue", "Sfx 2"}},
         }) {
        Fixture f;
        Pass p = namingPass(f, lanes);
        p.harmonizeAndRename(renameAll);
        auto tracks = p.result();
        EXPECT_EQ(namesOf(tracks), names) << lanes.front().name;
        // The proToolsName follows the new name only on created lanes; a lane the pass did not
        // create keeps its old one even after a rename.
        for (std::size_t i = 0; i < tracks.size(); ++i)
            EXPECT_EQ(tracks[i].proToolsName, lanes[i].created ? names[i] : lanes[i].name);
    }
    // Untagged clips adopt the only bucket; with two buckets they stay untagged.
    LogCapture log;
    Fixture f;
    Pass p = namingPass(f, {{"SFX 2", true, {kFoley, none, kFoley}}, {"SFX 3", true, {kFoley, kHard, none}}});
    p.harmonizeAndRename(true);
    EXPECT_EQ(tagOf(p, f.tracks[0].clips[1].clipID), kFoley);
    EXPECT_EQ(tagOf(p, f.tracks[1].clips[2].clipID), std::nullopt);
    // Adoption comes before the rename, and "SFX 3" with its two buckets logs nothing.
    EXPECT_EQ(log.messages("[SubNorm] "),
              (std::vector<std::string>{
                  R"([SubNorm] "SFX 2": 1 untagged clip(s) adopted the track's bucket (fx-foley))",
                  R"([SubNorm] renamed "SFX 2" → "Foley-type sounds" (uniform fx-foley))"}));
}

TEST(SubcategoryNormalizer, NumbersTheFirstOfEachRun) {
    const std::string fts = "Foley-type sounds";
    struct Case {
        std::vector<NamedLane> lanes;
        std::optional<std::string> templateName;
        std::vector<std::string> names;
    };
    // The bare name becomes number 1 when a lane numbered 2 exists or when the template holds the
    // name, compared without regard to case. It stays bare when it is alone, when number 1 is
    // already taken, or when the lane was not created by the job. Both sides of a pair get the
    // same number, placed before "_L" and "_R".
    for (const auto& [lanes, templateName, names] : {
             Case{{{fts, true, {}}, {fts + " 2", true, {}}}, std::nullopt, {fts + " 1", fts + " 2"}},
             Case{{{fts, true, {}}}, std::nullopt, {fts}},
             Case{{{fts, true, {}}}, "FOLEY-type sounds", {fts + " 1"}},
             Case{{{fts + " 2", true, {}}}, fts + " 2", {fts + " 2"}},
             Case{{{fts, true, {}}, {fts + " 2", true, {}}, {"foley-type sounds 1", false, {}}},
                  std::nullopt,
                  {fts, fts + " 2", "foley-type sounds 1"}},
             Case{{{fts + "_L", true, {}}, {fts + "_R", true, {}}, {fts + " 2", true, {}}},
                  std::nullopt,
                  {fts + " 1_L", fts + " 1_R", fts + " 2"}},
             Case{{{fts, false, {}}, {fts + " 2", true, {}}}, std::nullopt, {fts, fts + " 2"}},
         }) {
        CategorySettings settings;
        if (templateName) settings.bucketRows[kFoley].templateTrack = *templateName;
        Fixture f;
        Pass p = namingPass(f, lanes, settings);
        p.numberTheFirstOfEachRun();
        EXPECT_EQ(namesOf(p.result()), names) << lanes.size();
    }
}

// The category lanes the job named count from 1 in lane order past other tracks' names; a pair's sides
// share one number; a lane the job did not name keeps its name and holds it.
TEST(SubcategoryNormalizer, NumbersTheJobsCategoryLanesFromOne) {
    struct Case {
        std::vector<NamedLane> lanes;
        std::vector<std::string> names;
    };
    // Each category word has its own count, so "UNKNOWN 2" and "SFX 2" both become number 1.
    // Numbers close up: 2 and 3 turn into 1 and 2. A lane without a number, such as "SFX", is not
    // touched.
    for (const auto& [lanes, names] : {
             Case{{{"SFX 2", true, {}}, {"SFX 3", true, {}}}, {"SFX 1", "SFX 2"}},
             Case{{{"SFX 1", false, {}}, {"SFX 3", true, {}}}, {"SFX 1", "SFX 2"}},
             Case{{{"SFX 3_L", true, {}}, {"SFX 3_R", true, {}}, {"SFX 4", true, {}}},
                  {"SFX 1_L", "SFX 1_R", "SFX 2"}},
             Case{{{"UNKNOWN 2", true, {}}, {"SFX 2", true, {}}}, {"UNKNOWN 1", "SFX 1"}},
             Case{{{"SFX", true, {}}, {"Hard Effects", true, {}}}, {"SFX", "Hard Effects"}},
         }) {
        Fixture f;
        Pass p = namingPass(f, lanes);
        p.numberCategoryLanesFromOne();
        EXPECT_EQ(namesOf(p.result()), names) << lanes.front().name;
    }
}

// One plan of unique names: a repeated name the job made takes the next free number of its family in
// lane order, a pair's sides together; a name another track holds counts from 1.
TEST(SubcategoryNormalizer, NumbersRepeatedNamesInTheirFamily) {
    const std::string he = "Hard Effects";
    struct Case {
        std::vector<NamedLane> lanes;
        std::vector<std::string> names;
    };
    // A bare name the job made counts as number 1, so a second bare lane gets 2 directly. The side
    // suffix is left out of the comparison: "Hard Effects 1_L" clashes with "Hard Effects 1", and
    // the pair becomes 2_L and 2_R. Names that do not repeat are kept.
    for (const auto& [lanes, names] : {
             Case{{{he + " 1", true, {}}, {he + " 1", true, {}}}, {he + " 1", he + " 2"}},
             Case{{{he, true, {}}, {he, true, {}}}, {he, he + " 2"}},
             Case{{{he + "_L", true, {}}, {he + "_R", true, {}}, {he, true, {}}}, {he + "_L", he + "_R", he + " 2"}},
             Case{{{he + " 1", true, {}}, {he + " 1_L", true, {}}, {he + " 1_R", true, {}}},
                  {he + " 1", he + " 2_L", he + " 2_R"}},
             Case{{{he, false, {}}, {he, true, {}}}, {he, he + " 1"}},
             Case{{{he + " 1", true, {}}, {he + " 2", true, {}}}, {he + " 1", he + " 2"}},
         }) {
        Fixture f;
        Pass p = namingPass(f, lanes);
        p.numberRepeatedNames();
        EXPECT_EQ(namesOf(p.result()), names) << lanes.size() << " " << lanes.back().name;
    }
}

} // namespace
} // namespace kadro
