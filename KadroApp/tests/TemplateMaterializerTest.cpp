// The template materialiser against the stand-in over real gRPC, in scratch folders: conversion and
// reuse, staging names, the sweep, refused base names, templates of one base name in two folders, and
// what each failure leaves behind.
#include "KadroApp/Pipeline/Template/TemplateFolderMark.h"
#include "KadroApp/Pipeline/Template/TemplateMaterialization.h"
#include "KadroApp/Pipeline/Template/TemplateMaterializer.h"
#include "StandIns/ProTools/StandInTesting/LiveSessionFixture.h"

#include "StandIns/ProTools/Fixtures/TemplateFixtures.h"
#include "StandIns/ProTools/Session/SessionFile.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using MaterializerFailure = TemplateMaterializer::Failure;
using standin::TemplateFixtures;
using standin::TemplateTrackNode;
using testing::ScratchFolder;

TEST(TemplateMaterializationTest, BaseNamesAndReuse) {
    // Only the last extension goes, so "Post.v2.ptxt" gives "Post.v2". A name that is nothing but
    // a leading dot and letters has no extension, so ".ptxt" stays whole, while "..ptxt" and
    // "...ptxt" shrink to the dot names refused below.
    const std::vector<std::pair<std::string, std::string>> bases{
        {"/T/Post.ptxt", "Post"}, {"/T/Post.v2.ptxt", "Post.v2"}, {"/T/.ptxt", ".ptxt"},    {"Post", "Post"},
        {"/T/..ptxt", "."},       {"/T/...ptxt", ".."},           {"/T/dir.x/Post", "Post"}};
    for (const auto& [path, base] : bases)
        EXPECT_EQ(TemplateMaterialization::baseName(path), base) << path;
    for (const std::string& refused :
         {std::string(), std::string("."), std::string(".."), std::string("a\0b", 3), std::string("a/b")})
        EXPECT_FALSE(TemplateMaterialization::isUsableBaseName(refused));

    const auto t = std::chrono::system_clock::time_point(1000s);
    // The template's date comes first, the copy's second. A copy of the same age or newer is
    // reused, one second older is not, and a date missing on either side means converting again.
    EXPECT_TRUE(TemplateMaterialization::shouldReuse(t, t));
    EXPECT_TRUE(TemplateMaterialization::shouldReuse(t, t + 1s));
    EXPECT_FALSE(TemplateMaterialization::shouldReuse(t, t - 1s));
    EXPECT_FALSE(TemplateMaterialization::shouldReuse(std::nullopt, t));
    EXPECT_FALSE(TemplateMaterialization::shouldReuse(t, std::nullopt));

    EXPECT_EQ(TemplateMaterialization::stagingGroupName(0, 1), "_norvi_9e3779b9");
    // The values fit the attempt times 9e3779b9 plus the seed, cut to 32 bits: twice 9e3779b9 is
    // 13c6ef372, which leaves 3c6ef372, and the seed's low half adds 1. The seed's upper half
    // leaves no trace.
    EXPECT_EQ(TemplateMaterialization::stagingGroupName(0x1'0000'0001, 2), "_norvi_3c6ef373");
}

// Takes its arguments by value because an asio coroutine does not start until it is awaited, by
// which time a temporary materializer at the call site could be gone. It also drops the result,
// leaving a plain awaitable<void> to cancel.
asio::awaitable<void> stoppedMaterializing(TemplateMaterializer materializer, std::string path,
                                           std::shared_ptr<LiveProToolsSession> facade) {
    auto converting = materializer.materialize(std::move(path), *facade);
    co_await std::move(converting);
}

class TemplateMaterializerTest : public testing::LiveSessionFixture {
protected:
    void SetUp() override {
        LiveSessionFixture::SetUp();
        standIn.host().withSessions([&](standin::SessionStore& s) {
            s.filesOnDisk = true;
            s.templatesRoot = templatesRoot();
        });
        openSession([](standin::StandInSession& s) { s.addTrack(audio("Dialog")); });
        facade = facadeFor();
    }

    fs::path supportRoot() const { return scratch / "Support"; }
    fs::path templatesRoot() const { return scratch / "Session Templates"; }
    fs::path materialized(const std::string& base) const {
        // The extension is appended, not replaced, so a base such as "Post.v2" would give
        // Post.v2/Post.v2.ptx and keep its inner dot.
        return supportRoot() / "norvi_templates" / base / (base + ".ptx");
    }

    // Its session-open waits on `openClock` when given, else on the one clock.
    TemplateMaterializer materializer(std::shared_ptr<Clock> openClock = nullptr) {
        // A new materializer per call, so what one conversion leaves for the next is found on disk
        // and not in memory. The time it sees is the fixture's `now`, which stands still unless a
        // test moves it.
        return TemplateMaterializer(supportRoot(), templatesRoot(),
                                    ConditionWait{10s, 500ms, openClock ? openClock : clock},
                                    ConditionWait{5s, 500ms, clock}, [this] { return now; });
    }

    // A template file of the stand-in's at scratch/{folder}/{base}.ptxt.
    fs::path writeTemplate(const std::string& folder, const std::string& base,
                           const std::vector<TemplateTrackNode>& tree) {
        const auto path = scratch / folder / (base + ".ptxt");
        standin::SessionFile::write(path, TemplateFixtures::session(base, tree));
        return path;
    }

    // Each table row's start: no conversions kept, the user's session open, a template to convert.
    fs::path afreshWithATemplate() {
        // remove_all accepts a missing path and a plain file alike. The second matters because one
        // failure row puts a file where the templates folder belongs.
        fs::remove_all(supportRoot());
        fs::remove_all(templatesRoot());
        // Opened again for each row, since some rows end with the user's session closed.
        openSession([](standin::StandInSession& s) { s.addTrack(audio("Dialog")); });
        return writeTemplate("Mine", "Post", TemplateFixtures::nestedFolders());
    }

    TemplateMaterializer::Result materialize(const fs::path& path) {
        return run(materializer().materialize(path.string(), *facade));
    }
    MaterializerFailure failureOf(const fs::path& path) {
        // Catches the materializer's own failure alone; an error of another type passes through
        // and fails the test under its own message.
        try {
            materialize(path);
        } catch (const MaterializerFailure& f) {
            return f;
        }
        ADD_FAILURE() << "expected a materialiser failure";
        // Reached after the test has already been marked as failed; it is there so that the
        // function has something to return.
        return MaterializerFailure(MaterializerFailure::Case::templateNotFound, "");
    }

    std::vector<std::string> stagingGroups() {
        std::vector<std::string> out;
        // With an error code the iterator comes out empty instead of throwing when the folder is
        // missing or is a plain file, and both happen in these tests. The result is then an empty
        // list.
        std::error_code error;
        for (const auto& e : fs::directory_iterator(templatesRoot(), error))
            if (e.path().filename().string().starts_with("_norvi_"))
                out.push_back(e.path().filename().string());
        return out;
    }
    bool userSessionOpen() {
        return standIn.host().withSessions(
            [](standin::SessionStore& s) { return s.current() && s.current()->name == "Reel 1"; });
    }
    std::size_t creations() { return requestsOf(ptsl::CId_CreateSession).size(); }

    static void setModified(const fs::path& path, std::chrono::system_clock::time_point when) {
        // File times run on file_clock, whose epoch may differ from the system clock's, hence the
        // conversion.
        fs::last_write_time(path, std::chrono::file_clock::from_sys(when));
    }

    // Whether a ptsl log message is exactly `line`.
    bool logged(const std::string& line) const {
        const auto all = log.messages(line, "ptsl");
        return std::find(all.begin(), all.end(), line) != all.end();
    }

    ScratchFolder scratch;
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
    std::shared_ptr<LiveProToolsSession> facade;
};

TEST_F(TemplateMaterializerTest, OtherPathsPassThroughAndMissingTemplatesAreRefused) {
    const auto result = materialize("/nowhere/Mix.ptx");
    EXPECT_EQ(result, (TemplateMaterializer::Result{"/nowhere/Mix.ptx", std::nullopt, false, std::nullopt}));
    // The upper-case extension still counts as a template: the path is refused as missing instead
    // of passing through like the .ptx above.
    const auto missing = failureOf("/nowhere/Mix.PTXT");
    EXPECT_EQ(missing, MaterializerFailure(MaterializerFailure::Case::templateNotFound, "/nowhere/Mix.PTXT"));
    EXPECT_STREQ(missing.what(), "templateNotFound(path: \"/nowhere/Mix.PTXT\")");
    EXPECT_TRUE(requests().empty());
}

TEST_F(TemplateMaterializerTest, ConvertsThenReusesByDate) {
    const auto path = writeTemplate("Mine", "Post", TemplateFixtures::nestedFolders());
    const std::vector<std::string> names{"DX", "Dialog", "FX", "Amb", "Wind"};

    const auto converted = materialize(path);
    EXPECT_EQ(converted.sessionPath, materialized("Post").string());
    EXPECT_EQ(converted.trackNames, names);
    EXPECT_TRUE(converted.wasConverted);
    ASSERT_TRUE(converted.tracks);
    EXPECT_EQ(converted.tracks->size(), 5u);
    EXPECT_TRUE(fs::exists(materialized("Post")));
    EXPECT_TRUE(stagingGroups().empty());
    EXPECT_TRUE(userSessionOpen());
    // Still just "Dialog": the template's five tracks were read in a session of their own and none
    // reached the user's.
    EXPECT_EQ(session().tracks.size(), 1u);
    EXPECT_TRUE(logged("[Template] Converting \"Post\" (previous session: /Sessions/Reel 1/Reel 1.ptx)"));

    // Same date as the template: reused without Pro Tools, names from the cache.
    const auto templateDate = TemplateFolderMark::systemTime(fs::last_write_time(path));
    setModified(materialized("Post"), templateDate);
    const auto before = requests().size();
    const auto reused = materialize(path);
    EXPECT_EQ(reused,
              (TemplateMaterializer::Result{materialized("Post").string(), names, false, std::nullopt}));
    EXPECT_EQ(requests().size(), before);

    // A missing cache: reused, no names.
    fs::remove(supportRoot() / "norvi_templates" / "Post" / "kadro-template-tracks.json");
    EXPECT_EQ(materialize(path).trackNames, std::nullopt);

    // One second older than the template: converted again.
    setModified(materialized("Post"), templateDate - 1s);
    EXPECT_TRUE(materialize(path).wasConverted);
    // Four calls, two creations: the first and the last. The call without a cache therefore did
    // not convert, although it had no names to give.
    EXPECT_EQ(creations(), 2u);
}

TEST_F(TemplateMaterializerTest, WithoutAnOpenSessionNothingIsClosedOrReopened) {
    standIn.host().withSessions([](standin::SessionStore& s) { s.close(false); });
    const auto path = writeTemplate("Mine", "Post", TemplateFixtures::nestedFolders());
    EXPECT_TRUE(materialize(path).wasConverted);
    // The materializer reopens what it found open; here that was nothing, so no open request may
    // be sent.
    EXPECT_TRUE(requestsOf(ptsl::CId_OpenSession).empty());
    EXPECT_EQ(requestsOf(ptsl::CId_CloseSession).size(), 1u); // the template session only
}

TEST_F(TemplateMaterializerTest, AnUnreadableTrackListOnlyLeavesTheTracksOut) {
    const auto path = writeTemplate("Mine", "Post", TemplateFixtures::nestedFolders());
    // The fault hits the second read, after the names are in. A fault on the first read ends the
    // conversion with an error, as the failure table further down shows.
    standIn.host().stage(ptsl::CId_GetTrackList, {}, 2); // the names are read first, then the list
    const auto result = materialize(path);
    EXPECT_TRUE(result.wasConverted);
    EXPECT_EQ(result.trackNames->size(), 5u);
    EXPECT_EQ(result.tracks, std::nullopt);
    EXPECT_TRUE(userSessionOpen());
}

TEST_F(TemplateMaterializerTest, TemplatesOfOneBaseNameInTwoFoldersAreNeverMixedUp) {
    const auto a = writeTemplate("A", "Post", {TemplateTrackNode::audio("From A")});
    const auto b = writeTemplate("B", "Post", {TemplateTrackNode::audio("From B")});
    EXPECT_EQ(materialize(a).trackNames, std::vector<std::string>{"From A"});
    // The copy is newer than B, but was made from A.
    setModified(b, now - 1h);
    const auto forB = materialize(b);
    EXPECT_TRUE(forB.wasConverted);
    EXPECT_EQ(forB.trackNames, std::vector<std::string>{"From B"});
    // Both templates share one materialized folder, so converting B replaced A's copy and A has to
    // be converted again. The call after that finds its own copy and reuses it.
    EXPECT_TRUE(materialize(a).wasConverted);
    EXPECT_FALSE(materialize(a).wasConverted);
}

TEST_F(TemplateMaterializerTest, ATakenStagingNameMovesOnAndIsLeftAlone) {
    // Must be derived just as the materializer derives its seed, from `now` in microseconds;
    // otherwise the folder made below would not be the first name it tries.
    const auto seed = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
    const auto taken = templatesRoot() / TemplateMaterialization::stagingGroupName(seed, 1);
    ScratchFolder::write(taken / "Someone's.ptxt", "theirs");
    const auto path = writeTemplate("Mine", "Post", TemplateFixtures::nestedFolders());

    materialize(path);
    const auto created = sent(PTSLCommand::createSession);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]["template_group"], TemplateMaterialization::stagingGroupName(seed, 2));
    EXPECT_EQ(ScratchFolder::contents(taken / "Someone's.ptxt"), "theirs");
    // The group left is the one that was there before; the materializer's own, from the second
    // attempt, has been removed.
    EXPECT_EQ(stagingGroups(), std::vector<std::string>{taken.filename().string()});
}

TEST_F(TemplateMaterializerTest, SweepRemovesOnlyMarkedGroupsOlderThanAnHour) {
    const TemplateFolderMark::Source source{"/T/Post.ptxt", 1, 2};
    const auto group = [&](const std::string& name, std::chrono::seconds age, bool marked) {
        const auto folder = templatesRoot() / name;
        fs::create_directories(folder);
        if (marked) TemplateFolderMark::write(folder, source);
        // Set last, because writing the mark into the folder updates the folder's modification
        // time and would make it look new.
        setModified(folder, now - age);
        return folder;
    };
    const auto old = group("_norvi_00000001", 3601s, true);
    // Exactly one hour is not yet old enough; the group above, one second older, is.
    const auto hour = group("_norvi_00000002", 3600s, true);
    const auto unmarked = group("_norvi_00000003", 7200s, false);
    const auto other = group("Film", 7200s, true);
    const auto elsewhere = group("../Elsewhere", 7200s, true);
    // The link has the right prefix and leads to a marked folder two hours old, so a sweep that
    // followed links would take it. The check below fails if either the link or its target goes.
    fs::create_directory_symlink(elsewhere, templatesRoot() / "_norvi_00000004");
    ScratchFolder::write(templatesRoot() / "_norvi_00000005", "a file");

    materializer().sweepOrphans();
    EXPECT_FALSE(fs::exists(old));
    for (const auto& kept : {hour, unmarked, other, elsewhere, templatesRoot() / "_norvi_00000004",
                             templatesRoot() / "_norvi_00000005"})
        EXPECT_TRUE(fs::exists(kept)) << kept;
    EXPECT_TRUE(logged("[Template] Swept the leftover group _norvi_00000001"));
}

TEST_F(TemplateMaterializerTest, DotNamesAreRefusedBeforeAnythingIsTouched) {
    // Witnesses for the two dot names: "." would stand for norvi_templates itself and ".." for the
    // support folder above it, so clearing the "old copy" of such a template would take these
    // files along.
    ScratchFolder::write(supportRoot() / "norvi_templates" / "Keep" / "Keep.ptx", "kept");
    ScratchFolder::write(supportRoot() / "settings.json", "{}");
    for (const std::string name : {"..ptxt", "...ptxt"}) {
        const auto path = scratch / "Mine" / name;
        standin::SessionFile::write(path, TemplateFixtures::session("X", TemplateFixtures::nestedFolders()));
        EXPECT_EQ(failureOf(path).kind(), MaterializerFailure::Case::stagingFailed) << name;
    }
    EXPECT_EQ(ScratchFolder::contents(supportRoot() / "norvi_templates" / "Keep" / "Keep.ptx"), "kept");
    EXPECT_TRUE(fs::exists(supportRoot() / "settings.json"));
    EXPECT_FALSE(fs::exists(templatesRoot()));
    EXPECT_TRUE(requests().empty());
    EXPECT_TRUE(userSessionOpen());
}

TEST_F(TemplateMaterializerTest, EachFailureLeavesTheUserSessionOpenAndTidy) {
    struct Row {
        const char* what;
        std::function<void()> arrange;
        std::optional<MaterializerFailure::Case> failure; // none: the live session's own error
        bool materializedLeft;
    };
    // Returns a closure to be run later, so the command and count are captured by value. `nth`
    // picks the request that fails: for closing, the first is the user's session and the second
    // the template's.
    const auto fault = [this](ptsl::CommandId command, std::uint64_t nth = 1) {
        return [this, command, nth] { standIn.host().stage(command, {}, nth); };
    };
    const std::vector<Row> rows{
        {"staging fails", [this] { ScratchFolder::write(templatesRoot(), "a file"); },
         MaterializerFailure::Case::stagingFailed, false},
        {"the user's session does not close", fault(ptsl::CId_CloseSession),
         MaterializerFailure::Case::couldNotCloseSession, false},
        {"creation fails", fault(ptsl::CId_CreateSession), MaterializerFailure::Case::createFailed, false},
        {"the created session never shows", [this] { scriptBody(PTSLCommand::createSession, "{}"); },
         MaterializerFailure::Case::sessionNeverOpened, false},
        {"the track names cannot be read", fault(ptsl::CId_GetTrackList), std::nullopt, false},
        {"the template session does not close", fault(ptsl::CId_CloseSession, 2), std::nullopt, false},
        {"the user's session does not come back", fault(ptsl::CId_OpenSession),
         MaterializerFailure::Case::sessionNotRestored, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const auto path = afreshWithATemplate();
        // Runs after the fresh start, which would otherwise delete the file that the first row
        // puts in place of the templates folder.
        row.arrange();
        // Stays empty both for an error of another type and for no error at all; `threw` tells the
        // two apart.
        std::optional<MaterializerFailure::Case> thrown;
        bool threw = false;
        try {
            materialize(path);
        } catch (const MaterializerFailure& f) {
            threw = true;
            thrown = f.kind();
        } catch (const std::exception&) {
            threw = true;
        }
        EXPECT_TRUE(threw);
        EXPECT_EQ(thrown, row.failure);
        EXPECT_EQ(fs::exists(materialized("Post")), row.materializedLeft);
        EXPECT_TRUE(stagingGroups().empty());
        if (row.failure != MaterializerFailure::Case::sessionNotRestored) {
            EXPECT_TRUE(userSessionOpen());
        }
    }
}

// A stop that cuts a conversion short ends it as an abort, with no failure of the template's (not
// createFailed, sessionNeverOpened nor sessionNotRestored), once the user's session is reopened: the
// reopen runs to its end, bounded by its own waits, and only its own failure is an error.
TEST_F(TemplateMaterializerTest, AStopDuringAConversionIsAnAbortAfterTheUserSessionIsBack) {
    enum class Stop { inTheClose, inTheCreation, inTheCreatedSessionWait, inTheReopen };
    struct Row {
        const char* what;
        std::function<void()> arrange;
        Stop at;
        bool back; // else the reopen is refused
    };
    const auto heldCreation = [this] {
        standin::ScriptedReply held;
        // Far longer than the test should take, so it is the stop that ends the call and not the
        // reply.
        held.delay = std::chrono::minutes(2);
        script(ptsl::CId_CreateSession, held);
    };
    const std::vector<Row> rows{
        {"the close, which Pro Tools carries out before its reply", [this] {
             standin::ScriptedReply closing;
             closing.hostAnswers = true;
             closing.delay = std::chrono::minutes(2);
             script(ptsl::CId_CloseSession, closing);
         }, Stop::inTheClose, true},
        {"the creation", heldCreation, Stop::inTheCreation, true},
        {"the wait for the created session", [this] { scriptBody(PTSLCommand::createSession, "{}"); },
         Stop::inTheCreatedSessionWait, true},
        {"the reopen, which Pro Tools carries out late", [this] {
             // Pro Tools opens the session once the reply's delay has passed, not when the call ends.
             standin::ScriptedReply late;
             late.body = "{}";
             late.delay = std::chrono::milliseconds(200);
             late.holdUntil = [this] {
                 openSession([](standin::StandInSession& s) { s.addTrack(audio("Dialog")); });
                 return true;
             };
             script(ptsl::CId_OpenSession, late);
         }, Stop::inTheReopen, true},
        {"the creation, the reopen then refused", [&] {
             heldCreation();
             // The stop lands in the creation, and the fault then meets the reopen that follows
             // it.
             standIn.host().stage(ptsl::CId_OpenSession, {});
         }, Stop::inTheCreation, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const auto path = afreshWithATemplate();
        row.arrange();
        // The log and the request lists keep growing from row to row, so each row notes where it
        // starts and looks at what came after.
        const auto before = log.lines().size();
        // Sleeps on this clock last until someone advances it, and nobody does. The wait for the
        // created session therefore cannot time out before the stop, and a parked sleep shows that
        // the wait has begun.
        auto parking = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
        const auto creations = requestsOf(ptsl::CId_CreateSession).size();
        const auto opens = requestsOf(ptsl::CId_OpenSession).size();
        const auto closes = requestsOf(ptsl::CId_CloseSession).size();
        const std::function<bool()> reached = [&] {
            switch (row.at) {
            case Stop::inTheClose: return requestsOf(ptsl::CId_CloseSession).size() > closes;
            case Stop::inTheCreation: return requestsOf(ptsl::CId_CreateSession).size() > creations;
            case Stop::inTheCreatedSessionWait: return parking->parkedSleeps() > 0;
            case Stop::inTheReopen: return requestsOf(ptsl::CId_OpenSession).size() > opens;
            }
            return false;
        };
        const auto failure =
            cancelledOnce(stoppedMaterializing(materializer(parking), path.string(), facade), reached);
        EXPECT_TRUE(isAbortFailure(failure)) << (failure ? describeFailure(failure) : "no failure");
        EXPECT_EQ(userSessionOpen(), row.back);
        const auto lines = log.lines();
        std::vector<std::string> errors;
        for (auto line = lines.begin() + static_cast<std::ptrdiff_t>(before); line != lines.end(); ++line)
            if (line->find("ERROR [ptsl]") != std::string::npos) errors.push_back(*line);
        // A stop is not an error in itself; the one line allowed comes from the reopen that was
        // refused.
        EXPECT_EQ(errors.size(), row.back ? 0u : 1u) << ::testing::PrintToString(errors);
        const std::string outcome = std::string("[Template] Stopped during the conversion; /Sessions/Reel 1/Reel 1.ptx") +
                                    (row.back ? " is open again" : " is not open again");
        EXPECT_TRUE(logged(outcome));
        EXPECT_TRUE(stagingGroups().empty());
    }
}

TEST_F(TemplateMaterializerTest, AnEmptyTemplateLeavesNoMaterializedFolder) {
    const auto path = writeTemplate("Mine", "Bare", {});
    // The failure carries the template's base name, whereas templateNotFound carries the full
    // path.
    EXPECT_EQ(failureOf(path), MaterializerFailure(MaterializerFailure::Case::emptyTemplate, "Bare"));
    // Looks for the folder and not just the .ptx in it, since an empty folder left behind would
    // count as a leftover too.
    EXPECT_FALSE(fs::exists(supportRoot() / "norvi_templates" / "Bare"));
    EXPECT_TRUE(stagingGroups().empty());
    EXPECT_TRUE(userSessionOpen());
}

} // namespace
} // namespace kadro
