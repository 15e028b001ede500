/*
 * Each test builds tracks and clips in a fixture, pairs them with verdicts, and checks which clips
 * a planner takes off tracks of another category and which lanes it puts them on. Strays are
 * collected first, then placed, and result() gives the tracks with the created lanes after the
 * fixture's own. Tests therefore find new lanes by name or by position past the source tracks. The
 * verdicts are checked as well, since a clip that is held back may take on its track's category.
 * The later tests call static functions that need no planner: reading scene names, title casing,
 * naming tracks after scenes and renaming original tracks.
 */
#include "KadroApp/Reorganisation/TimelineReorganizer.h"

#include "KadroApp/tests/ReorganisationFixtures.h"
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/LogCapture.h"
#include "Morvane/Session/WAVMetadataReader.h"

#include "KadroApp/Reorganisation/SubcategoryNormalizer.h"

#include <gtest/gtest.h>

#include <limits>

namespace kadro {
namespace {

using namespace testing;
using Planner = TimelineReorganizer::Planner;

// Runs both phases in the order they need but leaves result() to the caller, so a test can also
// look at the planner's strays and verdicts. The stray list must still be filled after placing,
// because tests count it then.
Planner planned(const Fixture& f, const VerdictMap& verdicts, std::int64_t rate = kRate) {
    Planner p(f.tracks, f.clips, verdicts, rate);
    p.collectStrays();
    p.placeStrays();
    return p;
}

// A single short stray is not worth a new lane: at 3 s it stays, at 5 s it leaves. Two strays of
// one category leave together even at 1 s each. With a rate of 0 no length can be worked out, so
// the 5 s clip counts as 0.0 s and stays.
TEST(TimelineReorganizer, SprawlGuard) {
    struct Case {
        std::vector<double> fxSeconds;
        std::int64_t rate;
        // Expected number of strays. Zero also selects the branch below that checks the verdict of
        // the kept clip.
        std::size_t moved;
        std::vector<std::string> guardLines;
    };
    for (const auto& [fxSeconds, rate, moved, guardLines] : {
             Case{{3.0},
                  kRate,
                  0,
                  {R"([Classify] sprawl guard: "fx 0" stays on "DX" (lone sfx stray, 3.0s))"}},
             Case{{5.0}, kRate, 1, {}},
             Case{{1.0, 1.0}, kRate, 2, {}},
             Case{{5.0}, 0, 0, {R"([Classify] sprawl guard: "fx 0" stays on "DX" (lone sfx stray, 0.0s))"}},
         }) {
        // Packs the case into one number for failure output: two effects clips that both move
        // print 22.
        SCOPED_TRACE(fxSeconds.size() * 10 + moved);
        // Must exist before the planner runs, or the guard's messages are not captured.
        LogCapture log;
        Fixture f;
        auto dx = f.clip("dx");
        std::vector<PlacedClip> placed{at(dx, 0)};
        VerdictMap verdicts{{dx, verdict(speech)}};
        std::vector<EntityID<Clip>> fx;
        for (std::size_t i = 0; i < fxSeconds.size(); ++i) {
            fx.push_back(f.clip("fx " + std::to_string(i), fxSeconds[i]));
            // Starts at 10 s, 20 s and so on keep the clips clear of "dx" and of each other. A
            // touching clip would be held by the butt-join rule instead, and an overlap would need
            // a second lane.
            placed.push_back(at(fx.back(), sec(10.0 * (i + 1))));
            // The subcategory is set so that a kept clip has something to lose when it adopts the
            // track's category.
            verdicts[fx.back()] = verdict(sfx, 1.0, false, "fx-foley");
        }
        categoryTrack(f, "DX", speech, placed);
        auto p = planned(f, verdicts, rate);
        EXPECT_EQ(p.strays.size(), moved);
        EXPECT_EQ(log.messages("[Classify] sprawl guard"), guardLines);
        auto tracks = p.result();
        if (moved == 0) {
            // Starts from the original verdict and changes just three fields, so the comparison
            // also proves that nothing else in the verdict was touched.
            ClipVerdict kept = verdicts.at(fx[0]);
            kept.category = speech;
            kept.subcategoryID.reset();
            kept.decidedBy = "kept:track-context";
            EXPECT_EQ(p.verdicts.at(fx[0]), kept);
            EXPECT_EQ(log.messages("[Classify] \"DX\""),
                      (std::vector<std::string>{
                          R"([Classify] "DX": 1 kept stray(s) adopted the track's speech classification)"}));
            EXPECT_EQ(tracks.size(), 1u);
        } else {
            EXPECT_EQ(idsOn(tracks[0]), (std::vector<EntityID<Clip>>{dx}));
            EXPECT_EQ(idsOn(named(tracks, "SFX 1")), fx); // apart, so one lane
            // A clip that moves keeps its verdict, subcategory included. Only kept clips are
            // rewritten.
            EXPECT_EQ(p.verdicts.at(fx[0]), verdicts.at(fx[0]));
        }
    }
}

TEST(TimelineReorganizer, UnguardedStraysPassTheSprawlGuard) {
    // Two lone 3 s clips on a dialogue track, an effect and a music sting; only the unguarded one leaves.
    Fixture f;
    const auto dx = f.clip("dx", 3.0), fx = f.clip("fx", 3.0), sting = f.clip("sting", 3.0);
    categoryTrack(f, "DX", speech, {at(dx, 0), at(fx, sec(10)), at(sting, sec(20))});
    // Built by hand because the unguarded set has to be filled before collectStrays(), which is
    // where the guard decides and logs.
    Planner p(f.tracks, f.clips, {{dx, verdict(speech)}, {fx, verdict(sfx)}, {sting, verdict(music)}}, kRate);
    p.unguarded = {fx};
    LogCapture log;
    p.collectStrays();
    // Stops the test here on a mismatch, since the next check indexes the first stray.
    ASSERT_EQ(p.strays.size(), 1u);
    EXPECT_EQ(p.strays[0].placed.clipID, fx);
    EXPECT_EQ(log.messages("[Classify] sprawl guard"),
              (std::vector<std::string>{
                  R"([Classify] sprawl guard: "sting" stays on "DX" (lone music stray, 3.0s))"}));
}

// The phrase is matched in any case and inside a longer name, but its words must be separated by a
// space: "room fade out 2" protects, "crossfade" and "fade-in" do not. The middle clip has the
// track's own category, so the count concerns only the two effects clips around it.
TEST(TimelineReorganizer, FadePhrasesProtectTheirNeighbours) {
    struct Case {
        std::string middleName;
        std::size_t moved;
    };
    for (const auto& [middleName, moved] :
         {Case{"FADE IN", 0}, Case{"Cross Fade", 0}, Case{"room fade out 2", 0}, Case{"crossfade", 2},
          Case{"fade-in", 2}}) {
        Fixture f;
        auto a = f.clip("fx a", 6), middle = f.clip(middleName), b = f.clip("fx b", 6);
        // The clips lie at 0 to 6 s, from 10 s and from 20 s. With gaps between them no butt join
        // can be what holds the effects clips back.
        categoryTrack(f, "DX", speech, {at(a, 0), at(middle, sec(10)), at(b, sec(20))});
        auto p = planned(f, {{a, verdict(sfx)}, {middle, verdict(speech)}, {b, verdict(sfx)}});
        EXPECT_EQ(p.strays.size(), moved) << middleName;
    }
    // A fade clip of another category stays too.
    Fixture f;
    // Nine seconds is beyond the length at which a lone stray leaves, as 5 s already does, so only
    // the name can keep this clip.
    auto fade = f.clip("FX FADE OUT", 9);
    categoryTrack(f, "DX", speech, {at(fade, 0)});
    EXPECT_TRUE(planned(f, {{fade, verdict(sfx)}}).strays.empty());
}

// Clips count as joined when the gap or overlap is at most one sample. Two samples either way and
// the effects clip leaves, being long enough at 6 s to pass the sprawl guard.
TEST(TimelineReorganizer, ButtJoinsProtectBothClips) {
    struct Case {
        std::int64_t offset; // of the effects clip's start from the dialogue clip's end
        bool moves;
    };
    for (const auto& [offset, moves] :
         {Case{0, false}, Case{1, false}, Case{-1, false}, Case{2, true}, Case{-2, true}}) {
        Fixture f;
        auto dx = f.clip("dx"), fx = f.clip("fx", 6);
        // A clip made without a length lasts one second, so sec(1) is the end of "dx" and the
        // offset is the exact gap in samples.
        categoryTrack(f, "DX", speech, {at(dx, 0), at(fx, sec(1) + offset)});
        EXPECT_EQ(planned(f, {{dx, verdict(speech)}, {fx, verdict(sfx)}}).strays.size(), moves ? 1u : 0u)
            << offset;
    }
}

// The channels of one recording, at the same start on three tracks, are treated as a unit. In the
// first case channel 3 really is speech and belongs on its track, so the two effects channels must
// stay with it. In the second all three are strays and all leave.
TEST(TimelineReorganizer, TakeBlocksMoveWholeOrNotAtAll) {
    struct Case {
        std::vector<ClipCategory> channels;
        std::vector<std::string> created;
    };
    for (const auto& [channels, created] :
         {Case{{sfx, sfx, speech}, {}}, Case{{sfx, sfx, sfx}, {"SFX 1", "SFX 2", "SFX 3"}}}) {
        Fixture f;
        VerdictMap verdicts;
        std::vector<EntityID<Clip>> take;
        for (std::size_t i = 0; i < channels.size(); ++i) {
            // The shared "mob" is what ties the clips into a take. Channels count from 1, while
            // the loop counts from 0.
            take.push_back(f.channelClip("mob", static_cast<std::int64_t>(i + 1), sec(6)));
            verdicts[take.back()] = verdict(channels[i]);
            categoryTrack(f, "DX " + std::to_string(i + 1), speech, {at(take.back(), sec(10))});
        }
        auto p = planned(f, verdicts);
        auto tracks = p.result();
        std::vector<std::string> names = namesOf(tracks);
        // The first three names are the source tracks; whatever follows was created by the
        // planner.
        EXPECT_EQ(std::vector<std::string>(names.begin() + 3, names.end()), created);
        if (created.empty()) {
            for (auto id : take)
                EXPECT_EQ(p.verdicts.at(id).category, speech);
            EXPECT_EQ(p.verdicts.at(take[0]).decidedBy, "kept:track-context");
            // This member agreed with its track from the start, so its verdict is not rewritten as
            // "kept".
            EXPECT_EQ(p.verdicts.at(take[2]), verdicts.at(take[2]));
        } else {
            for (std::size_t i = 0; i < 3; ++i) {     // channel order onto distinct lanes
                EXPECT_TRUE(tracks[i].clips.empty()); // emptied source tracks stay
                EXPECT_EQ(idsOn(tracks[3 + i]), (std::vector<EntityID<Clip>>{take[i]}));
            }
        }
    }
}

TEST(TimelineReorganizer, PinnedVideoAndUnresolvedTracks) {
    Fixture f;
    auto pinned = f.clip("slate", 9), late = f.clip("v2"), early = f.clip("v1");
    auto moving = f.clip("fx", 6), other = f.clip("other", 6), lone = f.clip("lone");
    // The third argument of the verdict pins this clip. At 9 s and with an effects verdict on a
    // dialogue track it would otherwise leave.
    categoryTrack(f, "DX", speech, {at(pinned, 0)});
    auto v = categoryTrack(f, "Picture", video, {at(late, sec(50)), at(early, 0)});
    f.tracks[v].mediaType = MediaType::video;
    // The track has no category of its own to compare with. The speech clip still moves out, while
    // the "others" clip and the short music clip stay and have nothing to adopt.
    categoryTrack(f, "Mixed", unknown, {at(moving, 0), at(other, sec(10)), at(lone, sec(20))});
    categoryTrack(f, "Empty", sfx);
    const VerdictMap verdicts{{pinned, verdict(sfx, 1.0, true)}, {late, verdict(sfx)},
                              {early, verdict(music)},           {moving, verdict(speech)},
                              {other, verdict(others)},          {lone, verdict(music)}};
    auto p = planned(f, verdicts);
    auto tracks = p.result();
    EXPECT_EQ(namesOf(tracks), (std::vector<std::string>{"DX", "Picture", "Mixed", "Empty", "SPEECH 1"}));
    EXPECT_EQ(tracks[0].clips, f.tracks[0].clips);
    EXPECT_EQ(tracks[1], f.tracks[1]); // video as it came, unsorted
    EXPECT_EQ(idsOn(tracks[2]), (std::vector<EntityID<Clip>>{other, lone}));
    EXPECT_TRUE(tracks[3].clips.empty());
    EXPECT_EQ(p.verdicts, verdicts); // pinned, video and unresolved-track clips keep their verdicts

    EXPECT_TRUE(planned(Fixture{}, {}).result().empty());
}

// The clips cover 0 to 6, 1 to 7, 20 to 26 and 6 to 12 s. The second overlaps the first and opens
// SFX 2; the last starts exactly where the first ends, which is no overlap, so it shares SFX 1.
// The clip at 20 s fits either lane and takes the lower number.
TEST(TimelineReorganizer, EffectsLanesAreNumberedAndReused) {
    Fixture f;
    auto a = f.clip("a", 6), b = f.clip("b", 6), c = f.clip("c", 6), touching = f.clip("d", 6);
    categoryTrack(f, "DX 1", speech, {at(a, 0)});
    categoryTrack(f, "DX 2", speech, {at(b, sec(1))});
    categoryTrack(f, "DX 3", speech, {at(c, sec(20))});
    categoryTrack(f, "DX 4", speech, {at(touching, sec(6))});
    auto p = planned(f, {{a, verdict(sfx)}, {b, verdict(sfx)}, {c, verdict(sfx)}, {touching, verdict(sfx)}});
    auto tracks = p.result();
    // The order is by start time, not by source track: the clip from "DX 4" comes before the one
    // from "DX 3".
    EXPECT_EQ(idsOn(named(tracks, "SFX 1")), (std::vector<EntityID<Clip>>{a, touching, c}));
    EXPECT_EQ(idsOn(named(tracks, "SFX 2")), (std::vector<EntityID<Clip>>{b}));
    const Track& lane = named(tracks, "SFX 1");
    EXPECT_TRUE(lane.isAutoCreated);
    EXPECT_EQ(lane.proToolsName, "SFX 1");
    EXPECT_EQ(lane.category, sfx);
    EXPECT_EQ(lane.channelCount, 1);
    // The strays came from plain mono tracks, so the lane has no side and no partner, and as a new
    // track it has no source index.
    EXPECT_FALSE(lane.channel || lane.stereoPairID || lane.sourceTrackIndex);
}

// The lone clip comes from the first track but starts at 100 s. The take at 0 claims SPEECH 1 to
// 3, one lane per channel because all three overlap, and the lone clip then reuses SPEECH 1 rather
// than opening a fourth lane.
TEST(TimelineReorganizer, TakeOfDialogueStraysTakesSuccessiveLanes) {
    Fixture f;
    auto earlier = f.clip("earlier", 6);
    categoryTrack(f, "FX 0", sfx, {at(earlier, sec(100))});
    VerdictMap verdicts{{earlier, verdict(speech)}};
    std::vector<EntityID<Clip>> take;
    for (std::int64_t ch = 1; ch <= 3; ++ch) {
        take.push_back(f.channelClip("mob", ch, sec(6)));
        verdicts[take.back()] = verdict(speech);
        categoryTrack(f, "FX " + std::to_string(ch), sfx, {at(take.back(), 0)});
    }
    auto tracks = planned(f, verdicts).result();
    EXPECT_EQ(idsOn(named(tracks, "SPEECH 1")), (std::vector<EntityID<Clip>>{take[0], earlier}));
    EXPECT_EQ(idsOn(named(tracks, "SPEECH 2")), (std::vector<EntityID<Clip>>{take[1]}));
    EXPECT_EQ(idsOn(named(tracks, "SPEECH 3")), (std::vector<EntityID<Clip>>{take[2]}));
}

// Nine dialogue tracks, a stereo pair and an effects track: twelve audio lanes before the first pair.
struct StereoFixture {
    Fixture f;
    VerdictMap verdicts;
    // Positions in f.tracks, set to 9, 10 and 11 by the constructor. The first created lane
    // therefore lands at 12, which the expected pair IDs rely on.
    std::size_t left = 0, right = 0, fx = 0;

    StereoFixture() {
        for (int i = 1; i <= 9; ++i)
            categoryTrack(f, "DX " + std::to_string(i), speech);
        left = categoryTrack(f, "Score_L", sfx);
        right = categoryTrack(f, "Score_R", sfx);
        fx = categoryTrack(f, "FX", sfx);
    }
    // The start is in samples but the length in seconds. The default category differs from the
    // effects tracks, so each clip put there without one is a stray.
    EntityID<Clip> put(std::size_t track, std::int64_t start, double seconds, ClipCategory category = music) {
        auto id = f.clip("m", seconds);
        f.tracks[track].clips.push_back(at(id, start));
        verdicts[id] = verdict(category);
        return id;
    }
};

// The start plus the length of "a" is far above the 64-bit maximum, and so is the distance from
// the end of "dx" to the start of "a". A sum that wrapped round to a negative end would hide the
// overlap and put both effects clips on one lane.
TEST(TimelineReorganizer, EndsSaturateAtTheLimits) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max(),
                   min = std::numeric_limits<std::int64_t>::min();
    Fixture f;
    auto dx = f.clipOfSamples("dx", 10), a = f.clipOfSamples("a", max), b = f.clipOfSamples("b", max);
    auto c = f.clipOfSamples("c", max);
    categoryTrack(f, "DX", speech, {at(dx, min), at(a, max - 100), at(b, max - 50)});
    categoryTrack(f, "FX", sfx, {at(c, min + 10)});
    const VerdictMap verdicts{{dx, verdict(speech)},
                              {a, verdict(sfx, 1.0, false, "fx-foley")},
                              {b, verdict(sfx, 1.0, false, "fx-ambience")},
                              {c, verdict(sfx, 1.0, false, "fx-foley")}};
    auto p = planned(f, verdicts);
    auto tracks = p.result();
    // a runs to the last sample, so b overlaps it.
    EXPECT_EQ(idsOn(named(tracks, "SFX 1")), (std::vector<EntityID<Clip>>{a}));
    EXPECT_EQ(idsOn(named(tracks, "SFX 2")), (std::vector<EntityID<Clip>>{b}));

    // The planner's tracks and verdicts are fed to the next stage, which has to cope with the same
    // extreme positions.
    SubcategoryNormalizer::Pass pass(tracks, f.clips, p.verdicts, {}, kRate);
    pass.run(true);
    std::size_t placed = 0;
    for (const auto& t : pass.result())
        placed += t.clips.size();
    // All four clips put in must come out again, wherever they ended up.
    EXPECT_EQ(placed, 4u);
}

TEST(TimelineReorganizer, StereoStraysGoOntoCreatedPairs) {
    StereoFixture s;
    // The first left and the right clip share start and length and go onto one pair. The second
    // left clip runs from 3 to 9 s, overlaps the first and needs a second pair, whose right side
    // stays empty.
    auto m1 = s.put(s.left, 0, 6), m2 = s.put(s.left, sec(3), 6), r1 = s.put(s.right, 0, 6);
    auto mono = s.put(s.fx, sec(100), 6);
    auto tracks = planned(s.f, s.verdicts).result();
    // Skips the fixture's twelve tracks, leaving only the created ones.
    std::vector<std::string> created(tracks.size() - 12);
    std::transform(tracks.begin() + 12, tracks.end(), created.begin(), [](const Track& t) { return t.name; });
    EXPECT_EQ(created,
              (std::vector<std::string>{"MUSIC 1_L", "MUSIC 1_R", "MUSIC 2_L", "MUSIC 2_R", "MUSIC 3"}));
    struct Expected {
        std::string name;
        std::optional<Track::Channel> channel;
        std::optional<std::string> pairID;
        std::vector<EntityID<Clip>> clips;
    };
    // A pair ID is built from the positions of its two lanes among all tracks: 12 and 13 give
    // "sp-12-13". Mono lanes share the numbering, so after two pairs the mono clip gets MUSIC 3,
    // without a side or pair ID.
    for (const auto& e : {Expected{"MUSIC 1_L", Track::Channel::left, "sp-12-13", {m1}},
                          Expected{"MUSIC 1_R", Track::Channel::right, "sp-12-13", {r1}},
                          Expected{"MUSIC 2_L", Track::Channel::left, "sp-14-15", {m2}},
                          Expected{"MUSIC 2_R", Track::Channel::right, "sp-14-15", {}},
                          Expected{"MUSIC 3", std::nullopt, std::nullopt, {mono}}}) {
        const Track& t = named(tracks, e.name);
        EXPECT_EQ(t.channel, e.channel) << e.name;
        EXPECT_EQ(t.stereoPairID, e.pairID) << e.name;
        EXPECT_EQ(idsOn(t), e.clips) << e.name;
        EXPECT_EQ(t.proToolsName, e.name);
        EXPECT_EQ(t.category, music);
    }
}

TEST(TimelineReorganizer, CollidingTwinIsPlacedLikeAnyStray) {
    // The right clip at 0 runs past the start of the next twin, so that twin cannot follow its left
    // partner onto MUSIC 1_R.
    StereoFixture s;
    auto l1 = s.put(s.left, 0, 6), l2 = s.put(s.left, sec(10), 6);
    // The first right clip lasts until 12 s and the second starts at 10 s, so they collide for two
    // seconds, while the left clips at 0 to 6 and 10 to 16 s fit on one lane.
    auto r1 = s.put(s.right, 0, 12), r2 = s.put(s.right, sec(10), 6);
    auto tracks = planned(s.f, s.verdicts).result();
    EXPECT_EQ(idsOn(named(tracks, "MUSIC 1_L")), (std::vector<EntityID<Clip>>{l1, l2}));
    EXPECT_EQ(idsOn(named(tracks, "MUSIC 1_R")), (std::vector<EntityID<Clip>>{r1}));
    EXPECT_EQ(idsOn(named(tracks, "MUSIC 2_R")), (std::vector<EntityID<Clip>>{r2}));
    // Lanes for stereo strays are created in pairs, so the left side exists even though nothing
    // landed on it.
    EXPECT_TRUE(named(tracks, "MUSIC 2_L").clips.empty());

    // A twin of another category is placed on its own.
    StereoFixture other;
    other.put(other.left, 0, 6);
    // Same start and length as the left clip but speech instead of music. It goes to a speech pair
    // and keeps its right side.
    auto fx = other.put(other.right, 0, 6, speech);
    EXPECT_EQ(idsOn(named(planned(other.f, other.verdicts).result(), "SPEECH 1_R")),
              (std::vector<EntityID<Clip>>{fx}));
}

// Two members sit on the sides of a stereo pair and the third on a mono track. The take must stay
// together, so one mono member sends all three to mono lanes in channel order instead of splitting
// them between a pair and a lane.
TEST(TimelineReorganizer, TakeWithAMonoMemberGoesToMonoLanes) {
    StereoFixture s;
    std::vector<EntityID<Clip>> take;
    for (auto [track, channel] : {std::pair{s.left, 1}, std::pair{s.right, 2}, std::pair{s.fx, 3}}) {
        take.push_back(s.f.channelClip("mob", channel, sec(6)));
        s.f.tracks[track].clips.push_back(at(take.back(), 0));
        s.verdicts[take.back()] = verdict(music);
    }
    auto tracks = planned(s.f, s.verdicts).result();
    for (std::size_t i = 0; i < 3; ++i) {
        const Track& lane = named(tracks, "MUSIC " + std::to_string(i + 1));
        EXPECT_EQ(idsOn(lane), (std::vector<EntityID<Clip>>{take[i]}));
        EXPECT_FALSE(lane.channel);
    }
}

TEST(TimelineReorganizer, SceneLanesAreReusedOrReplaced) {
    struct Case {
        std::int64_t secondStart;
        std::vector<std::string> lanesOfClips; // first, second, third
    };
    // With the second clip at 10 s nothing overlaps and one lane serves the scene. At 3 s it
    // collides with the first, which ends at 6 s, and opens SPEECH 2. The third clip at 20 s would
    // fit on SPEECH 1 again, yet it follows the scene to the lane used last.
    for (const auto& [secondStart, lanesOfClips] : {Case{sec(10), {"SPEECH 1", "SPEECH 1", "SPEECH 1"}},
                                                    Case{sec(3), {"SPEECH 1", "SPEECH 2", "SPEECH 2"}}}) {
        Fixture f;
        auto first = f.clip("a", 6), second = f.clip("b", 6), third = f.clip("c", 6);
        f.clips[first].metadata["SCENE"] = "12A";
        // The three spellings differ in case and trailing space but must count as one scene, or
        // the third clip would have no reason to follow the second.
        f.clips[second].metadata["SCENE"] = "12a";
        f.clips[third].metadata["SCENE"] = "12A ";
        categoryTrack(f, "FX", sfx, {at(first, 0), at(second, secondStart), at(third, sec(20))});
        auto tracks =
            planned(f, {{first, verdict(speech)}, {second, verdict(speech)}, {third, verdict(speech)}})
                .result();
        const std::vector<EntityID<Clip>> ids{first, second, third};
        for (std::size_t i = 0; i < 3; ++i) {
            const auto on = idsOn(named(tracks, lanesOfClips[i]));
            EXPECT_NE(std::find(on.begin(), on.end(), ids[i]), on.end()) << i;
        }
    }
}

// The SCENE field wins and is trimmed; if it is blank, the zSCENE= line of the description is
// used. That line ends at a carriage return plus line feed or at the end of the text. A lone line
// feed gives no scene, and neither does a blank value or another prefix such as "sSCENE=".
TEST(TimelineReorganizer, SceneName) {
    using Meta = std::map<std::string, std::string>;
    struct Case {
        Meta metadata;
        std::optional<std::string> scene;
    };
    for (const auto& [metadata, scene] : {
             Case{{{"SCENE", " 12 "}, {"bext_description", "zSCENE=99\r\n"}}, "12"},
             Case{{{"SCENE", " \r\n"}, {"bext_description", "zTAKE=3\r\nzSCENE= 14B \r\nzTAPE=1\r\n"}},
                  "14B"},
             Case{{{"bext_description", "zSCENE=7"}}, "7"},
             Case{{{"bext_description", "zSCENE=14B\nzTAKE=3"}}, std::nullopt}, // a lone line feed
             Case{{{"bext_description", "zSCENE=  \r\n"}}, std::nullopt},
             Case{{{"bext_description", "sSCENE=A101\r\n"}}, std::nullopt},
             Case{{}, std::nullopt},
         }) {
        Clip clip;
        clip.metadata = metadata;
        EXPECT_EQ(TimelineReorganizer::sceneName(clip), scene);
    }
}

// Words are split at whitespace only, and each run of it becomes one space, also at the ends. Case
// mapping has to work on whole characters: a sharp s at the start of a word becomes two letters,
// "SS", so the text can grow.
TEST(TimelineReorganizer, TitleCased) {
    for (const auto& [in, out] : std::vector<std::pair<std::string, std::string>>{
             {"INT. KITCHEN - DAY", "Int. Kitchen - Day"},
             {"int.   kitchen\tday", "Int. Kitchen Day"},
             {" a b ", " A B "},
             {"e\u0301cole", "E\u0301cole"}, // a letter and its combining accent stay together
             {"\u00dfTRASSE", "SStrasse"},
             {"", ""},
         })
        EXPECT_EQ(TimelineReorganizer::titleCased(in), out) << in;
}

TEST(TimelineReorganizer, SceneDisplayNames) {
    Fixture f;
    // Makes one track per call, with one clip for each scene at 10 s steps, and returns the
    // track's ID because the names are keyed by it.
    auto dialogue = [&](const std::string& name, std::vector<std::string> scenes, bool created = true) {
        std::vector<PlacedClip> placed;
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            auto id = f.clip(name);
            f.clips[id].metadata["SCENE"] = scenes[i];
            placed.push_back(at(id, sec(10.0 * i)));
        }
        auto i = categoryTrack(f, name, speech, placed);
        f.tracks[i].isAutoCreated = created;
        return f.tracks[i].id;
    };
    // Trimming makes all three scenes "12". The first track gets the bare name and the next ones
    // count from (2), whereas the two kitchen tracks below are both numbered, starting at 1.
    auto a = dialogue("a", {"12"}), b = dialogue("b", {"12"}), c = dialogue("c", {" 12 "});
    auto k1 = dialogue("k1", {"INT. KITCHEN"}), k2 = dialogue("k2", {"int. kitchen"});
    // Ignoring case, both scenes have two clips, so the one seen first names the track.
    auto firstSeen = dialogue("mixed", {"ext. park", "Lobby", "lobby", "EXT. PARK"});
    auto original = dialogue("original", {"roof"}, false);
    // A scene that reads as a numbered copy counts on from its number, as track names do.
    auto t1 = dialogue("t1", {"take (2)"}), t2 = dialogue("t2", {"take (2)"});
    // Has a clip but no scene, so it must be missing from the map rather than get an empty name.
    categoryTrack(f, "no scene", speech, {at(f.clip("x"), 0)});

    auto names = TimelineReorganizer::sceneDisplayNames(f.tracks, f.clips, true);
    EXPECT_EQ(names, (std::unordered_map<EntityID<Track>, std::string>{{a, "12"},
                                                                       {b, "12 (2)"},
                                                                       {c, "12 (3)"},
                                                                       {k1, "Int. Kitchen 1"},
                                                                       {k2, "Int. Kitchen 2"},
                                                                       {firstSeen, "Ext. Park"},
                                                                       {original, "Roof"},
                                                                       {t1, "Take (3)"},
                                                                       {t2, "Take (4)"}}));
    // The flag decides whether tracks that were not created automatically are named too. With
    // false, "Roof" drops out.
    EXPECT_FALSE(TimelineReorganizer::sceneDisplayNames(f.tracks, f.clips, false).count(original));
}

TEST(TimelineReorganizer, SceneNamesFromRecorderFiles) {
    KADRO_REQUIRE_CORPUS(corpus);
    Fixture f;
    std::vector<EntityID<Track>> tracks;
    for (const char* take : {"A101_1.WAV", "A101_3.WAV", "A101_4.WAV"}) {
        auto id = f.clip(take);
        f.clips[id].metadata =
            morvane::WAVMetadataReader::read(corpus / "wav" / "wavinfo" / "sounddevices" / take);
        auto i = categoryTrack(f, take, speech, {at(id, 0)});
        // Needed because the call below passes false, which leaves out tracks not marked as
        // created.
        f.tracks[i].isAutoCreated = true;
        tracks.push_back(f.tracks[i].id);
    }
    EXPECT_EQ(TimelineReorganizer::sceneDisplayNames(f.tracks, f.clips, false),
              (std::unordered_map<EntityID<Track>, std::string>{
                  {tracks[0], "A101"}, {tracks[1], "A101 (2)"}, {tracks[2], "A101 (3)"}}));
}

TEST(TimelineReorganizer, RenamingOriginalTracks) {
    LogCapture log;
    Fixture f;
    // Gives every track a clip, since tracks without clips are not renamed. Returns the index so
    // that a test can set further fields.
    auto track = [&](const std::string& name, ClipCategory c, bool created = false) {
        auto i = categoryTrack(f, name, c, {at(f.clip(name + " clip"), 0)});
        f.tracks[i].isAutoCreated = created;
        return i;
    };
    // MUSIC 1 is already taken by a lane further down the list, so this track becomes MUSIC 2.
    // Numbers in use anywhere in the list are reserved before new ones are given out.
    track("Atmos 3", music);
    track("MUSIC 1_L", music, true);
    track("SFX 4", sfx);
    track("SPEECH 2_R", speech);
    track("OTHERS", others);
    track("Sfx 4", sfx); // a lane the naming style re-cased: still in category form
    // The name has the form of a lane, but not of this track's category, so it is replaced. Only
    // SFX 4 is in use, which leaves SFX 1 free.
    track("VIDEO 1", sfx);
    // SPEECH 1 and 2 are in use further up and down the list, each by just one side, so the two
    // Boom tracks share number 3 and keep their sides as suffixes.
    track("Boom L", speech);
    track("Boom R", speech);
    // A side whose other side keeps its name takes no side suffix: no "_R" without its "_L".
    auto half = track("SPEECH 1_L", speech);
    auto partner = track("Lav", speech);
    f.tracks[half].stereoPairID = f.tracks[partner].stereoPairID = "pair";
    auto picture = track("Picture", video);
    f.tracks[picture].mediaType = MediaType::video;

    auto renamed = TimelineReorganizer::renamingOriginalTracks(f.tracks);
    EXPECT_EQ(namesOf(renamed), (std::vector<std::string>{
                                    "MUSIC 2", "MUSIC 1_L", "SFX 4", "SPEECH 2_R", "OTHERS", "Sfx 4", "SFX 1",
                                    "SPEECH 3_L", "SPEECH 3_R", "SPEECH 1_L", "SPEECH 4", "Picture"}));
    // Only the display name changes; the Pro Tools name still holds the old one.
    EXPECT_EQ(renamed[0].proToolsName, "Atmos 3");
    EXPECT_EQ(log.messages("[RenameAll] ").front(), "[RenameAll] \"Atmos 3\" → \"MUSIC 2\"");

    Fixture plain;
    categoryTrack(plain, "Atmos 3", music, {at(plain.clip("theme"), 0)});
    // A track without clips is the user's own (a template's "Foley"), whatever its category.
    categoryTrack(plain, "Foley", sfx);
    EXPECT_EQ(namesOf(TimelineReorganizer::renamingOriginalTracks(plain.tracks)),
              (std::vector<std::string>{"MUSIC 1", "Foley"}));
    // With nothing but video in the list, the tracks come back equal in every compared field.
    std::vector<Track> videoOnly{f.tracks[picture]};
    EXPECT_EQ(TimelineReorganizer::renamingOriginalTracks(videoOnly), videoOnly);
}

} // namespace
} // namespace kadro
