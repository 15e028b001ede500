/*
 * Runs the stages of ContextResolver on small track lists: pairing left and right tracks, merging
 * the verdicts of twin clips, voting a category for a track from its clips, and handing that
 * category to clips still unresolved. Verdicts sit in a map keyed by clip id, apart from the
 * tracks, and the stages return new values, so before and after can be compared. Voting has to
 * come before inheritance, which reads the category that voting put on the track.
 */
#include "KadroApp/Classification/ContextResolver.h"

#include "KadroApp/tests/ClassificationFixtures.h"
#include "KadroShared/Testing/LogCapture.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using namespace testing;

// The left name comes first, so a pair with swapped sides fails the comparison.
std::vector<std::pair<std::string, std::string>> pairNames(const std::vector<ContextResolver::StereoPair>& pairs) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& p : pairs) out.emplace_back(p.left.name, p.right.name);
    return out;
}

using Names = std::vector<std::pair<std::string, std::string>>;

// Names are matched first, ignoring case and trailing space, with either a letter or a whole word
// as the side. Shared identifiers then pair what is left.
TEST(ContextResolverStereo, PairsByNameThenByIdentifier) {
    Fixture f;
    for (const char* name : {"Dialog L ", "FX.left", "Ambleft", "dialog r", "FX.Right"}) f.track(name);
    EXPECT_EQ(pairNames(ContextResolver::stereoPairs(f.tracks)), (Names{{"Dialog L ", "dialog r"}, {"FX.left", "FX.Right"}}));

    Fixture last;
    // Two tracks claim the left side of one base; the later one, amb_l, wins.
    for (const char* name : {"Amb_L", "Amb_R", "amb_l"}) last.track(name);
    EXPECT_EQ(pairNames(ContextResolver::stereoPairs(last.tracks)), (Names{{"amb_l", "Amb_R"}}));

    Fixture ids;
    for (const char* name : {"Room A", "Room B", "One", "Two", "Three", "Named_L", "Named_R", "Spare", "", "Empty"})
        ids.track(name);
    auto& t = ids.tracks;
    t[0].stereoPairID = t[1].stereoPairID = "sp-0-1";
    // The channel decides the sides of an identifier pair, so Room B becomes the left although it
    // comes second in the list.
    t[1].channel = Track::Channel::left;
    t[2].stereoPairID = t[3].stereoPairID = t[4].stereoPairID = "sp-3"; // three tracks: no pair
    t[5].stereoPairID = t[7].stereoPairID = "sp-5-7";                   // Named_L is taken by its name pair
    t[8].stereoPairID = t[9].stereoPairID = "sp-8-9";                   // an empty name: no pair
    EXPECT_EQ(pairNames(ContextResolver::stereoPairs(t)), (Names{{"Named_L", "Named_R"}, {"Room B", "Room A"}}));

    Fixture video;
    video.track("Pic_L");
    video.track("Pic_R");
    // A video track cannot be one half of a pair, even when the names match.
    video.tracks[1].mediaType = MediaType::video;
    EXPECT_TRUE(ContextResolver::stereoPairs(video.tracks).empty());
}

// Of two clips starting together on a pair, the longer one passes on its verdict and the left wins
// a tie. The left clip lasts 10 seconds: against 4 or 10 it overrides the right, against 12 it
// gives way. Confidence does not matter, since the right wins at 12 with 0.2 against 1.0.
TEST(ContextResolverStereo, TwinMerge) {
    struct Case {
        double rightSeconds;
        ClipCategory left, right;
        ClipCategory expected;
        bool leftChanges;
    };
    for (auto [rightSeconds, left, right, expected, leftChanges] : {
             Case{4.0, sfx, speech, sfx, false},
             Case{10.0, sfx, speech, sfx, false},
             Case{12.0, sfx, speech, speech, true},
             Case{5.0, others, unknown, others, false},
         }) {
        Fixture f;
        auto l = f.clip("l", 10), r = f.clip("r", rightSeconds), lone = f.clip("lone", 1), rightOnly = f.clip("ro", 1);
        // Only l and r share a start, 48000. The clips at 999 and 5 have no counterpart on the
        // other side and must keep their verdicts.
        f.track("Amb_L", {at(lone, 999), at(l, 48000)});
        f.track("Amb_R", {at(rightOnly, 5), at(r, 48000)});
        VerdictMap verdicts{{l, verdict(left, 1.0, false, "fx-ambience")},
                            {r, verdict(right, 0.2, false, "dx-crowd-walla")},
                            {lone, verdict(music)},
                            {rightOnly, verdict(speech)}};
        auto after = ContextResolver::mergingStereoTwins(f.tracks, ContextResolver::Context{f.clips, kRate}, verdicts);
        const auto target = leftChanges ? l : r, source = leftChanges ? r : l;
        // Starts from the target's own verdict, because the merge replaces the category,
        // subcategory and deciding rule but leaves the rest, such as confidence.
        ClipVerdict expectedVerdict = verdicts.at(target);
        expectedVerdict.category = expected;
        expectedVerdict.subcategoryID = verdicts.at(source).subcategoryID;
        expectedVerdict.decidedBy = "merge:stereo-twin";
        EXPECT_EQ(after.at(target), expectedVerdict) << rightSeconds;
        EXPECT_EQ(after.at(source), verdicts.at(source));
        EXPECT_EQ(after.at(lone), verdicts.at(lone));
        EXPECT_EQ(after.at(rightOnly), verdicts.at(rightOnly));

        // Pinning the clip that would change stops the merge; the source is not altered in its
        // place.
        verdicts[target].isPinned = true; // a pinned twin keeps its verdict
        EXPECT_EQ(ContextResolver::mergingStereoTwins(f.tracks, ContextResolver::Context{f.clips, kRate}, verdicts),
                  verdicts);
    }
}

// Voting weighs the clips instead of counting them: on FX and Score the count is one to one, and
// sfx wins both. On Score the music verdict has the higher confidence, 1.5 against 1.0, but its
// clip is far shorter.
TEST(ContextResolverStereo, TrackVotesAndLogLines) {
    LogCapture log;
    Fixture f;
    auto fx = f.clipOfSamples("fx", 480000), dx = f.clipOfSamples("dx", 192000), u = f.clip("u"), o = f.clip("o");
    auto pinned = f.clip("p"), musicClip = f.clip("m", 2);
    f.track("FX", {at(dx, 500000), at(fx, 0)});
    f.track("Empty");
    f.track("Unknowns", {at(u, 0)});
    // The argument is evaluated before operator[] runs, so the new track is already in the vector
    // when it is indexed.
    f.tracks[f.track("Picture", {at(fx, 0)})].mediaType = MediaType::video;
    f.tracks.back().category = video;
    f.track("Score", {at(u, 0), at(o, 100000), at(pinned, 200000), at(musicClip, 300000), at(fx, 900000)});
    VerdictMap verdicts{{fx, verdict(sfx, 1.0)},         {dx, verdict(speech, 0.2)}, {o, verdict(others)},
                        {pinned, verdict(unknown, 0, true)}, {musicClip, verdict(music, 1.5, false, "mx-stems")}};
    verdicts[fx].trail.clear();
    const ContextResolver::Context context{f.clips, kRate};
    auto tracks = ContextResolver::votingTracks(f.tracks, context, verdicts);
    std::vector<ClipCategory> categories;
    for (const auto& t : tracks) categories.push_back(t.category);
    // Picture holds an sfx clip yet stays video, and no vote is logged for it.
    EXPECT_EQ(categories, (std::vector<ClipCategory>{sfx, unknown, unknown, video, sfx}));
    EXPECT_EQ(log.messages("[Classify] Track "),
              (std::vector<std::string>{
                  "[Classify] Track \"FX\" → sfx (speech=1, sfx=1 clips)",
                  "[Classify] Track \"Empty\" → unknown (no weighted evidence)",
                  "[Classify] Track \"Unknowns\" → unknown (no weighted evidence)",
                  "[Classify] Track \"Score\" → sfx (music=1, sfx=1 clips)",
              }));

    // The sfx-voted "Score" passes its category to the unresolved, unpinned clips only.
    auto after = ContextResolver::inheritingTrackCategory(tracks, verdicts);
    ClipVerdict inherited = verdicts.at(o);
    inherited.category = sfx;
    inherited.decidedBy = "inherit:track";
    EXPECT_EQ(after.at(o), inherited);
    // Clip u had no entry in the map, so inheritance creates one with zero confidence. It also
    // lies on Unknowns, whose unknown vote passes nothing on.
    EXPECT_EQ(after.at(u), (ClipVerdict{sfx, std::nullopt, 0, false, false, "inherit:track", std::nullopt, {}}));
    EXPECT_EQ(after.at(pinned), verdicts.at(pinned));
    EXPECT_EQ(after.at(musicClip), verdicts.at(musicClip));
    EXPECT_EQ(log.messages("[Classify] 2 "),
              (std::vector<std::string>{"[Classify] 2 unresolved clip(s) inherited their track's category"}));

    tracks.back().category = unknown; // a track voted unknown passes nothing on
    EXPECT_EQ(ContextResolver::inheritingTrackCategory(tracks, verdicts), verdicts);
}

TEST(ContextResolverStereo, AFewVotersPassTheirCategoryOnOnlyWhenTheTrackNameAgrees) {
    // Ten unpinned clips: one voter is too few, two are a fifth; a pinned clip does not count.
    struct Case {
        const char* trackName;
        int voters;
        bool inherits;
    };
    // The vote is the same throughout; the name and the share of voters decide whether it spreads.
    // Were the pinned clip counted, two voters would be 2 of 11, about 0.18 and below a fifth, and
    // the second case would fail.
    for (const auto& [trackName, voters, inherits] : {Case{"ru", 1, false}, Case{"ru", 2, true},
                                                      Case{"SFX", 1, true}, Case{"Music", 1, false}}) {
        Fixture f;
        std::vector<PlacedClip> placed{at(f.clip("sync"), 0)};
        VerdictMap verdicts{{placed[0].clipID, verdict(unknown, 0, true)}};
        for (int i = 0; i < 10; ++i) {
            placed.push_back(at(f.clip("c" + std::to_string(i)), (i + 1) * kRate));
            // Clips past the first few get no entry at all. With at most two voters, the tenth
            // clip is never one, so its category shows whether inheritance took place.
            if (i < voters) verdicts[placed.back().clipID] = verdict(sfx);
        }
        f.track(trackName, placed);
        const ContextResolver::Context context{f.clips, kRate};
        const auto tracks = ContextResolver::votingTracks(f.tracks, context, verdicts);
        ASSERT_EQ(tracks[0].category, sfx);
        const auto after = ContextResolver::inheritingTrackCategory(tracks, verdicts);
        // Uses the lookup helper because this clip has no entry when nothing was inherited, and
        // at() would throw.
        const auto last = ContextResolver::Context::verdict(placed.back().clipID, after).category;
        EXPECT_EQ(last == sfx, inherits) << trackName << " " << voters;
        EXPECT_EQ(after.at(placed.front().clipID), verdicts.at(placed.front().clipID));
    }
}

} // namespace
} // namespace kadro
