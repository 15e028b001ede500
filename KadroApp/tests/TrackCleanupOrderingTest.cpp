// Track-name clean-up (unique Pro Tools names, stereo-base collisions) and track ordering.
#include "KadroApp/Project/TrackNameCleanup.h"
#include "KadroApp/Project/TrackOrdering.h"
#include "KadroApp/tests/ClassificationFixtures.h"
#include "KadroShared/Testing/LogCapture.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using testing::at;
using testing::Fixture;

// Keeps list order, so one comparison against the result checks both the names and the order of
// the tracks.
std::vector<std::string> proToolsNamesOf(const std::vector<Track>& tracks) {
    std::vector<std::string> out;
    for (const auto& t : tracks)
        out.push_back(t.proToolsName);
    return out;
}

std::vector<std::string> namesOf(const std::vector<Track>& tracks) {
    std::vector<std::string> out;
    for (const auto& t : tracks)
        out.push_back(t.name);
    return out;
}

// Each row feeds Pro Tools names in track order and expects the first holder of a name to keep it,
// while later holders get a dot and a number.
TEST(TrackNameCleanup, DeduplicationTable) {
    struct Case {
        std::vector<std::string> in;
        std::vector<std::string> out;
    };
    // In the third row, A.1 is taken by the first track, so the two repeats of A get 2 and 3.
    // Names compare case-sensitively, which is why Dialog and dialog both stay. Numbers run per
    // name: B, A, B, A ends in B.1 and A.1, not B.1 and A.2.
    const std::vector<Case> cases{
        {{"A", "A", "A"}, {"A", "A.1", "A.2"}},
        {{"A", "A", "A.1"}, {"A", "A.2", "A.1"}}, // never a name the list already uses
        {{"A.1", "A", "A", "A"}, {"A.1", "A", "A.2", "A.3"}},
        {{"Dialog", "dialog"}, {"Dialog", "dialog"}},
        {{"B", "A", "B", "A"}, {"B", "A", "B.1", "A.1"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        // A new fixture per row, since tracks left over from an earlier row would already occupy
        // names and shift the numbers.
        Fixture f;
        for (const auto& n : c.in)
            f.track(n);
        EXPECT_EQ(proToolsNamesOf(TrackNameCleanup::deduplicatingProToolsNames(f.tracks)), c.out);
    }
}

TEST(TrackNameCleanup, DeduplicationRenamesTheDisplayNameOnlyWhenItWasThePToolsName) {
    Fixture f;
    f.track("A");
    f.track("A");
    f.track("Shown");
    // Breaks the link between the two names: the third track shows "Shown" but collides as the
    // third A. Its Pro Tools name must become A.2 while the display name stays.
    f.tracks[2].proToolsName = "A";
    testing::LogCapture log;
    auto out = TrackNameCleanup::deduplicatingProToolsNames(f.tracks);
    EXPECT_EQ(namesOf(out), (std::vector<std::string>{"A", "A.1", "Shown"}));
    EXPECT_EQ(proToolsNamesOf(out), (std::vector<std::string>{"A", "A.1", "A.2"}));
    // Renaming must not replace the track's identity; the id is what ties the result back to the
    // input track.
    EXPECT_EQ(out[1].id, f.tracks[1].id);
    // The lines quote the Pro Tools name, so the third track is logged as A → A.2 although its
    // display name is Shown.
    EXPECT_EQ(log.messages("Dedup", "aaf"),
              (std::vector<std::string>{"Dedup track \"A\" → \"A.1\"", "Dedup track \"A\" → \"A.2\""}));
}

// The suffix is a separator plus one letter, in either case, and the rest comes back in lower case
// so that bases can be compared. No suffix gives nullopt. The whole word Left does not count here,
// whereas ContextResolver::stereoPairs does pair FX.left with FX.Right.
TEST(TrackNameCleanup, StereoBaseOfNames) {
    EXPECT_EQ(TrackNameCleanup::stereoBase("Dialog_L"), "dialog");
    EXPECT_EQ(TrackNameCleanup::stereoBase("Music.R"), "music");
    EXPECT_EQ(TrackNameCleanup::stereoBase("_l"), "");
    EXPECT_EQ(TrackNameCleanup::stereoBase("Dialog"), std::nullopt);
    EXPECT_EQ(TrackNameCleanup::stereoBase("Music.Left"), std::nullopt);
}

// Tracks DX_L, DX_R and a base-named track whose clips are set up per case.
struct CollisionCase {
    const char* what;
    const char* baseName;
    int channelCount;
    int baseClips; // 0: none; 1: the pair's own clip; 2: same source and length; 3: other source; 4: other
                   // start
    bool dropped;
    // Display name expected when the track is kept; not read for rows with dropped set.
    const char* keptName;
};

// A base-named track goes when its clips add nothing to the pair, and is otherwise kept under a
// display name that tells it apart. The base name matches in any case: dx, DX and Dx all collide
// with DX_L and DX_R.
TEST(TrackNameCleanup, StereoBaseCollisionTable) {
    const std::vector<CollisionCase> cases{
        {"same clip at the same start", "dx", 1, 1, true, ""},
        {"same source and length", "DX", 1, 2, true, ""},
        {"another clip at the same start", "dx", 1, 3, false, "dx (Mono)"},
        {"another start", "dx", 2, 4, false, "dx (Stereo)"},
        {"no clips", "Dx", 1, 0, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        auto left = f.clip("take 1"), right = f.clip("take 1"), other = f.clip("other");
        // Both sides share one source, while "other" gets none, so row 3 differs from the pair by
        // clip even though its start is the same.
        f.clips[left].sourceMobID = f.clips[right].sourceMobID = "mob-1";
        f.track("DX_L", {at(left, 100)});
        f.track("DX_R", {at(right, 100)});
        std::vector<PlacedClip> onBase;
        if (c.baseClips == 1) onBase = {at(left, 100)};
        if (c.baseClips == 2) {
            // A separate entry with its own id, so the match has to come from source and length
            // instead of the clip id.
            auto copy = f.clip("take 1");
            f.clips[copy].sourceMobID = "mob-1";
            onBase = {at(copy, 100)};
        }
        if (c.baseClips == 3) onBase = {at(other, 100)};
        // The placement at 100 duplicates the pair, but the one at 9000 has no counterpart there.
        // One unmatched placement is enough to keep the whole track.
        if (c.baseClips == 4) onBase = {at(left, 100), at(left, 9000)};
        f.track(c.baseName, onBase);
        // The channel count picks the suffix of a kept track: 1 gives (Mono), 2 gives (Stereo).
        f.tracks[2].channelCount = c.channelCount;
        auto out = TrackNameCleanup::resolvingStereoBaseCollisions(f.tracks, f.clips);
        if (c.dropped) {
            // ASSERT ends the test here if nothing was removed; with EXPECT the next line would
            // index an empty vector.
            ASSERT_EQ(out.removed.size(), 1u);
            EXPECT_EQ(out.removed[0], f.tracks[2]);
            EXPECT_EQ(out.tracks.size(), 2u);
        } else {
            EXPECT_TRUE(out.removed.empty());
            ASSERT_EQ(out.tracks.size(), 3u);
            EXPECT_EQ(out.tracks[2].name, c.keptName);
            // Only the display name takes the suffix; the Pro Tools name still equals the base
            // name.
            EXPECT_EQ(out.tracks[2].proToolsName, c.baseName);
            EXPECT_EQ(out.tracks[2].clips, f.tracks[2].clips);
        }
    }
}

// One side is enough for a collision: there is a Music.L but no Music.R. Music.Left holds the same
// clip at the same start as MUSIC, so if it counted as a side, MUSIC would be dropped as a
// duplicate instead of renamed.
TEST(TrackNameCleanup, StereoBaseLogLinesAndUntouchedLists) {
    Fixture f;
    auto a = f.clip("a");
    f.track("Music.L");
    f.track("MUSIC", {at(a, 0)});
    f.track("Music.Left", {at(a, 0)});
    testing::LogCapture log;
    auto out = TrackNameCleanup::resolvingStereoBaseCollisions(f.tracks, f.clips);
    EXPECT_EQ(namesOf(out.tracks), (std::vector<std::string>{"Music.L", "MUSIC (Mono)", "Music.Left"}));
    EXPECT_EQ(log.messages("Renamed", "aaf"),
              (std::vector<std::string>{
                  "Renamed \"MUSIC\" → \"MUSIC (Mono)\" (has unique clips, L/R pair exists)"}));

    // Without any L or R suffix in the list there is nothing to collide with, and the tracks come
    // back equal to the input.
    Fixture plain;
    plain.track("Dialog");
    plain.track("Dialog Left");
    auto same = TrackNameCleanup::resolvingStereoBaseCollisions(plain.tracks, plain.clips);
    EXPECT_EQ(same.tracks, plain.tracks);
    EXPECT_TRUE(same.removed.empty());
    EXPECT_TRUE(TrackNameCleanup::resolvingStereoBaseCollisions({}, {}).tracks.empty());
}

Track categoryTrack(ClipCategory c, const std::string& name, std::vector<PlacedClip> clips = {}) {
    Track t;
    t.id = EntityID<Track>{Uuid::random()};
    t.name = t.proToolsName = name;
    t.category = c;
    // Media type follows the category, so a video category never sits on an audio track in these
    // tests.
    t.mediaType = c == ClipCategory::video ? MediaType::video : MediaType::audio;
    t.clips = std::move(clips);
    return t;
}

// Video leads, then come the categories in the order the settings list them, then others and
// unknown. Ties keep input order, as v1 before v2 shows.
TEST(TrackOrdering, CategoryGroupsAndOrder) {
    using namespace testing;
    CategorySettings settings;
    settings.order = {music, speech, sfx};
    std::vector<Track> tracks{categoryTrack(others, "o"), categoryTrack(sfx, "s"),
                              categoryTrack(video, "v1"), categoryTrack(speech, "d"),
                              categoryTrack(music, "m"),  categoryTrack(unknown, "u"),
                              categoryTrack(video, "v2")};
    EXPECT_EQ(namesOf(TrackOrdering::sorted(tracks, {}, settings)),
              (std::vector<std::string>{"v1", "v2", "m", "d", "s", "o", "u"}));
    EXPECT_TRUE(TrackOrdering::sorted({}, {}, settings).empty());

    // With music left out of the order, it moves behind the listed categories but stays ahead of
    // others and unknown.
    settings.order = {speech, sfx};
    EXPECT_EQ(namesOf(TrackOrdering::sorted(tracks, {}, settings)),
              (std::vector<std::string>{"v1", "v2", "d", "s", "m", "o", "u"}));
}

TEST(TrackOrdering, SubcategoryKeys) {
    using namespace testing;
    Fixture f;
    auto tagged = [&](std::optional<std::string> tag) {
        auto id = f.clip("c");
        f.clips[id].subcategoryID = std::move(tag);
        return id;
    };
    CategorySettings settings;
    // A custom tag is resolved through its home: my-dx must sort exactly where dx-studio-speech
    // does.
    settings.customBuckets["my-dx"] = speech;
    settings.tagHome["my-dx"] = "dx-studio-speech";
    settings.tagHome["lost"] = "";
    const auto ordered = settings.orderedBucketIDs(speech);
    ASSERT_GE(ordered.size(), 2u);
    // Taken from the settings' own bucket order, because the key is a position in that list.
    const std::int64_t studio =
        std::find(ordered.begin(), ordered.end(), "dx-studio-speech") - ordered.begin();

    // This id is not in the clip table; the lookup must skip it and go on to the next clip.
    auto missing = EntityID<Clip>{Uuid::random()};
    struct Case {
        std::vector<PlacedClip> clips;
        std::int64_t key;
    };
    // The first clip with a usable tag decides. In the third row studio comes before sync, whose
    // key is 0, so taking the smallest key would give 0 and fail. fx-foley is no speech bucket and
    // gets unlistedKey.
    const std::vector<Case> cases{
        {{at(tagged("dx-sync-dialogue"), 0)}, 0},
        {{at(tagged(std::nullopt), 0), at(tagged(""), 0), at(tagged("dx-studio-speech"), 0)}, studio},
        {{at(tagged("dx-studio-speech"), 0), at(tagged("dx-sync-dialogue"), 0)}, studio},
        {{at(missing, 0), at(tagged("my-dx"), 0)}, studio},
        {{at(tagged("fx-foley"), 0)}, TrackOrdering::unlistedKey},
        {{at(tagged("lost"), 0)}, TrackOrdering::noSubcategoryKey},
        {{at(tagged(std::nullopt), 0)}, TrackOrdering::noSubcategoryKey},
        {{}, TrackOrdering::noSubcategoryKey},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(
            TrackOrdering::subcategoryKey(categoryTrack(speech, "t", cases[i].clips), f.clips, settings),
            cases[i].key)
            << "case " << i;

    // The input is the exact reverse of the expected order, so a sort that ignored the keys would
    // fail. Unlisted tags come before tracks with no subcategory.
    std::vector<Track> tracks{
        categoryTrack(speech, "none", cases[6].clips), categoryTrack(speech, "unlisted"),
        categoryTrack(speech, "studio", cases[1].clips), categoryTrack(speech, "sync", cases[0].clips)};
    tracks[1].category = speech;
    tracks[1].clips = cases[4].clips;
    EXPECT_EQ(namesOf(TrackOrdering::sorted(tracks, f.clips, settings)),
              (std::vector<std::string>{"sync", "studio", "unlisted", "none"}));
}

// A track without a block joins the run before it, and leading ones join the first block that
// follows. In the first case b joins a's block 1, giving runs a b, c and d; d's block 1 is not
// adjacent to the first, so it stays a run of its own. In the second, the leading a and b join
// block 3 and all four sort together.
TEST(TrackOrdering, BlocksAreRunsSortedAlone) {
    using namespace testing;
    CategorySettings settings;
    struct Case {
        std::vector<std::optional<std::int64_t>> blocks;
        std::vector<std::string> out;
    };
    // Input categories: sfx, speech, sfx, speech.
    const std::vector<Case> cases{
        {{1, std::nullopt, 2, 1}, {"b", "a", "c", "d"}},
        {{std::nullopt, std::nullopt, 3, 3}, {"b", "d", "a", "c"}},
    };
    for (const auto& c : cases) {
        std::vector<Track> tracks{categoryTrack(sfx, "a"), categoryTrack(speech, "b"),
                                  categoryTrack(sfx, "c"), categoryTrack(speech, "d")};
        std::vector<std::string> asked;
        auto blockOf = [&](const Track& t) {
            asked.push_back(t.name);
            // Track names a to d map to indexes 0 to 3 of the case's block list.
            return c.blocks[static_cast<std::size_t>(t.name[0] - 'a')];
        };
        EXPECT_EQ(namesOf(TrackOrdering::sorted(tracks, {}, settings, blockOf)), c.out);
        // The callback runs once per track and in input order, which matters for callers whose
        // callback keeps state.
        EXPECT_EQ(asked, (std::vector<std::string>{"a", "b", "c", "d"}));
    }
}

} // namespace
} // namespace kadro
