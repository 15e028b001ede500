/*
 * Drives ProjectManager through its public calls and checks what loading, editing, undo history,
 * observers, track blocks and re-sorting do to the project. A test builds a small project with a
 * sketch, loads it as original and edited state with an optional manifest, calls edits, then
 * compares the project, the undo depth and the captured log lines. The undo depth shows whether an
 * edit was committed: a refused or empty edit adds no entry, and neither does a re-sort. Loading
 * has to come first, since a manager with nothing loaded refuses edits.
 */
#include "Kadro2PanelUI/Core/Services/Project/ProjectManager.h"
#include "Kadro2PanelUI/tests/ProjectEditFixtures.h"

#include "KadroShared/Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace kadro {
namespace {

using testing::ProjectSketch;

// A manager over the settings a test may change between calls.
struct ManagerFixture {
    // The manager's provider captures this fixture's address and reads the settings afresh on each
    // call, so a test can change them after construction. A copied or moved fixture would leave
    // the provider reading the old object.
    CategorySettings settings;
    ProjectManager manager{[this] { return settings; }};
};

// Speech, music and effects tracks in sorted order, each with one clip, below a picture track.
struct SortedSketch {
    // Members initialise in declaration order, so the sketch must stay first, and the order of the
    // track calls fixes the indexes the tests rely on: Picture 0, Dx 1, Mx 2, Fx 3.
    ProjectSketch sketch;
    EntityID<Track> picture = sketch.track("Picture", ClipCategory::video, 1, MediaType::video);
    EntityID<Track> dx = sketch.track("Dx", ClipCategory::speech);
    EntityID<Track> mx = sketch.track("Mx", ClipCategory::music);
    EntityID<Track> fx = sketch.track("Fx", ClipCategory::sfx);
    EntityID<Clip> dxClip = sketch.clip(dx, 0, 100);
    EntityID<Clip> fxClip = sketch.clip(fx, 200, 100);
};

std::size_t managerUndoDepth(const ProjectManager& m) {
    return m.history().undoStack.size();
}

TEST(ProjectManagerState, LoadCloseAndShowingTheOriginal) {
    ManagerFixture f;
    SortedSketch s;
    testing::LogCapture log;

    // With equal original and edited projects there is nothing to switch to: the request below is
    // ignored and logs nothing, which is why the load line is the only one captured.
    f.manager.load(s.sketch.project, s.sketch.project, std::nullopt);
    EXPECT_FALSE(f.manager.canShowOriginal());
    f.manager.setShowingOriginal(true);
    EXPECT_FALSE(f.manager.isShowingOriginal());
    EXPECT_EQ(log.messages("[Project]"), std::vector<std::string>{"[Project] Loaded \"Reel 1\": 4 tracks"});

    // A different name alone makes the two projects unequal, which is enough for the original to
    // become showable.
    Project original = s.sketch.project;
    original.name = "Original";
    f.manager.load(original, s.sketch.project, std::nullopt);
    ASSERT_TRUE(f.manager.canShowOriginal());
    f.manager.setShowingOriginal(true);
    // Repeating the state already in force must be silent; the log check below expects one line
    // for each real switch, not one for each call.
    f.manager.setShowingOriginal(true);
    EXPECT_EQ(f.manager.displayedProject(), original);
    f.manager.setShowingOriginal(false);
    EXPECT_EQ(f.manager.displayedProject(), s.sketch.project);
    EXPECT_EQ(log.messages("[Project] Showing"),
              (std::vector<std::string>{"[Project] Showing the original session",
                                        "[Project] Showing the AI analysis"}));

    // Puts an entry on the undo stack, so that the comparison with an empty history after closing
    // proves that close clears it. It has to follow the switch back from the original, as edits
    // are ignored while that shows.
    f.manager.renameTracks({{s.dx, "Dialog"}});
    f.manager.close();
    EXPECT_FALSE(f.manager.project());
    EXPECT_FALSE(f.manager.originalProject());
    EXPECT_FALSE(f.manager.canShowOriginal());
    EXPECT_EQ(f.manager.history(), UndoHistory{});
    EXPECT_FALSE(f.manager.addTrack("New", ClipCategory::sfx, 1, std::nullopt)); // nothing loaded
}

TEST(ProjectManagerState, ObserversAreToldBeforeEachChangeOnly) {
    ManagerFixture f;
    SortedSketch s;
    std::vector<std::optional<std::string>> seenNames;
    // The callback reads the project at the moment of the notice. Load is seen as no project and
    // the rename as "Dx"; were notices sent after the change, the list would hold "Dx" and
    // "Dialog" instead.
    f.manager.observe([&] {
        seenNames.push_back(f.manager.project() ? std::optional(f.manager.project()->tracks[1].name)
                                                : std::nullopt);
    });
    f.manager.load(s.sketch.project, s.sketch.project, std::nullopt);
    f.manager.renameTracks({{s.dx, "Dialog"}});
    f.manager.renameTracks({{s.dx, "Dialog"}}); // no change, no notice
    EXPECT_EQ(seenNames, (std::vector<std::optional<std::string>>{std::nullopt, "Dx"}));
}

TEST(ProjectManagerHistory, KeepsTheFiftyLatestStatesAndRecordsNoChangeNever) {
    ManagerFixture f;
    SortedSketch s;
    f.manager.load(s.sketch.project, s.sketch.project, std::nullopt);
    // Each rename stores the state it replaces: the loaded one, then "Dx 1" up to "Dx 50". That
    // makes 51 entries for a limit of 50, so the oldest, the loaded state, drops out.
    for (int i = 1; i <= 51; ++i)
        f.manager.renameTracks({{s.dx, "Dx " + std::to_string(i)}});
    const auto& undo = f.manager.history().undoStack;
    ASSERT_EQ(undo.size(), 50u);
    EXPECT_EQ(undo.front().tracks[1].name, "Dx 1"); // the loaded state is gone
    EXPECT_EQ(undo.back().tracks[1].name, "Dx 50");
    EXPECT_TRUE(f.manager.history().redoStack.empty());

    // Each call below leaves the project equal for a reason of its own: the same name, an unknown
    // track id, a move to the index the track already has, absent slate values removed, the
    // category already held, and a change to video, which is not carried out.
    const Project before = *f.manager.project();
    f.manager.renameTracks({{s.dx, "Dx 51"}});
    f.manager.deleteTracks({EntityID<Track>{Uuid::random()}});
    f.manager.moveTracks({s.mx}, 2);
    f.manager.setSlate(s.dxClip, std::nullopt, std::nullopt);
    f.manager.changeCategory({s.dx}, ClipCategory::speech);
    f.manager.changeCategory({s.mx}, ClipCategory::video);
    EXPECT_EQ(*f.manager.project(), before);
    EXPECT_EQ(managerUndoDepth(f.manager), 50u);
}

TEST(ProjectManagerHistory, PushKeepsExactlyTheLimitOnEitherStack) {
    UndoHistory history;
    // Pushes "0" to "50", one more than the limit, so "0" is dropped and "1" becomes the oldest.
    // The undo stack must not be touched by pushes to the other one.
    for (int i = 0; i < 51; ++i) {
        Project p;
        p.name = std::to_string(i);
        history.push(p, UndoHistory::Stack::redo);
    }
    ASSERT_EQ(history.redoStack.size(), 50u);
    EXPECT_EQ(history.redoStack.front().name, "1");
    EXPECT_TRUE(history.undoStack.empty());
}

TEST(ProjectManagerGuards, EditsAreIgnoredWhileTheOriginalShowsButResortStillWorks) {
    ManagerFixture f;
    SortedSketch s;
    // The edited project starts as Picture, Fx, Mx, Dx while the original is sorted. This makes
    // the two unequal, so the original can be shown, and gives the re-sort at the end something to
    // do.
    Project edited = s.sketch.project;
    std::swap(edited.tracks[1], edited.tracks[3]); // Fx above Dx: out of order
    f.manager.load(s.sketch.project, edited, std::nullopt);
    f.manager.setShowingOriginal(true);
    ASSERT_TRUE(f.manager.isShowingOriginal());

    // The query has to agree with the edit: clips that cannot be moved while the original shows
    // are reported as not movable either.
    EXPECT_FALSE(f.manager.canMoveClips({s.fxClip}, s.mx));
    EXPECT_FALSE(f.manager.moveClips({s.fxClip}, s.mx));
    EXPECT_FALSE(f.manager.addTrack("New", ClipCategory::sfx, 1, std::nullopt));
    f.manager.renameTracks({{s.dx, "Dialog"}});
    f.manager.deleteTracks({s.dx});
    f.manager.changeCategory({s.fx}, ClipCategory::music);
    f.manager.moveTracks({s.mx}, 1);
    f.manager.setSlate(s.dxClip, "1", "2");
    // project() still returns the edited state here; only displayedProject() follows the switch to
    // the original.
    EXPECT_EQ(*f.manager.project(), edited);
    EXPECT_EQ(managerUndoDepth(f.manager), 0u);

    // Capturing starts here, after the load and the switch, so the lines those wrote under the
    // same prefix stay out of the comparison.
    testing::LogCapture log;
    // Re-sorting passes the guard that stops the edits above, and it changes the edited project
    // without leaving an undo entry.
    f.manager.resortTracks();
    EXPECT_EQ(f.manager.project()->tracks, s.sketch.project.tracks);
    EXPECT_EQ(managerUndoDepth(f.manager), 0u);
    EXPECT_EQ(log.messages("[Project]"),
              std::vector<std::string>{"[Project] Tracks re-sorted by the categories' order"});
    EXPECT_EQ(f.manager.displayedProject(), s.sketch.project); // the original, still shown
}

TEST(ProjectManagerEdits, ClipMovesCommitAndFollowTheEditorsRules) {
    ManagerFixture f;
    SortedSketch s;
    f.manager.load(s.sketch.project, s.sketch.project, std::nullopt);
    EXPECT_TRUE(f.manager.canMoveClips({s.fxClip}, s.mx));
    // An effects clip does not fit a video track, so the move returns false and commits nothing.
    EXPECT_FALSE(f.manager.moveClips({s.fxClip}, s.picture));
    EXPECT_EQ(managerUndoDepth(f.manager), 0u);
    EXPECT_TRUE(f.manager.moveClips({s.fxClip}, s.mx));
    // The clip keeps its start of 200 on the new track. Mx at index 2 held no clips before, so the
    // moved one is its whole list.
    EXPECT_EQ(f.manager.project()->tracks[2].clips, std::vector<PlacedClip>{(PlacedClip{s.fxClip, 200})});
    EXPECT_EQ(managerUndoDepth(f.manager), 1u);
}

TEST(ProjectManagerEdits, CategoryChangesResortAndCommitWhenAnythingChanged) {
    struct Case {
        const char* what;
        // False swaps Dx and Fx before loading, which gives the starting order Picture, Fx, Mx,
        // Dx.
        bool startSorted;
        std::vector<const char*> tracks; // ids passed
        ClipCategory to;
        std::vector<const char*> order; // empty: nothing committed
        const char* log = nullptr;
    };
    // Tracks of equal category keep their relative order. Fx turned to speech therefore lands
    // behind Dx and ahead of Mx, and Mx turned to sfx stays ahead of Fx: the order is unchanged,
    // but the new category is still a commit. In the last case no category changes, yet sorting
    // the swapped start is one. Its log says 2 tracks because it counts the ids passed, not the
    // tracks changed.
    const Case cases[] = {
        {"to video changes nothing", false, {"Fx"}, ClipCategory::video, {}},
        {"effects to speech moves up",
         true,
         {"Fx"},
         ClipCategory::speech,
         {"Picture", "Dx", "Fx", "Mx"},
         "[Edit] 1 track(s) to speech, re-sorted"},
        {"a change that keeps the order still commits",
         true,
         {"Mx"},
         ClipCategory::sfx,
         {"Picture", "Dx", "Mx", "Fx"},
         "[Edit] 1 track(s) to sfx, re-sorted"},
        {"no category changes, already sorted", true, {"Dx", "Picture"}, ClipCategory::speech, {}},
        {"no category changes, out of order: re-sorted",
         false,
         {"Dx", "Picture"},
         ClipCategory::speech,
         {"Picture", "Dx", "Mx", "Fx"},
         "[Edit] 2 track(s) to speech, re-sorted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ManagerFixture f;
        SortedSketch s;
        Project edited = s.sketch.project;
        if (!c.startSorted) std::swap(edited.tracks[1], edited.tracks[3]);
        f.manager.load(s.sketch.project, edited, std::nullopt);
        const std::map<std::string, EntityID<Track>> ids{
            {"Picture", s.picture}, {"Dx", s.dx}, {"Mx", s.mx}, {"Fx", s.fx}};
        ProjectEditor::TrackIDs of;
        for (const char* name : c.tracks)
            of.insert(ids.at(name));
        testing::LogCapture log;

        f.manager.changeCategory(of, c.to);
        // An empty order stands for no commit at all: the project is equal, the undo stack empty
        // and no edit line logged.
        if (c.order.empty()) {
            EXPECT_EQ(*f.manager.project(), edited);
            EXPECT_EQ(managerUndoDepth(f.manager), 0u);
            EXPECT_TRUE(log.messages("[Edit]").empty());
            continue;
        }
        EXPECT_EQ(ProjectSketch::trackNames(*f.manager.project()),
                  std::vector<std::string>(c.order.begin(), c.order.end()));
        // A picture track stays video even when its id is passed along with a change to speech, as
        // the last case does.
        EXPECT_EQ(f.manager.project()->track(s.picture)->category, ClipCategory::video);
        EXPECT_EQ(managerUndoDepth(f.manager), 1u);
        EXPECT_EQ(log.messages("[Edit]"), std::vector<std::string>{c.log});
    }
}

TEST(ProjectManagerEdits, AddsTrimmedTracksBelowTheirAnchorOrAtTheEnd) {
    ManagerFixture f;
    SortedSketch s;
    f.manager.load(s.sketch.project, s.sketch.project, std::nullopt);
    testing::LogCapture log;

    // The name is trimmed before it is checked, so one made of whitespace counts as empty: no
    // track, no log line and no undo entry.
    EXPECT_FALSE(f.manager.addTrack(" \n ", ClipCategory::sfx, 1, std::nullopt));
    // The anchor Dx has index 1, so the new track goes in at 2. The next call's anchor is unknown
    // and the track is appended: with Door added the list holds five tracks, hence index 5 in the
    // log.
    const auto below = f.manager.addTrack("  Door  ", ClipCategory::sfx, 2, s.dx);
    const auto atEnd = f.manager.addTrack("Wind", ClipCategory::others, 6, EntityID<Track>{Uuid::random()});
    ASSERT_TRUE(below && atEnd);
    EXPECT_EQ(ProjectSketch::trackNames(*f.manager.project()),
              (std::vector<std::string>{"Picture", "Dx", "Door", "Mx", "Fx", "Wind"}));
    const Track door = *f.manager.project()->track(*below);
    EXPECT_EQ(door.proToolsName, "Door");
    EXPECT_EQ(door.channelCount, 2);
    EXPECT_EQ(door.mediaType, MediaType::audio);
    EXPECT_TRUE(door.clips.empty());
    EXPECT_EQ(log.messages("[Edit]"), (std::vector<std::string>{"[Edit] Added track \"Door\" at 2",
                                                                "[Edit] Added track \"Wind\" at 5"}));
    EXPECT_EQ(managerUndoDepth(f.manager), 2u);
}

TEST(ProjectManagerEdits, SlateTrimsValuesAndRemovesBlankOnes) {
    ManagerFixture f;
    SortedSketch s;
    Project edited = s.sketch.project;
    edited.clips[s.dxClip].metadata = {{"TAKE", "3"}, {"TAPE", "A7"}};
    f.manager.load(s.sketch.project, edited, std::nullopt);

    // The scene is stored trimmed as SCENE. The missing take does not mean "leave as it is": it
    // removes TAKE, while the unrelated TAPE survives.
    f.manager.setSlate(s.dxClip, " 12 ", std::nullopt);
    EXPECT_EQ(f.manager.project()->clips.at(s.dxClip).metadata,
              (std::map<std::string, std::string>{{"SCENE", "12"}, {"TAPE", "A7"}}));
    // Nothing changes here: the scene already is "12", and a blank take removes a key that is
    // already gone. The next call names an unknown clip and is ignored, so the depth stays at 1.
    f.manager.setSlate(s.dxClip, "12", "  ");
    f.manager.setSlate(EntityID<Clip>{Uuid::random()}, "1", "1");
    EXPECT_EQ(managerUndoDepth(f.manager), 1u);
}

// Two AAF blocks kept apart below a track from neither: A1 and A2 come from entry 0, B1 and B2 from
// entry 1. A1's first clip is unknown to the manifest, so its second clip decides.
struct BlocksFixture {
    // The sketch must come first, and the calls below fix the indexes that the move cases use:
    // Loose 0, A1 1, A2 2, B1 3, B2 4.
    ProjectSketch sketch;
    EntityID<Track> loose = sketch.track("Loose", ClipCategory::sfx);
    EntityID<Track> a1 = sketch.track("A1", ClipCategory::music);
    EntityID<Track> a2 = sketch.track("A2", ClipCategory::speech);
    EntityID<Track> b1 = sketch.track("B1", ClipCategory::music);
    EntityID<Track> b2 = sketch.track("B2", ClipCategory::speech);
    EntityID<Clip> unknown = sketch.clip(a1, 0, 10);
    EntityID<Clip> a1Clip = sketch.clip(a1, 20, 10);
    EntityID<Clip> a2Clip = sketch.clip(a2, 0, 10);
    EntityID<Clip> b1Clip = sketch.clip(b1, 100, 10);
    EntityID<Clip> b2Clip = sketch.clip(b2, 100, 10);

    // Entry 1 lists A2's clip a second time, so a lookup has to settle on the first entry that
    // knows it. The clip called unknown is in neither entry.
    MultiAAFManifest manifest(MultiAAFImportMode mode) const {
        MultiAAFManifest m;
        m.importMode = mode;
        m.entries.resize(2);
        m.entries[0].clipOriginTrack = {{a1Clip, "A1"}, {a2Clip, "A2"}};
        m.entries[1].clipOriginTrack = {{b1Clip, "B1"}, {b2Clip, "B2"}, {a2Clip, "again"}};
        return m;
    }
};

TEST(ProjectManagerBlocks, ManifestNamesTheEntryOfATracksFirstKnownClip) {
    BlocksFixture b;
    const auto m = b.manifest(MultiAAFImportMode::preserved);
    EXPECT_EQ(m.entry(*b.sketch.project.track(b.a1)), 0);
    EXPECT_EQ(m.entry(*b.sketch.project.track(b.a2)), 0); // the first entry that knows the clip
    EXPECT_EQ(m.entry(*b.sketch.project.track(b.b1)), 1);
    // Loose holds no clips, so there is nothing to look up and it belongs to no entry.
    EXPECT_EQ(m.entry(*b.sketch.project.track(b.loose)), std::nullopt);
}

TEST(ProjectManagerBlocks, TrackMovesMayNotLeaveTheirBlock) {
    struct Case {
        const char* what;
        MultiAAFImportMode mode;
        std::vector<const char*> moving;
        // Index in the list before the move, naming the track to insert ahead of. In the
        // consolidated case A1 goes to 4, where B2 lies, and so ends up between B1 and B2. The
        // list's size, 5, means the end.
        std::int64_t to;
        bool refused;
        std::vector<const char*> order;
    };
    // The track at the target index is the anchor, and a move is refused when a moving track
    // belongs to another entry than the anchor. A1 to 4 meets B2 and is refused. At 5 or 9 there
    // is no track, so the last one, B2, is checked: A1 is refused, B1 may go. If the anchor or the
    // moving track has no entry, as with Loose, nothing is held back. A consolidated manifest sets
    // no blocks.
    const Case cases[] = {
        {"into the other block", MultiAAFImportMode::preserved, {"A1"}, 4, true, {}},
        {"end of the list: the last track anchors", MultiAAFImportMode::preserved, {"A1"}, 5, true, {}},
        {"end of the list within the block",
         MultiAAFImportMode::preserved,
         {"B1"},
         5,
         false,
         {"Loose", "A1", "A2", "B2", "B1"}},
        {"beyond the list checks the last track", MultiAAFImportMode::preserved, {"A1"}, 9, true, {}},
        {"within its block",
         MultiAAFImportMode::preserved,
         {"A2"},
         1,
         false,
         {"Loose", "A2", "A1", "B1", "B2"}},
        {"a track without block goes anywhere",
         MultiAAFImportMode::preserved,
         {"Loose"},
         3,
         false,
         {"A1", "A2", "Loose", "B1", "B2"}},
        {"anchor without block: no check",
         MultiAAFImportMode::preserved,
         {"A1", "B1"},
         0,
         false,
         {"A1", "B1", "Loose", "A2", "B2"}},
        {"consolidated manifest: no blocks",
         MultiAAFImportMode::consolidated,
         {"A1"},
         4,
         false,
         {"Loose", "A2", "B1", "A1", "B2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ManagerFixture f;
        BlocksFixture b;
        f.manager.load(b.sketch.project, b.sketch.project, b.manifest(c.mode));
        const std::map<std::string, EntityID<Track>> ids{
            {"A1", b.a1}, {"A2", b.a2}, {"B1", b.b1}, {"B2", b.b2}, {"Loose", b.loose}};
        ProjectEditor::TrackIDs moving;
        for (const char* name : c.moving)
            moving.insert(ids.at(name));
        testing::LogCapture log;

        f.manager.moveTracks(moving, c.to);
        const auto refusals = log.messages("[Edit] Track move refused");
        EXPECT_EQ(refusals.size(), c.refused ? 1u : 0u);
        // Refused cases leave the order empty, and then the whole project must be as loaded, not
        // just its track names.
        if (c.order.empty()) {
            EXPECT_EQ(*f.manager.project(), b.sketch.project);
        } else {
            EXPECT_EQ(ProjectSketch::trackNames(*f.manager.project()),
                      std::vector<std::string>(c.order.begin(), c.order.end()));
        }
    }
}

TEST(ProjectManagerBlocks, RefusalIsLoggedEvenWhileTheOriginalShows) {
    ManagerFixture f;
    BlocksFixture b;
    Project original = b.sketch.project;
    original.name = "Original";
    f.manager.load(original, b.sketch.project, b.manifest(MultiAAFImportMode::preserved));
    f.manager.setShowingOriginal(true);
    testing::LogCapture log;
    // The block check runs ahead of the guard for the shown original, so the refusal is logged
    // although the edit would have been ignored in any case.
    f.manager.moveTracks({b.a1}, 4);
    EXPECT_EQ(log.messages("[Edit]"),
              std::vector<std::string>{"[Edit] Track move refused: it would leave its AAF block"});
}

TEST(ProjectManagerBlocks, ResortSortsEachBlockOnItsOwnWithTheSettingsInForce) {
    for (const auto mode : {MultiAAFImportMode::preserved, MultiAAFImportMode::consolidated}) {
        SCOPED_TRACE(mode == MultiAAFImportMode::preserved ? "preserved" : "consolidated");
        ManagerFixture f;
        BlocksFixture b;
        f.manager.load(b.sketch.project, b.sketch.project, b.manifest(mode));
        f.manager.resortTracks();
        // With blocks kept, the A and B tracks are sorted apart, speech ahead of music, and Loose
        // lands behind the A tracks. Consolidated, the list is sorted as a whole: both speech
        // tracks, both music tracks, then Loose, with A ahead of B where the categories are equal.
        const std::vector<std::string> expected =
            mode == MultiAAFImportMode::preserved ? std::vector<std::string>{"A2", "A1", "Loose", "B2", "B1"}
                                                  : std::vector<std::string>{"A2", "B2", "A1", "B1", "Loose"};
        EXPECT_EQ(ProjectSketch::trackNames(*f.manager.project()), expected);
        EXPECT_EQ(managerUndoDepth(f.manager), 0u);

        // The provider is asked again: music ahead of speech now.
        f.settings.order = {ClipCategory::music, ClipCategory::speech, ClipCategory::sfx};
        f.manager.resortTracks();
        // A1 leads in both modes: it is the music track of the first block, and in the whole list
        // it stands ahead of B1, the other music track.
        EXPECT_EQ(f.manager.project()->tracks.front().name, "A1");
    }
}

} // namespace
} // namespace kadro
