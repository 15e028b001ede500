/*
 * Checks the project editor's moves of clips and its renaming, deleting and moving of tracks. The
 * functions take the project as it is and return a changed one, so each test compares the result
 * with the untouched sketch. A refused clip move returns no project, while a track edit with
 * nothing to do returns an equal one. The `[Edit]` log messages are checked too: one for an edit
 * that changed something, none for one that did not.
 */
#include "Kadro2PanelUI/Core/Services/Project/ProjectEditor.h"
#include "Kadro2PanelUI/tests/ProjectEditFixtures.h"

#include "KadroShared/Testing/LogCapture.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using testing::ProjectSketch;

// Dx (speech, mono): d1 [0,100), d2 [150,250). Fx (sfx, mono): f1 [100,150) touches both, f2 [99,120)
// overlaps d1 by one sample, f3 [500,600) and f4 [550,650) overlap each other. St (music, stereo): s1.
// Empty (sfx, mono, no clips). Picture (video): v1. o1 is a record placed nowhere.
struct EditorClipsFixture {
    // Has to stay the first member, since the initialisers below call it in the order of
    // declaration. That order also fixes the positions the tests use: Dx is `tracks[0]`, Fx 1, St
    // 2, Empty 3 and Picture 4.
    ProjectSketch sketch;
    EntityID<Track> dx = sketch.track("Dx", ClipCategory::speech);
    EntityID<Track> fx = sketch.track("Fx", ClipCategory::sfx);
    EntityID<Track> st = sketch.track("St", ClipCategory::music, 2);
    EntityID<Track> empty = sketch.track("Empty", ClipCategory::sfx);
    EntityID<Track> picture = sketch.track("Picture", ClipCategory::video, 1, MediaType::video);
    EntityID<Clip> d1 = sketch.clip(dx, 0, 100);
    EntityID<Clip> d2 = sketch.clip(dx, 150, 100);
    EntityID<Clip> f1 = sketch.clip(fx, 100, 50);
    EntityID<Clip> f2 = sketch.clip(fx, 99, 21);
    EntityID<Clip> f3 = sketch.clip(fx, 500, 100);
    EntityID<Clip> f4 = sketch.clip(fx, 550, 100);
    EntityID<Clip> s1 = sketch.clip(st, 1000, 100, 2);
    EntityID<Clip> v1 = sketch.clip(picture, 0, 100);
    EntityID<Clip> o1 = sketch.clip(std::nullopt, 0, 10);
    const Project& project = sketch.project;
};

// Asks three functions the same question, so the reason, the yes or no and the actual move cannot
// drift apart.
TEST(ProjectEditorClipMoves, CanMoveFollowsPlacementLayoutAndOverlapRules) {
    EditorClipsFixture f;
    const auto nowhere = EntityID<Track>{Uuid::random()};
    using R = ProjectEditor::MoveRefusal;
    struct Case {
        const char* what;
        ProjectEditor::ClipIDs clips;
        EntityID<Track> to;
        R refusal;
    };
    // Spans are half-open: f1 [100,150) fits exactly between d1, ending at 100, and d2, starting
    // at 150, while f2 starts at 99 and shares that one sample with d1. A stereo clip may go onto
    // an empty mono track, but not together with a mono clip, as the moved clips must agree among
    // themselves.
    const Case cases[] = {
        {"empty request", {}, f.dx, R::placement},
        {"id listed twice counts once", {f.f1, f.f1}, f.dx, R::none},
        {"an unplaced id refuses all", {f.f1, f.o1}, f.dx, R::placement},
        {"all already on the target", {f.d1, f.d2}, f.dx, R::placement},
        {"some already on the target", {f.d1, f.f1}, f.dx, R::none},
        {"touching spans", {f.f1}, f.dx, R::none},
        {"one sample of overlap", {f.f2}, f.dx, R::overlap},
        {"moved clips overlap each other", {f.f3, f.f4}, f.empty, R::overlap},
        {"mono onto stereo", {f.f3}, f.st, R::channels},
        {"stereo onto an empty mono track", {f.s1}, f.empty, R::none},
        {"mono and stereo together onto empty", {f.f3, f.s1}, f.empty, R::channels},
        {"onto video", {f.f1}, f.picture, R::target},
        {"away from video", {f.v1}, f.empty, R::placement},
        {"unknown target", {f.f1}, nowhere, R::target},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool allowed = c.refusal == R::none;
        EXPECT_EQ(ProjectEditor::moveRefusal(c.clips, c.to, f.project), c.refusal);
        EXPECT_EQ(ProjectEditor::canMoveClips(c.clips, c.to, f.project), allowed);
        EXPECT_EQ(ProjectEditor::movingClips(c.clips, c.to, f.project, {}).has_value(), allowed);
    }
}

TEST(ProjectEditorClipMoves, MovesOnlyClipsOffTheTargetAndLogsOnce) {
    EditorClipsFixture f;
    testing::LogCapture log;
    // d1 is on Dx already and is passed over, which is why the log counts one clip although two
    // were asked for.
    const auto moved = ProjectEditor::movingClips({f.d1, f.f1}, f.dx, f.project, {});
    ASSERT_TRUE(moved);
    const Track& dx = moved->tracks[0];
    ASSERT_EQ(dx.clips.size(), 3u);
    // Added at the end, after d1 at 0 and d2 at 150, although it starts at 100: the list is not
    // kept in order of start. The start itself does not change.
    EXPECT_EQ(dx.clips[2], (PlacedClip{f.f1, 100}));
    EXPECT_EQ(moved->tracks[1].clips.size(), 3u); // f2, f3, f4 stay on Fx
    EXPECT_EQ(dx.channelCount, 1);
    EXPECT_EQ(moved->clips, f.project.clips); // nothing tagged: records untouched
    EXPECT_EQ(moved->tracks[2], f.project.tracks[2]);
    // The message names the target by its `proToolsName`, "Dx.PT", not by its name.
    EXPECT_EQ(log.messages("[Edit]"), std::vector<std::string>{"[Edit] Moved 1 clip(s) to \"Dx.PT\""});
}

// The track was made mono; with no clips of its own it takes the 2 channels of s1.
TEST(ProjectEditorClipMoves, EmptyTargetTakesTheChannelCountOfTheFirstMovedClip) {
    EditorClipsFixture f;
    const auto moved = ProjectEditor::movingClips({f.s1}, f.empty, f.project, {});
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->tracks[3].channelCount, 2);
    EXPECT_TRUE(moved->tracks[2].clips.empty());
    EXPECT_EQ(moved->tracks[3].clips, std::vector<PlacedClip>{(PlacedClip{f.s1, 1000})});
}

TEST(ProjectEditorClipMoves, MovedClipTakesTheTargetsSharedTagOrLosesItsOwn) {
    CategorySettings settings;
    // Two tags agree when they have the same home, even if they differ. `mx_score` is left out on
    // purpose of the disagreeing case, so it has no home in common with `dx_lav`.
    settings.tagHome = {{"dx_boom", "dx_prod"}, {"dx_lav", "dx_prod"}};
    struct Case {
        const char* what;
        std::vector<std::optional<std::string>> targetTags; // one clip per tag on the target
        std::optional<std::string> movedTag;
        std::optional<std::string> expected;
    };
    // In the first case the untagged clip is passed over and `dx_lav` is the first tag found; it
    // replaces `sfx_door`. An empty `expected` means that the moved clip must end up without a
    // tag.
    const Case cases[] = {
        {"tags share a home: the first clip's tag",
         {std::nullopt, "dx_lav", "dx_boom"},
         "sfx_door",
         "dx_lav"},
        {"untagged clip joins a tagged track", {"dx_lav"}, std::nullopt, "dx_lav"},
        {"tags disagree: removed", {"dx_lav", "mx_score"}, "dx_boom", std::nullopt},
        {"no tagged clip on the target: removed", {std::nullopt}, "dx_boom", std::nullopt},
        {"empty target: removed", {}, "dx_boom", std::nullopt},
        {"untagged onto untagged stays untagged", {std::nullopt}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectSketch sketch;
        const auto target = sketch.track("Target", ClipCategory::speech);
        const auto source = sketch.track("Source", ClipCategory::sfx);
        // Target clips start at 100, 200 and so on and last 10 samples, far from the moved clip at
        // 5000, so overlap cannot refuse the move and the tags alone decide the outcome.
        std::int64_t at = 0;
        for (const auto& tag : c.targetTags)
            sketch.clip(target, (at += 100), 10, 1, tag);
        const auto moving = sketch.clip(source, 5000, 10, 1, c.movedTag);
        const auto moved = ProjectEditor::movingClips({moving}, target, sketch.project, settings);
        ASSERT_TRUE(moved);
        EXPECT_EQ(moved->clips.at(moving).subcategoryID, c.expected);
        // Putting the old tag back into a copy must give the original record again, which covers
        // all compared fields at once.
        Clip unchanged = moved->clips.at(moving);
        unchanged.subcategoryID = c.movedTag;
        EXPECT_EQ(unchanged, sketch.project.clips.at(moving)); // only the tag may change
    }
}

TEST(ProjectEditorTracks, RenamesTrimmedNamesAndSkipsBlankOrSameOnes) {
    ProjectSketch sketch;
    const auto a = sketch.track("Dx", ClipCategory::speech);
    const auto b = sketch.track("Fx", ClipCategory::sfx);
    const auto c = sketch.track("Mx", ClipCategory::music);
    testing::LogCapture log;

    // Spaces alone are blank after trimming, and "Fx" is the name the track already has; both are
    // skipped, so nothing may be logged.
    const Project same = ProjectEditor::renamingTracks({{a, "  "}, {b, "Fx"}}, sketch.project);
    EXPECT_EQ(same, sketch.project);
    EXPECT_TRUE(log.messages("[Edit]").empty());

    // The third track may become "fx" beside an existing "Fx". The name loses its spaces and line
    // break, and `proToolsName` stays as it was.
    const Project renamed = ProjectEditor::renamingTracks({{a, " Dialog \n"}, {c, "fx"}}, sketch.project);
    EXPECT_EQ(ProjectSketch::trackNames(renamed), (std::vector<std::string>{"Dialog", "Fx", "fx"}));
    EXPECT_EQ(renamed.tracks[0].proToolsName, "Dx.PT");
    EXPECT_EQ(log.messages("[Edit]"), std::vector<std::string>{"[Edit] Renamed 2 track(s)"});
}

TEST(ProjectEditorTracks, DeletesTracksButKeepsTheirClipRecords) {
    ProjectSketch sketch;
    const auto a = sketch.track("Dx", ClipCategory::speech);
    sketch.track("Fx", ClipCategory::sfx);
    const auto clip = sketch.clip(a, 0, 10);
    testing::LogCapture log;

    // An unknown id changes nothing. The log check at the end covers this call too: its one
    // message belongs to the deletion below.
    EXPECT_EQ(ProjectEditor::deletingTracks({EntityID<Track>{Uuid::random()}}, sketch.project),
              sketch.project);
    const Project deleted = ProjectEditor::deletingTracks({a}, sketch.project);
    EXPECT_EQ(ProjectSketch::trackNames(deleted), std::vector<std::string>{"Fx"});
    EXPECT_TRUE(deleted.clips.contains(clip));
    EXPECT_EQ(log.messages("[Edit]"), std::vector<std::string>{"[Edit] Deleted 1 track(s)"});
}

TEST(ProjectEditorTracks, MovesTracksBelowVideoTakingTheNeighbourCategory) {
    struct Case {
        const char* what;
        std::vector<const char*> moving;
        std::int64_t to;
        std::vector<const char*> order; // empty: unchanged
        ClipCategory movedCategory = ClipCategory::unknown;
        const char* log = nullptr;
    };
    // `to` is a gap in the list before the move. For D and M1 to 3, M1 lies above the gap and
    // leaves, so they land at 2, the number logged; M1 to 5 likewise becomes 4. The category comes
    // from the track above (M2 gives music, not S below), or from the one below if the video is
    // above, as for D at 1.
    const Case cases[] = {
        {"effects between two music tracks",
         {"S"},
         2,
         {"V", "M1", "S", "M2", "D"},
         ClipCategory::music,
         "[Edit] Moved 1 track(s) to 2"},
        {"directly below the video",
         {"D"},
         1,
         {"V", "D", "M1", "M2", "S"},
         ClipCategory::music,
         "[Edit] Moved 1 track(s) to 1"},
        {"index equal to the count appends",
         {"M1"},
         5,
         {"V", "M2", "S", "D", "M1"},
         ClipCategory::speech,
         "[Edit] Moved 1 track(s) to 4"},
        {"two tracks keep their order",
         {"D", "M1"},
         3,
         {"V", "M2", "M1", "D", "S"},
         ClipCategory::music,
         "[Edit] Moved 2 track(s) to 2"},
        {"own index", {"M1"}, 1, {}},
        {"just below itself", {"M1"}, 2, {}},
        {"above the video", {"S"}, 0, {}},
        {"negative index", {"S"}, -1, {}},
        {"beyond the end", {"S"}, 6, {}},
        {"a video track", {"V"}, 3, {}},
        {"no such track", {}, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectSketch sketch;
        std::map<std::string, EntityID<Track>> ids;
        ids["V"] = sketch.track("V", ClipCategory::video, 1, MediaType::video);
        ids["M1"] = sketch.track("M1", ClipCategory::music);
        ids["M2"] = sketch.track("M2", ClipCategory::music);
        ids["S"] = sketch.track("S", ClipCategory::sfx);
        ids["D"] = sketch.track("D", ClipCategory::speech);
        // A set of ids, so the order of `moving` is lost: {"D", "M1"} still arrives as M1, D,
        // their order in the project.
        ProjectEditor::TrackIDs moving;
        for (const char* name : c.moving)
            moving.insert(ids.at(name));
        // The "no such track" case lists no names and gets an id that the project does not have.
        if (c.moving.empty()) moving.insert(EntityID<Track>{Uuid::random()});
        // Made anew for each case, so messages of an earlier case cannot count here.
        testing::LogCapture log;

        const Project moved = ProjectEditor::movingTracks(moving, c.to, sketch.project);
        if (c.order.empty()) {
            EXPECT_EQ(moved, sketch.project);
            EXPECT_TRUE(log.messages("[Edit]").empty());
            continue;
        }
        EXPECT_EQ(ProjectSketch::trackNames(moved), std::vector<std::string>(c.order.begin(), c.order.end()));
        // Checks the category of moved tracks; they have to take it from their new neighbour even
        // when, as with S, they had a different one.
        for (const auto& t : moved.tracks) {
            if (moving.contains(t.id)) {
                EXPECT_EQ(t.category, c.movedCategory) << t.name;
            }
        }
        EXPECT_EQ(log.messages("[Edit]"), std::vector<std::string>{c.log});
    }
}

} // namespace
} // namespace kadro
