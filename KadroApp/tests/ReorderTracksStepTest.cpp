// The reorder step: which names it orders, the full reorder through the live session, and the anchored
// placements around fixed folders against a scripted session that carries out the moves.
#include "KadroApp/Pipeline/Steps/ReorderTracksStep.h"
#include "KadroApp/KadroAppFixtures/ScriptedProToolsSession.h"
#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/ProTools/ProToolsSessionError.h"
#include "KadroApp/tests/ListedTrack.h"
#include "KadroApp/tests/NamedTrack.h"

#include "KadroShared/Testing/LogCapture.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>
#include <asio/co_spawn.hpp>
#include <asio/error.hpp>
#include <asio/io_context.hpp>
#include <asio/system_error.hpp>
#include <asio/use_future.hpp>

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace kadro {
namespace {

using testing::listedTrack;
using ::testing::ElementsAre;
using Kind = ProToolsTrackInfo::Kind;
using StepNames = std::vector<std::string>;

Track reorderTrack(std::string name, ClipCategory category = ClipCategory::unknown,
                   MediaType media = MediaType::audio) {
    Track t = testing::namedTrack(std::move(name), category);
    t.mediaType = media;
    return t;
}

// A session whose track list the moves change: a moved track leaves its folder and lands at the top
// level before its anchor, or last.
class MovingSession : public testing::ScriptedProToolsSession {
public:
    // One flat list in session order. A track inside a folder is known by its `parentFolder` name,
    // not by its position.
    std::vector<ProToolsTrackInfo> tracks;
    // Matched against the first name of a move; a refused move leaves the list as it was.
    std::set<std::string> refused;
    // Makes each move fail with the folder error before the list changes. It is tested ahead of
    // `refused`.
    bool temporaryFolderFull = false;
    // Runs once the list already shows the move, so a stop sent from here finds the track in its
    // new place.
    std::function<void()> afterMove;
    // A move of this track is cut short by a stop: `stop` runs, then the move ends as an abort.
    std::optional<std::string> stoppedDuring;
    // Must be set whenever `stoppedDuring` is, since calling an empty function throws a different
    // error.
    std::function<void()> stop;

    asio::awaitable<std::vector<ProToolsTrackInfo>> trackList() override {
        calls.push_back("trackList");
        co_return tracks;
    }
    asio::awaitable<void> reorderTracks(std::vector<std::string> to) override {
        // Recorded only; the list keeps its order. Tests of the full reorder therefore look at
        // `calls` and not at `names()`.
        calls.push_back("reorderTracks(" + joined(to) + ")");
        co_return;
    }
    asio::awaitable<void> moveTracks(std::vector<std::string> names,
                                     std::optional<std::string> before) override {
        // Recorded before anything can throw, so refused and interrupted moves show up in `calls`
        // too.
        calls.push_back("moveTracks(" + joined(names) + ", " + before.value_or("end") + ")");
        if (temporaryFolderFull) throw ProToolsSessionError::reorderFolderNotEmpty("NorviMove", names);
        if (refused.contains(names.front())) throw std::runtime_error("refused");
        if (stoppedDuring == names.front()) {
            // The cancellation is signalled first and the abort thrown after it, so the step sees
            // both: a failed move and a cancelled state.
            stop();
            throw asio::system_error(asio::error::operation_aborted, "stopped");
        }
        for (const auto& name : names) {
            // Each name to move must be in the list, because the iterator is used without a check.
            auto at =
                std::find_if(tracks.begin(), tracks.end(), [&](const auto& t) { return t.name == name; });
            // Copied before the erase, which invalidates `at`. The anchor is looked up after the
            // erase for the same reason.
            auto moved = *at;
            moved.parentFolder.clear();
            tracks.erase(at);
            auto anchor =
                std::find_if(tracks.begin(), tracks.end(), [&](const auto& t) { return t.name == before; });
            // With no `before`, no name compares equal and the track goes last. Several names keep
            // their order, as each lands directly before the anchor: moving a and b before c gives
            // a, b, c.
            tracks.insert(anchor, moved);
        }
        if (afterMove) afterMove();
        co_return;
    }
    StepNames names() const {
        StepNames out;
        for (const auto& t : tracks)
            out.push_back(t.name);
        return out;
    }

private:
    static std::string joined(const StepNames& names) {
        std::string out;
        for (const auto& n : names)
            out += (out.empty() ? "" : ", ") + n;
        return out;
    }
};

// Holds what one run of the step needs. Job and session outlive run(), so a test can run the step
// again on the list the first run left behind.
struct ReorderRun {
    MovingSession session;
    ImportJob job;
    // Connected to the step inside run(). Tests emit it from the session's hooks, while a move is
    // under way or just done.
    asio::cancellation_signal cancel;

    ReorderRun() {
        job.importSettings.categorySettings = CategorySettings{};
        // Speech, music, effects: this is why the organise tests expect Dialog, Score, Hits.
        job.importSettings.categorySettings.order = {ClipCategory::speech, ClipCategory::music,
                                                     ClipCategory::sfx};
    }
    void organise() {
        job.kind = ImportJob::Kind::zedizove;
        // Without template tracks an organise matches no track to the template, so routes keep
        // none of them out of the ordering.
        job.importsTemplateTracks = false;
    }
    // An organise of Dialog, Score and Hits, which the session holds the other way round.
    void organiseReversed() {
        organise();
        job.edited.tracks = {reorderTrack("Dialog", ClipCategory::speech),
                             reorderTrack("Score", ClipCategory::music),
                             reorderTrack("Hits", ClipCategory::sfx)};
        // The exact reverse of the wanted order, so two moves are needed: Score before Hits, then
        // Dialog before Score.
        session.tracks = {listedTrack("Hits"), listedTrack("Score"), listedTrack("Dialog")};
    }
    // Runs the step to its end; rethrows its error.
    void run(std::vector<std::string> preexisting = {}) {
        ImportRunContext context(job, session, nullptr);
        context.preexistingTrackNames = std::move(preexisting);
        // The last argument picks the way of ordering. True places tracks one by one with
        // moveTracks around the fixed folders; false sends the whole order in a single
        // reorderTracks.
        ReorderTracksStep step("ReorderTracks", ImportRow::coloringTracks, ImportFailurePolicy::logsOnly,
                               job.kind == ImportJob::Kind::zedizove);
        asio::io_context io;
        auto done = asio::co_spawn(io, step.run(context),
                                   asio::bind_cancellation_slot(cancel.slot(), asio::use_future));
        io.run();
        // The step has ended once io.run() returns, so this does not block; it rethrows whatever
        // the step threw.
        done.get();
    }
};

TEST(ReorderTracksStep, DesiredOrderSkipsVideoEmptyRepeatedPreexistingAndAbsentNames) {
    Project project;
    project.tracks = {reorderTrack("Picture", ClipCategory::video, MediaType::video),
                      reorderTrack("Dialog"),
                      reorderTrack("Old"),
                      reorderTrack(""),
                      reorderTrack("Old"),
                      reorderTrack("Missing"),
                      reorderTrack("Music"),
                      reorderTrack("Dialog")};
    // "Picture" and "" are listed on purpose: their absence from the first result then comes from
    // the video and empty-name rules, not from the session lacking them.
    const StepNames session = {"Music", "Old", "Dialog", "Picture", ""};
    const auto byName = [](const Track& t) { return t.proToolsName; };
    // Dialog and Music remain, in project order although the session has Music first. Old was
    // there before, Missing is not in the session, and the second Dialog is a repeat.
    EXPECT_EQ(ReorderTracksStep::desiredOrder(project, byName, {"Old"}, session, false),
              (StepNames{"Dialog", "Music"}));
    // The last argument lets video tracks in; the other rules still apply.
    EXPECT_EQ(ReorderTracksStep::desiredOrder(project, byName, {"Old"}, session, true),
              (StepNames{"Picture", "Dialog", "Music"}));
    // With no names in the session, every project track counts as absent.
    EXPECT_TRUE(ReorderTracksStep::desiredOrder(project, byName, {}, {}, true).empty());
}

TEST(ReorderTracksStep, TemplateMatchedFollowsTheTemplateOptions) {
    testing::ScriptedProToolsSession session;
    ImportJob job;
    job.importSettings.categorySettings = CategorySettings{};
    const auto dialog = reorderTrack("Dialog"), music = reorderTrack("Music");
    job.edited.tracks = {dialog, music};
    job.trackRoutings = {{dialog.id, "DX Template"}, {music.id, "MX Template"}};
    // Dialog's route leads to a track the session has, Music's to one it lacks. That difference
    // separates the cases: when template tracks are imported both routes count, otherwise just
    // Dialog's does. An organise without template tracks matches nothing, even though "DX
    // Template" is present.
    const StepNames sessionNames = {"Dialog", "Music", "DX Template"};
    const struct {
        const char* what;
        ImportJob::Kind kind;
        std::optional<std::string> templatePath;
        bool importsTemplateTracks;
        std::set<std::string> matched;
    } cases[] = {
        {"no template", ImportJob::Kind::singleAAF, std::nullopt, true, {}},
        {"empty template path", ImportJob::Kind::singleAAF, "", true, {}},
        {"importing template tracks: every route",
         ImportJob::Kind::singleAAF,
         "/t.ptx",
         true,
         {"Dialog", "Music"}},
        {"template tracks in the session only", ImportJob::Kind::singleAAF, "/t.ptx", false, {"Dialog"}},
        {"organise without template tracks", ImportJob::Kind::zedizove, "/t.ptx", false, {}},
        {"organise with template tracks", ImportJob::Kind::zedizove, "/t.ptx", true, {"Dialog", "Music"}},
    };
    for (const auto& c : cases) {
        job.kind = c.kind;
        job.templatePath = c.templatePath;
        job.importsTemplateTracks = c.importsTemplateTracks;
        const ImportRunContext context(job, session, nullptr);
        EXPECT_EQ(ReorderTracksStep::templateMatched(context, sessionNames), c.matched) << c.what;
    }
}

TEST(ReorderTracksStep, AnchorLooksBelowTheAfterTrackAtTheTopLevel) {
    MovingSession session;
    // The top level is A, F, B; x sits inside F.
    session.tracks = {listedTrack("A"), listedTrack("F", Kind::basicFolder),
                      listedTrack("x", Kind::audio, "F"), listedTrack("B")};
    // A placement names the track, then the track it goes before, then the one it goes after. A
    // "before" is used as it stands. For an "after", the anchor is the next top-level track below
    // it. No anchor means last, which is also the result when the "after" track is the last one or
    // lies inside a folder.
    const struct {
        CategoryOrderPlan::Placement placement;
        std::optional<std::string> anchor;
    } cases[] = {
        {{"t", "B", std::nullopt}, "B"},          {{"t", std::nullopt, std::nullopt}, std::nullopt},
        {{"t", std::nullopt, "F"}, "B"}, // the folder's own tracks are not top-level
        {{"t", std::nullopt, "B"}, std::nullopt}, {{"t", std::nullopt, "x"}, std::nullopt},
    };
    for (const auto& c : cases) {
        asio::io_context io;
        auto found = asio::co_spawn(io, ReorderTracksStep::anchor(c.placement, session), asio::use_future);
        io.run();
        EXPECT_EQ(found.get(), c.anchor) << c.placement.after.value_or("-");
    }
}

TEST(ReorderTracksStep, FullReorderLeavesTemplateRoutedTracksOut) {
    ReorderRun r;
    const auto dialog = reorderTrack("Dialog"), music = reorderTrack("Music"), fx = reorderTrack("FX");
    r.job.edited.tracks = {dialog, music, fx, reorderTrack("Old")};
    r.job.templatePath = "/t.ptx";
    // Music is matched to the template through its route and "Old" is passed as preexisting, so
    // only Dialog and FX are left to order.
    r.job.trackRoutings = {{music.id, "MX Template"}};
    r.session.tracks = {listedTrack("FX"), listedTrack("Old"), listedTrack("Music"),
                        listedTrack("Dialog")};
    r.run({"Old"});
    // The full reorder reads the list once and does not check the result afterwards, unlike the
    // anchored placement.
    EXPECT_THAT(r.session.calls, ElementsAre("trackList", "reorderTracks(Dialog, FX)"));

    testing::LogCapture log;
    r.session.calls.clear();
    // With Music matched to the template, one track remains. A single track cannot be out of
    // order, so no request is sent.
    r.job.edited.tracks = {dialog, music};
    r.run();
    EXPECT_THAT(r.session.calls, ElementsAre("trackList"));
    EXPECT_THAT(
        log.messages("[Reorder]", "ptsl"),
        ElementsAre("[Reorder] Nothing to order (1 project track(s) of the session outside the template "
                    "matching)"));
}

// Organise: a speech track sitting in the Music template folder comes out to the top level in
// category order; the template folders stay where they are.
TEST(ReorderTracksStep, AnchoredPlacementBringsMisplacedTrackOutBeforeTheFolders) {
    ReorderRun r;
    r.organise();
    r.job.templateTrackNames = {"FX Folder", "FX", "Music", "MX"};
    auto& settings = r.job.importSettings.categorySettings;
    // These rows tie each template folder to a category through the track inside it: "FX Folder"
    // to effects, "Music" to music. That is how Dialog, a speech track inside "Music", is known to
    // be misplaced.
    settings.categoryRows[ClipCategory::sfx].templateTrack = "FX";
    settings.categoryRows[ClipCategory::music].templateTrack = "MX";
    r.job.edited.tracks = {reorderTrack("Dialog", ClipCategory::speech),
                           reorderTrack("Score", ClipCategory::music),
                           reorderTrack("Hits", ClipCategory::sfx)};
    r.session.tracks = {listedTrack("Hits"),
                        listedTrack("FX Folder", Kind::basicFolder),
                        listedTrack("FX", Kind::audio, "FX Folder"),
                        listedTrack("Music", Kind::routingFolder),
                        listedTrack("MX", Kind::audio, "Music"),
                        listedTrack("Dialog", Kind::audio, "Music"),
                        listedTrack("Score")};
    testing::LogCapture log;
    r.run();
    // Hits already sits just above the folders and stays. Score moves up before it, then Dialog
    // leaves "Music" and lands before Score. The folders and their own tracks keep their places.
    EXPECT_EQ(r.session.names(), (StepNames{"Dialog", "Score", "Hits", "FX Folder", "FX", "Music", "MX"}));
    // Placements run from the bottom up, so Score is in place before Dialog uses it as its anchor.
    // The first trackList is for planning, the last for checking the outcome.
    EXPECT_THAT(r.session.calls, ElementsAre("trackList", "moveTracks(Score, Hits)",
                                             "moveTracks(Dialog, Score)", "trackList"));
    EXPECT_THAT(
        log.messages("[Reorder]", "ptsl"),
        ElementsAre("[Reorder] Out of their category's folder: [\"Dialog\"]",
                    "[Reorder] Desired order: [\"Dialog\", \"Score\", \"Hits\", \"FX Folder\", \"Music\"]; "
                    "moving [\"Score\", \"Dialog\"]",
                    "[Reorder] Pro Tools has the order: 2 track(s) moved"));

    // Run again: nothing moves; the count covers the ordered tracks and the top-level folders.
    r.session.calls.clear();
    // A fresh capture, so the lines of the first run are not counted with those of the second.
    testing::LogCapture again;
    r.run();
    // Nothing had to move, so the list is not read a second time for the check.
    EXPECT_THAT(r.session.calls, ElementsAre("trackList"));
    // Five rows are Dialog, Score, Hits, "FX Folder" and "Music"; FX and MX lie inside folders and
    // are not counted.
    EXPECT_THAT(again.messages("[Reorder]", "ptsl"),
                ElementsAre("[Reorder] Pro Tools already has the order (5 rows)"));
}

TEST(ReorderTracksStep, RefusedMoveCostsOnlyItsPlacementThenTheCheckFails) {
    ReorderRun r;
    r.organiseReversed();
    r.session.refused = {"Score"};
    testing::LogCapture log;
    try {
        r.run();
        FAIL() << "the check passed";
    } catch (const ProToolsSessionError& e) {
        // The error carries the wanted order first and the actual one second. From Hits, Score,
        // Dialog, the refused move changes nothing, and Dialog then goes before Score where that
        // still stands, giving Hits, Dialog, Score.
        EXPECT_EQ(e, ProToolsSessionError::trackOrderNotApplied({"Dialog", "Score", "Hits"},
                                                                {"Hits", "Dialog", "Score"}));
    }
    // Dialog's placement still runs after Score's failed one.
    EXPECT_THAT(r.session.calls, ElementsAre("trackList", "moveTracks(Score, Hits)",
                                             "moveTracks(Dialog, Score)", "trackList"));
    EXPECT_THAT(log.messages("[Reorder] \"Score\"", "ptsl"),
                ElementsAre("[Reorder] \"Score\" left where it was: refused"));
}

// A stop after a move or during one starts no further placement; the check still runs, and a move the
// stop cut short is only noted.
TEST(ReorderTracksStep, CancellationStartsNoFurtherPlacementButTheCheckRuns) {
    struct Row {
        const char* what;
        bool duringTheMove;
        StepNames actual;
    };
    // The orders the check finds. A stop after the move leaves Score already before Hits; a stop
    // during it leaves the list untouched. Dialog stays last in both, as its placement is not
    // started.
    const std::vector<Row> rows{{"after the first move", false, {"Score", "Hits", "Dialog"}},
                                {"during the first move", true, {"Hits", "Score", "Dialog"}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Made anew for each row, because the signal, the session's hooks and its list all carry
        // state from a run.
        ReorderRun r;
        r.organiseReversed();
        const auto stop = [&r] { r.cancel.emit(asio::cancellation_type::terminal); };
        if (row.duringTheMove) {
            r.session.stoppedDuring = "Score";
            r.session.stop = stop;
        } else {
            r.session.afterMove = stop;
        }
        testing::LogCapture log;
        try {
            r.run();
            FAIL() << "the check passed";
        } catch (const ProToolsSessionError& e) {
            EXPECT_EQ(e, ProToolsSessionError::trackOrderNotApplied({"Dialog", "Score", "Hits"}, row.actual));
        }
        // The closing trackList is the check, which reads the session even though the step has
        // been cancelled.
        EXPECT_THAT(r.session.calls, ElementsAre("trackList", "moveTracks(Score, Hits)", "trackList"));
        // A move cut short by the stop must not appear as an error line, unlike a move the session
        // refused.
        for (const auto& line : log.lines())
            EXPECT_EQ(line.find("ERROR [ptsl] [Reorder] \"Score\""), std::string::npos) << line;
        // The note belongs to an interrupted move; a move that was completed before the stop
        // leaves none.
        EXPECT_EQ(log.messages("[Reorder] \"Score\" left where it was: stopped", "ptsl").size(),
                  row.duringTheMove ? 1u : 0u);
    }
}

TEST(ReorderTracksStep, FullTemporaryFolderEndsTheStepWithoutTheCheck) {
    ReorderRun r;
    r.organise();
    r.job.edited.tracks = {reorderTrack("Dialog", ClipCategory::speech),
                           reorderTrack("Hits", ClipCategory::sfx)};
    r.session.tracks = {listedTrack("Hits"), listedTrack("Dialog")};
    // Unlike a refused move, this failure ends the whole step at once: no further placement and no
    // closing trackList.
    r.session.temporaryFolderFull = true;
    EXPECT_THROW(r.run(), ProToolsSessionError);
    EXPECT_THAT(r.session.calls, ElementsAre("trackList", "moveTracks(Dialog, Hits)"));
}

TEST(ReorderTracksStep, MisplacedTrackLeftInsideFailsEvenInOrder) {
    ReorderRun r;
    r.organise();
    r.job.templateTrackNames = {"Music", "MX"};
    r.job.importSettings.categorySettings.categoryRows[ClipCategory::music].templateTrack = "MX";
    // With one track to order, the sequence itself cannot be wrong. The step fails solely because
    // Dialog is still inside the music folder after its move was refused.
    r.job.edited.tracks = {reorderTrack("Dialog", ClipCategory::speech)};
    r.session.tracks = {listedTrack("Music", Kind::basicFolder),
                        listedTrack("MX", Kind::audio, "Music"),
                        listedTrack("Dialog", Kind::audio, "Music")};
    r.session.refused = {"Dialog"};
    testing::LogCapture log;
    EXPECT_THROW(r.run(), ProToolsSessionError);
    // The misplaced tracks are named in the log, which tells this failure from one of plain order.
    EXPECT_THAT(log.messages("[Reorder] Still", "ptsl"),
                ElementsAre("[Reorder] Still inside a folder of another category: [\"Dialog\"]"));
}

} // namespace
} // namespace kadro
