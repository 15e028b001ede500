// The template-at-top step against a session double that keeps a track list: when it imports, where
// the template lands, how colliding session tracks are set aside and restored, and what each failure
// leaves behind.
#include "KadroApp/Pipeline/Steps/TemplateAtTopStep.h"
#include "KadroApp/KadroAppFixtures/ScriptedProToolsSession.h"
#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/tests/ListedTrack.h"

#include "KadroShared/Testing/LogCapture.h"

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/use_future.hpp>

#include <gmock/gmock.h>

#include <algorithm>

namespace kadro {
namespace {

using testing::listedTrack;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using TopKind = ProToolsTrackInfo::Kind;
using TopNames = std::vector<std::string>;

// Takes the parent before the kind, the reverse of listedTrack, so a nested audio track can be
// written without naming its kind.
ProToolsTrackInfo topTrack(std::string name, std::string parent = {}, TopKind kind = TopKind::audio) {
    return listedTrack(std::move(name), kind, std::move(parent));
}
ProToolsTrackInfo topFolder(std::string name, std::string parent = {}) {
    return topTrack(std::move(name), std::move(parent), TopKind::basicFolder);
}

// A session whose track list the step's calls change. An import lands the template's tracks before the
// selected track (or last when nothing is selected); a new track whose name is taken gets " 1" appended.
class TemplateTopSession : public testing::ScriptedProToolsSession {
public:
    // Top to bottom as in the session. Tests fill it before the run and read it afterwards through
    // names(), which leaves no entry in calls.
    std::vector<ProToolsTrackInfo> tracks;
    // An import inserts these unchanged, without the " 1" that createTrack adds, so a name the
    // session holds already is in the list twice afterwards.
    std::vector<ProToolsTrackInfo> templateTracks;
    bool importFails = false;
    int listFailuresAfterImport = 0; // how many track-list reads fail once the template is in
    // When false, a rename to a name ending in "-zk" reports success but changes nothing, so the
    // step can notice it only by reading the list again.
    bool keepsTemporaryNames = true;
    // Matched against the current name, not the wanted one: "Dialog-zk" refuses the rename back
    // but lets the setting aside through.
    std::set<std::string> refusedRenames;
    // Names that deleteTracks hands back as left over instead of throwing.
    std::set<std::string> undeletable;

    asio::awaitable<std::vector<ProToolsTrackInfo>> trackList() override {
        // Recorded before the possible throw, so a failed read still shows up in calls. Reads made
        // before the import do not use up the failures.
        calls.push_back("trackList");
        if (imported_ && listFailuresAfterImport > 0) {
            --listFailuresAfterImport;
            throw std::runtime_error("Pro Tools is busy");
        }
        co_return tracks;
    }
    // Not touched by listFailuresAfterImport: names stay readable while trackList throws.
    asio::awaitable<std::vector<std::string>> trackNames(bool) override {
        calls.push_back("trackNames");
        co_return names();
    }
    asio::awaitable<void> createTrack(std::string named, std::int64_t,
                                      std::optional<std::string> before) override {
        calls.push_back("createTrack(" + named + ", " + before.value_or("end") + ")");
        // Tried once: with "T" taken the new track is "T 1", even if "T 1" exists too. The caller
        // is not told, so the step has to read the names to learn what its placeholder is called.
        if (has(named)) named += " 1";
        tracks.insert(at(before.value_or("")), topTrack(named));
        co_return;
    }
    asio::awaitable<void> selectTracks(std::vector<std::string> names) override {
        calls.push_back("selectTracks(" + names.at(0) + ")");
        // Keeps the first name as the insertion point of the next import; an empty list throws
        // from at(0).
        selected_ = names.at(0);
        co_return;
    }
    asio::awaitable<void> importTemplateSession(std::string path) override {
        calls.push_back("importTemplateSession(" + path + ")");
        // Throws before the list changes, so a failed import leaves no template track behind.
        if (importFails) throw std::runtime_error("The import failed");
        // With nothing selected, or a selection that no longer exists, at() gives the end and the
        // tracks are appended.
        tracks.insert(at(selected_), templateTracks.begin(), templateTracks.end());
        imported_ = true;
        co_return;
    }
    asio::awaitable<void> settle(std::int64_t ms) override {
        // Records the requested pause without waiting, so the tests can check its length at no
        // cost in time.
        calls.push_back("settle(" + std::to_string(ms) + ")");
        co_return;
    }
    asio::awaitable<void> renameTrack(std::string current, std::string to) override {
        calls.push_back("renameTrack(" + current + ", " + to + ")");
        if (refusedRenames.contains(current)) throw std::runtime_error("Rename refused");
        if (!keepsTemporaryNames && to.ends_with("-zk")) co_return;
        // Renames each track of that name, and moves children along by their parent's name. With
        // two tracks called "Dialog" both would change, so the session's own must carry its
        // temporary name before the import brings in the second.
        for (auto& t : tracks) {
            if (t.name == current) t.name = to;
            if (t.parentFolder == current) t.parentFolder = to;
        }
        co_return;
    }
    asio::awaitable<std::vector<std::string>> deleteTracks(std::vector<std::string> named) override {
        std::string call = "deleteTracks(";
        for (std::size_t i = 0; i < named.size(); ++i)
            call += (i ? ", " : "") + named[i];
        calls.push_back(call + ")");
        std::vector<std::string> left;
        for (const auto& n : named) {
            if (undeletable.contains(n)) {
                left.push_back(n);
                continue;
            }
            // Removes each track of that name, not just the first, and leaves a folder's children
            // in the list. A template copy must therefore go before the set-aside track gets its
            // name back, or both would vanish.
            std::erase_if(tracks, [&](const ProToolsTrackInfo& t) { return t.name == n; });
        }
        co_return left;
    }

    TopNames names() const {
        TopNames out;
        for (const auto& t : tracks)
            out.push_back(t.name);
        return out;
    }

private:
    bool has(const std::string& name) const {
        return std::any_of(tracks.begin(), tracks.end(),
                           [&](const ProToolsTrackInfo& t) { return t.name == name; });
    }
    // First exact match from the top, or end() when there is none, which as an insertion point
    // means last.
    std::vector<ProToolsTrackInfo>::iterator at(const std::string& name) {
        return std::find_if(tracks.begin(), tracks.end(),
                            [&](const ProToolsTrackInfo& t) { return t.name == name; });
    }

    std::string selected_;
    bool imported_ = false;
};

// One run of the step over the double: a speech route to "DX" and a music route to "MX", a template
// holding DX ⊃ {DX Main, Dialog} and MX, and a session holding "Dialog" and "Speech A".
struct TopRun {
    // Routes are cleared first so that just DX and MX are required, whatever the default settings
    // name. "Dialog" is the one name that template and session share, so the plain run has one
    // collision.
    TopRun() {
        job.templatePath = "/Templates/Post.ptx";
        clearRoutes();
        job.importSettings.categorySettings.categoryRows[ClipCategory::speech].templateTrack = "DX";
        job.importSettings.categorySettings.categoryRows[ClipCategory::music].templateTrack = "MX";
        job.templateTrackNames = {"DX", "DX Main", "Dialog", "MX"};
        session.templateTracks = {topFolder("DX"), topTrack("DX Main", "DX"), topTrack("Dialog", "DX"),
                                  topTrack("MX")};
        session.tracks = {topTrack("Dialog"), topTrack("Speech A")};
    }

    // No category or subcategory row names a template track.
    void clearRoutes() {
        auto& settings = job.importSettings.categorySettings;
        for (auto& [category, row] : settings.categoryRows)
            row.templateTrack.reset();
        for (auto& [bucket, row] : settings.bucketRows)
            row.templateTrack.reset();
    }

    // Runs the step; it never fails.
    void run() {
        // Lives for this run alone; what the tests check is copied out of it below.
        ImportRunContext context(job, session, nullptr);
        TemplateAtTopStep step(ImportRow::preparingTracks,
                               TemplateMaterializer("/nowhere", "/nowhere", {}, {}));
        asio::io_context io;
        auto done = asio::co_spawn(io, step.run(context), asio::use_future);
        // The coroutine runs on this thread inside io.run(), so the future is ready by the time
        // get() is called; waiting on it earlier would block for good. get() also rethrows what
        // escapes the step, which fails the test.
        io.run();
        done.get();
        warnings.clear();
        for (const auto& w : context.warningDetails)
            warnings.push_back(w.message);
        temporaries.clear();
        for (const auto& t : context.temporaryNames)
            temporaries.push_back(t.temporary + " -> " + t.original);
    }
    TopNames templateLog() const { return log.messages("[Template]", "ptsl"); }

    ImportJob job;
    TemplateTopSession session;
    TopNames warnings;
    TopNames temporaries; // left for the job's end to warn of
    testing::LogCapture log;
};

// Inheriting TopRun lets a test use job, session and run() directly. The table tests build a
// TopRun per case instead, so that no case sees another's tracks or calls.
class TemplateAtTopStepTest : public ::testing::Test, public TopRun {};

TEST_F(TemplateAtTopStepTest, ImportsNothingWhenNothingIsMissingOrTheJobAsksForNothing) {
    struct Case {
        const char* what;
        std::function<void(TopRun&)> arrange;
        TopNames calls;
        TopNames logged;
    };
    // Ordered by how far the step gets: the first four cases stop before any call to Pro Tools,
    // the last three after a single read of the track list.
    const std::vector<Case> cases{
        {"template tracks off",
         [](auto& t) { t.job.importsTemplateTracks = false; },
         {},
         {"[Template] Template tracks off for this import"}},
        {"no routes", [](auto& t) { t.clearRoutes(); }, {}, {}},
        {"routes without a template",
         [](auto& t) { t.job.templatePath.reset(); },
         {},
         {"[Template] Template tracks requested but no template chosen: the matching will skip them"}},
        {"a .ptxt template",
         [](auto& t) { t.job.templatePath = "/Templates/Post.PTXT"; },
         {},
         {"[Template] A .ptxt cannot be imported from the panel: template tracks skipped"}},
        {"every required name present exactly",
         [](auto& t) {
             // "DX Main" and "Dialog" are absent, yet nothing is imported: what counts here is the
             // names the routes ask for, not the whole template.
             t.session.tracks = {topTrack("MX"), topTrack("DX")};
         },
         {"trackList"},
         {"[Template] The template tracks needed are already in the session"}},
        {"required names present only canonically, and every row too",
         [](auto& t) {
             // The exact check finds DX and MX missing, then the looser one, which ignores case, a
             // "(Stereo)" suffix and trailing blanks, finds all four template rows present.
             t.session.tracks = {topTrack("dx (Stereo)"), topTrack("DX MAIN"), topTrack("dialog"),
                                 topTrack("MX ")};
         },
         {"trackList"},
         {"[Template] Importing the template first (missing: [\"DX\", \"MX\"])",
          "[Template] Every template track is in the session already: not imported"}},
        {"the template has none of the missing names",
         [](auto& t) {
             // The decision rests on the names listed in the job; the session's templateTracks
             // still hold DX and MX but are not consulted.
             t.job.templateTrackNames = {"FX", "Foley"};
         },
         {"trackList"},
         {"[Template] Importing the template first (missing: [\"DX\", \"MX\"])",
          "[Template] The template has none of [\"DX\", \"MX\"]: not imported"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TopRun t;
        c.arrange(t);
        const auto before = t.session.names();
        t.run();
        EXPECT_EQ(t.session.calls, c.calls);
        EXPECT_EQ(t.templateLog(), c.logged);
        EXPECT_EQ(t.session.names(), before);
        EXPECT_THAT(t.warnings, IsEmpty());
    }
}

TEST_F(TemplateAtTopStepTest, AnEmptySessionTakesTheTemplateWithoutAPlaceholder) {
    // With no track to land above there is nothing to create, select, settle or delete, and
    // appending to an empty list is already the top.
    session.tracks.clear();
    run();
    EXPECT_THAT(session.calls, ElementsAre("trackList", "importTemplateSession(/Templates/Post.ptx)"));
    EXPECT_THAT(session.names(), ElementsAre("DX", "DX Main", "Dialog", "MX"));
    EXPECT_EQ(templateLog().back(), "[Template] Template imported into the empty session");
}

TEST_F(TemplateAtTopStepTest, WithoutTemplateRowsTheTemplateLandsAboveTheTopTrack) {
    // Without the template's names no collision can be foreseen, so nothing is set aside and the
    // list is not read again for copies. An empty name list does not stop the import, unlike a
    // filled one that lacks the missing names.
    job.templateTrackNames.clear();
    session.templateTracks = {topFolder("DX"), topTrack("DX Main", "DX"), topTrack("MX")};
    session.tracks = {topTrack("NORVITEMPTRACK"), topTrack("Speech A")};
    run();
    // The new placeholder got a name of its own; the session's own track of that name stays.
    EXPECT_THAT(session.calls,
                ElementsAre("trackList", "createTrack(NORVITEMPTRACK, NORVITEMPTRACK)", "trackNames",
                            "selectTracks(NORVITEMPTRACK 1)", "importTemplateSession(/Templates/Post.ptx)",
                            "settle(500)", "deleteTracks(NORVITEMPTRACK 1)"));
    EXPECT_THAT(session.names(), ElementsAre("DX", "DX Main", "MX", "NORVITEMPTRACK", "Speech A"));
    EXPECT_EQ(templateLog().back(), "[Template] Template tracks imported at the top");
}

TEST_F(TemplateAtTopStepTest, CollidingSessionTracksAreSetAsideAndTheTemplatesCopiesDeleted) {
    run();
    // The second trackList checks that "Dialog-zk" was kept, and the placeholder goes above it
    // because it is the top track by then. After the import the list is DX, DX Main, Dialog, MX,
    // NORVITEMPTRACK, Dialog-zk, Speech A; placeholder and copy are deleted before the rename
    // back, while "Dialog" still means the copy alone.
    EXPECT_THAT(session.calls,
                ElementsAre("trackList", "renameTrack(Dialog, Dialog-zk)", "trackList",
                            "createTrack(NORVITEMPTRACK, Dialog-zk)", "trackNames",
                            "selectTracks(NORVITEMPTRACK)", "importTemplateSession(/Templates/Post.ptx)",
                            "settle(500)", "deleteTracks(NORVITEMPTRACK)", "trackList",
                            "deleteTracks(Dialog)", "renameTrack(Dialog-zk, Dialog)", "trackNames"));
    EXPECT_THAT(session.names(), ElementsAre("DX", "DX Main", "MX", "Dialog", "Speech A"));
    EXPECT_THAT(warnings, IsEmpty());
    // The 4 counts what came in, before the copy of "Dialog" is taken out again; 3 of them stay.
    EXPECT_THAT(templateLog(),
                ::testing::Contains("[Template] 4 track(s) imported, 1 copies of the session's own deleted"));
}

TEST_F(TemplateAtTopStepTest, ACopyFolderHoldingTracksTheSessionLackedIsKept) {
    job.templateTrackNames = {"DX", "DX Main", "MX"};
    // Only MX is missing, but DX collides and is set aside. The imported DX folder holds "DX
    // Main", new to this session, so it stays and the session ends with two tracks called DX.
    session.tracks = {topTrack("DX"), topTrack("Speech A")};
    run();
    EXPECT_THAT(session.names(), ElementsAre("DX", "DX Main", "Dialog", "MX", "DX", "Speech A"));
    EXPECT_THAT(warnings, ElementsAre("Duplicated template track(s) were kept because they hold tracks the "
                                      "session lacked: DX"));
}

TEST_F(TemplateAtTopStepTest, FailuresRestoreTheSetAsideTracksAndWarn) {
    struct Case {
        const char* what;
        std::function<void(TemplateTopSession&)> arrange;
        TopNames names;
        TopNames warnings;
        TopNames temporaries;
    };
    // Each case starts from the plain run, in which "Dialog" is set aside. Two track-list reads
    // come before the import, so one failure hits the third read and leaves the fourth for the
    // cleanup, while two failures take both and the copy can't be told apart. A refused rename
    // back gives no warning here, just an entry in temporaries.
    const std::vector<Case> cases{
        {"the track read after the import fails once: the copy goes before the rename back",
         [](auto& s) { s.listFailuresAfterImport = 1; },
         {"DX", "DX Main", "MX", "Dialog", "Speech A"},
         {"The template tracks could not be imported: Pro Tools is busy"},
         {}},
        {"the track list stays unreadable: the copy stays, the name still comes back",
         [](auto& s) { s.listFailuresAfterImport = 2; },
         {"DX", "DX Main", "Dialog", "MX", "Dialog", "Speech A"},
         {"The template tracks could not be imported: Pro Tools is busy"},
         {}},
        {"the import fails",
         [](auto& s) { s.importFails = true; },
         {"Dialog", "Speech A"},
         {"The template tracks could not be imported: The import failed"},
         {}},
        {"a set-aside track cannot get its name back",
         [](auto& s) { s.refusedRenames = {"Dialog-zk"}; },
         {"DX", "DX Main", "MX", "Dialog-zk", "Speech A"},
         {},
         {"Dialog-zk -> Dialog"}},
        {"Pro Tools does not keep the temporary names",
         [](auto& s) { s.keepsTemporaryNames = false; },
         {"DX", "DX Main", "Dialog", "MX", "Dialog", "Speech A"},
         {},
         {}},
        {"the placeholder cannot be deleted",
         [](auto& s) { s.undeletable = {"NORVITEMPTRACK"}; },
         {"DX", "DX Main", "MX", "NORVITEMPTRACK", "Dialog", "Speech A"},
         {"A placeholder track is left in the session: delete \u201CNORVITEMPTRACK\u201D by hand"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TopRun t;
        c.arrange(t.session);
        t.run();
        EXPECT_EQ(t.session.names(), c.names);
        EXPECT_EQ(t.warnings, c.warnings);
        EXPECT_EQ(t.temporaries, c.temporaries);
    }
}

TEST_F(TemplateAtTopStepTest, AFailedSetAsideRenamesBackAndImportsBesideTheSessionTracks) {
    job.templateTrackNames = {"DX", "Dialog", "Speech A", "Score", "MX"};
    // All three tracks collide. "Dialog" is renamed first, then "Speech A" refuses, so the step
    // has one rename to undo before it goes on.
    session.tracks = {topTrack("Dialog"), topTrack("Speech A"), topTrack("Score")};
    session.templateTracks = {topFolder("DX"), topTrack("Dialog", "DX"), topTrack("Speech A", "DX"),
                              topTrack("Score"), topTrack("MX")};
    session.refusedRenames = {"Speech A"};
    run();
    // Five template tracks above the three session tracks, with no copy deleted: once setting
    // aside is given up, duplicates are accepted.
    EXPECT_THAT(session.names(),
                ElementsAre("DX", "Dialog", "Speech A", "Score", "MX", "Dialog", "Speech A", "Score"));
    EXPECT_THAT(templateLog(),
                ::testing::Contains("[Template] Could not set \"Speech A\" aside (Rename refused): "
                                    "importing the template as V1 did"));
    // Exactly one: the undo happens when the set-aside fails, and the end of the step does not
    // repeat it.
    EXPECT_EQ(std::count(session.calls.begin(), session.calls.end(), "renameTrack(Dialog-zk, Dialog)"), 1);
}

} // namespace
} // namespace kadro
