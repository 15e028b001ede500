// The apply-movements step against the stand-in over real gRPC, every wait on a manual clock: spotting
// versus cut and paste, target tracks, readiness pauses, faults of the cut, the paste and the spot, and
// the renames after the moves.
#include "KadroApp/KadroAppFixtures/ForwardingProToolsSession.h"
#include "KadroApp/KadroAppFixtures/ScriptedProToolsSession.h"
#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/Pipeline/ImportStepError.h"
#include "KadroApp/Pipeline/Steps/ApplyMovementsStep.h"
#include "KadroApp/tests/MovementJobBuilder.h"
#include "StandIns/ProTools/StandInTesting/LiveSessionFixture.h"

#include "KadroShared/Testing/SessionTimecodeTable.h"

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/use_future.hpp>

#include <gmock/gmock.h>

namespace kadro::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Fault = standin::StagedFault::Kind;
using ClipAt = std::pair<std::string, std::int64_t>; // clip name, start
constexpr standin::ServiceVersion hostWithoutClipList{2024, 10, 0};

// Counts the step's user-interface checks: the edit selection link and the automation dialog.
class MovementUIChecksCounted : public ForwardingProToolsSession {
public:
    using ForwardingProToolsSession::ForwardingProToolsSession;
    asio::awaitable<void> linkEditSelection() override {
        ++links;
        return inner.linkEditSelection();
    }
    asio::awaitable<void> dismissAutomationMismatch() override {
        ++dismissals;
        return inner.dismissAutomationMismatch();
    }
    int links = 0;
    int dismissals = 0;
};

class ApplyMovementsOverTheStandIn : public LiveSessionFixture {
protected:
    // One clip on every channel of the track, with a clip-list id when `clipId` is set.
    static void place(standin::StandInSession& s, const std::string& track, const std::string& name,
                      std::int64_t start, std::int64_t end, std::string clipId = {},
                      std::int64_t channels = 1) {
        for (std::int64_t c = 1; c <= channels; ++c)
            s.clips.push_back({name, "file-" + name, track, start, 0, end - start, clipId, c});
    }
    static void fadeAt(standin::StandInSession& s, const std::string& track, standin::StandInFade::Kind kind,
                       std::int64_t start, std::int64_t end) {
        s.fades.push_back({kind, track, start, end, 1});
    }
    static standin::StandInTrack stereo(std::string name) {
        auto t = audio(std::move(name));
        t.format = standin::StandInTrack::Format::stereo;
        return t;
    }

    // Runs the step on the job; the error it ends with, or none.
    std::exception_ptr runStep(ProToolsSessionControlling& live) {
        context.emplace(
            jobs.job, live, [this](ImportRow, const std::string& detail) { details.push_back(detail); },
            clock);
        context->currentRow = ImportRow::applyingMovements;
        context->renamedForImport = renamedForImport;
        ApplyMovementsStep step("ApplyMovements", ImportRow::applyingMovements,
                                ImportFailurePolicy::continues);
        try {
            run(step.run(*context));
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }
    static ImportStepError stepError(std::exception_ptr failure) {
        try {
            if (failure) std::rethrow_exception(failure);
        } catch (const ImportStepError& e) {
            return e;
        }
        ADD_FAILURE() << "expected an ImportStepError";
        return ImportStepError("none");
    }

    // A track's clips (first channel) in time order, the separators of lone clips left out.
    std::vector<ClipAt> clipsOn(const std::string& track) {
        std::vector<ClipAt> out;
        for (const auto& c : session().clips)
            if (c.track == track && c.channel == 1 && !c.name.starts_with(separator)) out.emplace_back(c.name, c.start);
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        return out;
    }
    std::vector<std::string> fadesOn(const std::string& track) {
        std::vector<std::string> out;
        for (const auto& f : session().fades)
            if (f.track == track) out.push_back(f.rowName() + "@" + std::to_string(f.start));
        return out;
    }
    std::size_t count(ptsl::CommandId command) { return requestsOf(command).size(); }
    std::vector<std::string> movementLog(std::string_view prefix = "[Movements]") {
        return log.messages(prefix, "ptsl");
    }

    // Lone clips "C1".."Cn" of 48000 samples, 96000 apart on A, each moved to B; with clip-list ids when
    // `withIds`. A clip that stays ("Stay1"...) lies between each two, so each is a run of its own.
    static constexpr std::string_view separator = "Stay";
    void loneClips(int n, bool withIds) {
        jobs.track("A");
        jobs.track("B");
        openSession([&](standin::StandInSession& s) {
            s.addTrack(audio("A"));
            s.addTrack(audio("B"));
            for (int i = 1; i <= n; ++i) {
                place(s, "A", "C" + std::to_string(i), i * 96000, i * 96000 + 48000,
                      withIds ? "id" + std::to_string(i) : "");
                if (i < n) place(s, "A", std::string(separator) + std::to_string(i), i * 96000 + 60000, i * 96000 + 70000);
            }
        });
        for (int i = 1; i <= n; ++i)
            jobs.moveTo(jobs.clip("C" + std::to_string(i), "A", i * 96000, 48000), "B");
    }

    MovementJobBuilder jobs;
    std::map<std::string, std::string> renamedForImport;
    std::optional<ImportRunContext> context;
    std::vector<std::string> details;
};

class SpotOrCutAndPaste
    : public ApplyMovementsOverTheStandIn,
      public ::testing::WithParamInterface<std::pair<standin::ServiceVersion, std::size_t>> {};

// A lone clip with an id is spotted; a crossfaded pair and a clip behind a fade go by cut and paste with
// their fades, in one cut and paste over the free stretch between them. An older host has no clip list:
// everything goes by cut and paste, in one.
TEST_P(SpotOrCutAndPaste, LoneClipsWithAnIdAreSpottedTheRestCutAndPastedWithTheirFades) {
    const auto [version, spots] = GetParam();
    auto live = facadeFor(version);
    using Kind = standin::StandInFade::Kind;
    jobs.track("A");
    jobs.track("B");
    openSession([](standin::StandInSession& s) {
        s.addTrack(audio("A"));
        s.addTrack(audio("B"));
        place(s, "A", "Lone", 48000, 96000, "id1");
        place(s, "A", "Pair-1", 144000, 192000, "id2");
        fadeAt(s, "A", Kind::cross, 192000, 192960);
        place(s, "A", "Pair-2", 192960, 240000, "id3");
        fadeAt(s, "A", Kind::in, 299040, 300000);
        place(s, "A", "Faded", 300000, 340000, "id4");
    });
    for (auto [name, start, length] : {std::tuple{"Lone", 48000, 48000},
                                       {"Pair-1", 144000, 48000},
                                       {"Pair-2", 192960, 47040},
                                       {"Faded", 300000, 40000}})
        jobs.moveTo(jobs.clip(name, "A", start, length), "B");

    EXPECT_EQ(runStep(*live), nullptr);

    EXPECT_EQ(count(ptsl::CId_SpotClipsByID), spots);
    EXPECT_EQ(count(ptsl::CId_Paste), 1u);
    EXPECT_THAT(clipsOn("B"), ElementsAre(ClipAt{"Lone", 48000}, ClipAt{"Pair-1", 144000},
                                          ClipAt{"Pair-2", 192960}, ClipAt{"Faded", 300000}));
    EXPECT_THAT(fadesOn("B"), ElementsAre("(cross fade)@192000", "(fade in)@299040"));
    EXPECT_TRUE(clipsOn("A").empty());
    EXPECT_TRUE(fadesOn("A").empty());
    EXPECT_THAT(movementLog("[Movements] 4 moved"), ElementsAre("[Movements] 4 moved, 0 failed of 4"));
}

INSTANTIATE_TEST_SUITE_P(Hosts, SpotOrCutAndPaste,
                         ::testing::Values(std::pair{standin::ServiceVersion{2025, 10, 0}, std::size_t{1}},
                                           std::pair{hostWithoutClipList, std::size_t{0}}));

TEST_F(ApplyMovementsOverTheStandIn, ATargetTrackMissingFromTheSessionIsMadeOnceAtTheEditedWidth) {
    auto live = facadeFor(hostWithoutClipList);
    jobs.track("A", 2);
    jobs.newTrack("FX 9", 2);
    openSession([](standin::StandInSession& s) {
        s.addTrack(stereo("A"));
        place(s, "A", "Door", 48000, 96000, {}, 2);
        place(s, "A", "Bang", 192000, 240000, {}, 2);
    });
    jobs.moveTo(jobs.clip("Door", "A", 48000, 48000), "FX 9");
    jobs.moveTo(jobs.clip("Bang", "A", 192000, 48000), "FX 9");

    EXPECT_EQ(runStep(*live), nullptr);

    EXPECT_EQ(count(ptsl::CId_CreateNewTracks), 1u);
    ASSERT_TRUE(session().track("FX 9"));
    EXPECT_EQ(session().track("FX 9")->channels(), 2);
    EXPECT_THAT(clipsOn("FX 9"), ElementsAre(ClipAt{"Door", 48000}, ClipAt{"Bang", 192000}));
}

// Pauses for Pro Tools' readiness before the 26th spot run and the 11th cut-and-paste run, never before.
TEST_F(ApplyMovementsOverTheStandIn, ReadinessPausesComeBeforeThe26thSpotRunAndThe11thCutAndPasteRun) {
    struct Case {
        int clips;
        bool withIds;
        std::size_t pauses;
    };
    for (const auto& c : {Case{25, true, 0}, {26, true, 1}, {10, false, 0}, {11, false, 1}}) {
        SCOPED_TRACE(std::to_string(c.clips) + (c.withIds ? " spotted" : " cut and pasted"));
        jobs = {};
        auto live = facadeFor();
        loneClips(c.clips, c.withIds);
        const auto before = count(ptsl::CId_HostReadyCheck);
        const auto spotsBefore = count(ptsl::CId_SpotClipsByID);

        EXPECT_EQ(runStep(*live), nullptr);

        EXPECT_EQ(count(ptsl::CId_HostReadyCheck) - before, c.pauses);
        EXPECT_EQ(clipsOn("B").size(), static_cast<std::size_t>(c.clips));
        EXPECT_EQ(count(ptsl::CId_SpotClipsByID) - spotsBefore, c.withIds ? std::size_t(c.clips) : 0u);
        const auto clips = session().clips;
        const auto staying = std::count_if(clips.begin(), clips.end(), [](const auto& clip) {
            return clip.track == "A" && clip.name.starts_with(separator);
        });
        EXPECT_EQ(staying, c.clips - 1);
    }
}

// Three failed runs in a row renew the edit selection link and pause; a Pro Tools that does not become
// ready fails the remaining runs without touching them.
TEST_F(ApplyMovementsOverTheStandIn, AfterThreeFailedRunsAPauseWithoutAnswerFailsTheRest) {
    auto live = facadeFor(hostWithoutClipList);
    loneClips(5, false);
    standIn.host().stage(ptsl::CId_Cut, {Fault::failWithoutActing}, 0);
    auto profile = standIn.host().profile();
    profile.hostReady = false;
    standIn.host().setProfile(profile);

    const auto error = stepError(runStep(*live));

    EXPECT_EQ(error.message(), "5 of 5 clip(s) could not be moved");
    EXPECT_EQ(error.items().size(), 5u);
    EXPECT_EQ(error.items()[4].track, "A");
    EXPECT_EQ(error.items()[4].clip, "C5");
    EXPECT_EQ(count(ptsl::CId_Cut), 3u * 2u) << "two tries for each of the first three runs only";
    EXPECT_GE(count(ptsl::CId_HostReadyCheck), 1u);
    EXPECT_EQ(clipsOn("A").size(), 5u);
    EXPECT_TRUE(clipsOn("B").empty());
}

TEST_F(ApplyMovementsOverTheStandIn, ACutThatActedButWhoseReplyFailedIsNotRepeated) {
    auto live = facadeFor(hostWithoutClipList);
    loneClips(1, false);
    standIn.host().stage(ptsl::CId_Cut, {Fault::actThenFail}, 1);

    EXPECT_EQ(runStep(*live), nullptr);

    EXPECT_EQ(count(ptsl::CId_Cut), 1u);
    EXPECT_THAT(clipsOn("B"), ElementsAre(ClipAt{"C1", 96000}));
    EXPECT_TRUE(clipsOn("A").empty());
}

TEST_F(ApplyMovementsOverTheStandIn, APasteFailingTwiceLeavesTheClipsOnTheSourceAndInTheErrorsItems) {
    auto live = facadeFor(hostWithoutClipList);
    loneClips(1, false);
    standIn.host().stage(ptsl::CId_Paste, {Fault::failWithoutActing}, 1);
    standIn.host().stage(ptsl::CId_Paste, {Fault::failWithoutActing}, 2);

    const auto error = stepError(runStep(*live));

    EXPECT_EQ(error.message(), "1 of 1 clip(s) could not be moved");
    EXPECT_THAT(error.items(), ElementsAre(IssueItem{"A", "C1", "00:00:02:00"}));
    EXPECT_THAT(clipsOn("A"), ElementsAre(ClipAt{"C1", 96000}));
    EXPECT_TRUE(clipsOn("B").empty());
    EXPECT_THAT(movementLog("[Movements] Could not move"), ElementsAre(HasSubstr("1 clip(s) from A to B")));
}

TEST_F(ApplyMovementsOverTheStandIn, AClipOnNeitherTrackAfterAFailedPutBackIsNamedLostInTheErrorsItems) {
    auto live = facadeFor(hostWithoutClipList);
    loneClips(2, false);
    for (std::uint64_t nth = 1; nth <= 3; ++nth)
        standIn.host().stage(ptsl::CId_Paste, {Fault::failWithoutActing}, nth);

    const auto error = stepError(runStep(*live));

    EXPECT_EQ(error.message(), "1 of 2 clip(s) could not be moved");
    EXPECT_THAT(error.items(), ElementsAre(IssueItem{"A", "C1 (lost: on neither A nor B)", "00:00:02:00"}));
    EXPECT_TRUE(clipsOn("A").empty());
    EXPECT_THAT(clipsOn("B"), ElementsAre(ClipAt{"C2", 192000})) << "the next run moves as usual";
}

// A spotted clip whose old stretch cannot be cleared lies on both tracks: not counted as moved, the user
// is told where; a clearing cut that acted before its reply failed is not repeated.
TEST_F(ApplyMovementsOverTheStandIn, ASpottedClipIsCountedMovedOnlyOnceItsOldStretchIsGone) {
    struct Case {
        std::vector<Fault> cutFaults;
        std::size_t cuts;
        bool staysOnSource;
    };
    for (const auto& c : {Case{{Fault::actThenFail}, 1, false},
                          Case{{Fault::failWithoutActing, Fault::failWithoutActing}, 2, true}}) {
        SCOPED_TRACE(c.cuts);
        jobs = {};
        auto live = facadeFor();
        loneClips(1, true);
        const auto cutsBefore = count(ptsl::CId_Cut);
        for (std::size_t i = 0; i < c.cutFaults.size(); ++i)
            standIn.host().stage(ptsl::CId_Cut, {c.cutFaults[i]}, i + 1);

        EXPECT_EQ(runStep(*live), nullptr);

        EXPECT_EQ(count(ptsl::CId_Cut) - cutsBefore, c.cuts);
        EXPECT_THAT(clipsOn("B"), ElementsAre(ClipAt{"C1", 96000}));
        EXPECT_EQ(clipsOn("A").size(), c.staysOnSource ? 1u : 0u);
        const auto& warnings = context->warningDetails;
        if (c.staysOnSource) {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0].message,
                      "\"C1\" was placed on B but still lies on A: delete it from A by hand");
            EXPECT_THAT(movementLog("[Movements] 0 moved"),
                        ElementsAre("[Movements] 0 moved, 0 failed of 1"));
            EXPECT_TRUE(context->multiAAF.unmovedClipTracks.contains("A"));
        } else {
            EXPECT_TRUE(warnings.empty());
        }
    }
}

TEST_F(ApplyMovementsOverTheStandIn, ASpotFailingTwiceFallsBackToCutAndPaste) {
    auto live = facadeFor();
    loneClips(1, true);
    standIn.host().stage(ptsl::CId_SpotClipsByID, {Fault::failWithoutActing}, 1);
    standIn.host().stage(ptsl::CId_SpotClipsByID, {Fault::failWithoutActing}, 2);

    EXPECT_EQ(runStep(*live), nullptr);

    EXPECT_EQ(count(ptsl::CId_SpotClipsByID), 2u);
    EXPECT_EQ(count(ptsl::CId_Paste), 1u);
    EXPECT_THAT(movementLog("[Movements] Spot of"),
                ElementsAre(HasSubstr("\"C1\" failed, falling back to cut/paste")));
    EXPECT_THAT(clipsOn("B"), ElementsAre(ClipAt{"C1", 96000}));
    EXPECT_TRUE(clipsOn("A").empty());
}

TEST_F(ApplyMovementsOverTheStandIn, ASpotThatActedButWhoseReplyFailedIsNotRepeated) {
    auto live = facadeFor();
    loneClips(1, true);
    standIn.host().stage(ptsl::CId_SpotClipsByID, {Fault::actThenFail}, 1);

    EXPECT_EQ(runStep(*live), nullptr);

    EXPECT_EQ(count(ptsl::CId_SpotClipsByID), 1u);
    EXPECT_EQ(count(ptsl::CId_Paste), 0u);
    EXPECT_THAT(clipsOn("B"), ElementsAre(ClipAt{"C1", 96000}));
    EXPECT_TRUE(clipsOn("A").empty());
}

// Movements follow the import's renames; afterwards the job's tracks get their wanted names, a taken one
// under a free variant, and the live names record them.
TEST_F(ApplyMovementsOverTheStandIn, MovesThroughImportRenamesThenGivesTracksTheirWantedNames) {
    auto live = facadeFor();
    jobs.track("FX");
    const auto dial = jobs.track("Dial 1", 1, "Dialogue");
    renamedForImport = {{"FX", "FX (imported)"}};
    openSession([](standin::StandInSession& s) {
        s.addTrack(audio("Dialogue"));
        s.addTrack(audio("FX (imported)"));
        s.addTrack(audio("Dial 1"));
        place(s, "FX (imported)", "Door", 48000, 96000);
    });
    jobs.moveTo(jobs.clip("Door", "FX", 48000, 48000), "Dial 1");

    EXPECT_EQ(runStep(*live), nullptr);

    EXPECT_EQ(sessionTrackNames(), (std::vector<std::string>{"Dialogue", "FX (imported)", "Dialogue 1"}));
    EXPECT_THAT(clipsOn("Dialogue 1"), ElementsAre(ClipAt{"Door", 48000}));
    EXPECT_EQ(context->liveNames.at(dial), "Dialogue 1");
    EXPECT_THAT(movementLog("[Movements] \"Dialogue\" is taken"),
                ElementsAre("[Movements] \"Dialogue\" is taken: \"Dial 1\" becomes \"Dialogue 1\""));
}

// A planned track the import's tidy already removed (the AAF's empty track) is not renamed, and no error is
// logged for it; the others get their names.
TEST_F(ApplyMovementsOverTheStandIn, ATrackNoLongerInTheSessionIsNotRenamed) {
    jobs.track("SameTrackNameTest", 1, "SFX 25");
    const auto door = jobs.track("A1", 1, "SFX 1");
    openSession([](standin::StandInSession& s) { s.addTrack(audio("A1")); });
    auto live = facadeFor();

    EXPECT_EQ(runStep(*live), nullptr);

    EXPECT_EQ(sessionTrackNames(), (std::vector<std::string>{"SFX 1"}));
    EXPECT_EQ(context->liveNames.at(door), "SFX 1");
    EXPECT_THAT(movementLog("[Movements] Could not rename"), ::testing::IsEmpty());
    EXPECT_THAT(movementLog("[Movements] \"SameTrackNameTest\""),
                ElementsAre("[Movements] \"SameTrackNameTest\" is no longer in the session: not renamed to "
                            "\"SFX 25\""));
}

// An organise renumbers tracks: a wanted name another renamed track still bears is freed first, and two
// tracks trading names trade them, so every track ends with the name it was given.
TEST_F(ApplyMovementsOverTheStandIn, RenamedTracksTakeNamesOthersGiveUpInTheSameJob) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> renames; // current -> wanted
        std::vector<std::string> after;
    };
    const std::vector<Case> cases{
        {"a chain", {{"SD 1", "SD 2"}, {"SD 2", "SD 3"}, {"SD 3", "SD 4"}}, {"SD 2", "SD 3", "SD 4"}},
        {"a chain in another case", {{"sd 1", "SD 2"}, {"sd 2", "SD 3"}}, {"SD 2", "SD 3"}},
        {"a trade", {{"A", "B"}, {"B", "A"}}, {"B", "A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        jobs = {};
        for (const auto& [current, wanted] : c.renames)
            jobs.track(current, 1, wanted);
        openSession([&](standin::StandInSession& s) {
            for (const auto& [current, wanted] : c.renames)
                s.addTrack(audio(current));
        });
        auto live = facadeFor();

        EXPECT_EQ(runStep(*live), nullptr);

        EXPECT_EQ(sessionTrackNames(), c.after);
        EXPECT_THAT(movementLog("[Movements] \""), ::testing::IsEmpty()) << "no wanted name was taken";
    }
}

// Without a clip name in the session to vote an offset, the clips are looked for where the project starts
// in the session; the host counts positions from the session start.
struct ProjectStartCase {
    const char* label;
    ImportJob::Kind kind;
    const char* projectStart;
    std::int64_t sessionStart;
    std::int64_t offset;     // where the project starts, from the session start
    std::vector<ClipAt> onA; // the host's own names for the session's clips, at project positions
    std::string moved;       // the one moved onto B
};

void PrintTo(const ProjectStartCase& c, std::ostream* os) {
    *os << c.label;
}

std::vector<ProjectStartCase> projectStartCases() {
    using Kind = ImportJob::Kind;
    constexpr std::int64_t minute = 60 * 48000, hour = 60 * minute;
    return {
        // A project starting a minute after the session (at 00:59:00:00) is looked for a minute in.
        {"MinuteIn", Kind::singleAAF, "01:00:00:00", hour - minute, minute, {{"A_01", 48000}}, "A_01"},
        // An organise's project is the session as read: its start is its first clip's frame on the
        // session's clock. The clips of a session at 01:00:00:00 whose first clip lies ten seconds in (the
        // project starting at 01:00:10:00) are looked for ten seconds in.
        {"Organise", Kind::zedizove, "01:00:10:00", hour, 10 * 48000, {{"A_01", 0}, {"A_02", 96000}}, "A_02"},
    };
}

class ApplyMovementsWithoutANameToVote : public ApplyMovementsOverTheStandIn,
                                         public ::testing::WithParamInterface<ProjectStartCase> {};

TEST_P(ApplyMovementsWithoutANameToVote, LooksForClipsWhereTheProjectStartsInTheSession) {
    const auto& c = GetParam();
    auto live = facadeFor(hostWithoutClipList);
    jobs.job.kind = c.kind;
    jobs.track("A");
    jobs.track("B");
    for (auto* p : {&jobs.job.original, &jobs.job.edited})
        p->startTimecode = c.projectStart;
    openSession([&](standin::StandInSession& s) {
        s.start = c.sessionStart;
        s.addTrack(audio("A"));
        s.addTrack(audio("B"));
        for (const auto& [name, start] : c.onA)
            place(s, "A", name, c.offset + start, c.offset + start + 48000);
    });
    std::vector<ClipAt> onB, leftOnA;
    for (const auto& [name, start] : c.onA) {
        (name == c.moved ? onB : leftOnA).push_back({name, c.offset + start});
        if (name == c.moved) jobs.moveTo(jobs.clip("Line 4", "A", start, 48000), "B");
    }

    EXPECT_EQ(runStep(*live), nullptr);

    EXPECT_EQ(clipsOn("B"), onB);
    EXPECT_EQ(clipsOn("A"), leftOnA);
    EXPECT_THAT(movementLog("[Movements] offset"),
                ElementsAre("[Movements] offset " + std::to_string(c.offset) + ", 1 valid, 0 skipped of 1"));
}

INSTANTIATE_TEST_SUITE_P(Starts, ApplyMovementsWithoutANameToVote, ::testing::ValuesIn(projectStartCases()),
                         [](const auto& info) { return std::string(info.param.label); });

// The project's start lies where the session counts its label: 01:20:00:07 at 23.976 is 1201.49 s after
// a session start of 01:00:00:00, not 1200.29 s. The clips are looked for there and found.
class ApplyMovementsFromAStartFarIn : public ApplyMovementsOverTheStandIn,
                                      public ::testing::WithParamInterface<SessionTimecodeCase> {};

TEST_P(ApplyMovementsFromAStartFarIn, LooksForClipsWhereTheSessionCountsTheProjectsStart) {
    const auto& c = GetParam();
    auto live = facadeFor(hostWithoutClipList);
    jobs.track("A");
    jobs.track("B");
    for (auto* p : {&jobs.job.original, &jobs.job.edited}) {
        p->startTimecode = c.label;
        p->frameRate = c.frameRate;
    }
    const std::int64_t nominal = std::llround(c.frameRate);
    openSession([&](standin::StandInSession& s) {
        s.timecodeRate =
            standin::StandInTimecodeRate(nominal, nominal != std::int64_t(c.frameRate), c.dropFrame);
        s.start = sessionTimecodeSample(sessionTimecodeFrames(1, 0, 0, 0, nominal, c.dropFrame), c.frameRate);
        s.addTrack(audio("A"));
        s.addTrack(audio("B"));
        place(s, "A", "A_01", c.sample + 48000, c.sample + 96000);
    });
    jobs.moveTo(jobs.clip("Line 4", "A", 48000, 48000), "B");

    EXPECT_EQ(runStep(*live), nullptr);

    EXPECT_THAT(clipsOn("B"), ElementsAre(ClipAt{"A_01", c.sample + 48000}));
    EXPECT_THAT(movementLog("[Movements] offset"),
                ElementsAre("[Movements] offset " + std::to_string(c.sample) + ", 1 valid, 0 skipped of 1"));
}

INSTANTIATE_TEST_SUITE_P(Rates, ApplyMovementsFromAStartFarIn, ::testing::ValuesIn(sessionTimecodeCases()));

// However many runs move, the session is read before the moves (the validation's reading) and once after
// them, which also serves the verification; the edit selection link and the automation dialog are seen
// to once each.
TEST_F(ApplyMovementsOverTheStandIn, ManyRunsReadTheSessionOnceAfterTheirMovesAndCheckTheInterfaceOnce) {
    for (const int clips : {1, 12}) {
        SCOPED_TRACE(std::to_string(clips) + " runs");
        jobs = {};
        auto live = facadeFor(hostWithoutClipList);
        MovementUIChecksCounted counted(*live);
        loneClips(clips, false);
        const auto reads = count(ptsl::CId_ExportSessionInfoAsText);
        const auto pastes = count(ptsl::CId_Paste);

        EXPECT_EQ(runStep(counted), nullptr);

        EXPECT_EQ(count(ptsl::CId_ExportSessionInfoAsText) - reads, 3u) << "first, validation, after the moves";
        EXPECT_EQ(count(ptsl::CId_Paste) - pastes, static_cast<std::size_t>(clips));
        EXPECT_EQ(clipsOn("B").size(), static_cast<std::size_t>(clips));
        EXPECT_TRUE(clipsOn("A").empty());
        EXPECT_EQ(counted.links, 1);
        EXPECT_EQ(counted.dismissals, 1);
        EXPECT_THAT(movementLog("[Movements] Not found"), ::testing::IsEmpty());
    }
}

// A run pasting right next to where an earlier run pasted has that one confirmed first, against a fresh
// reading; both land.
TEST_F(ApplyMovementsOverTheStandIn, ARunTouchingAStretchAnEarlierRunPastedOnHasThatOneConfirmedFirst) {
    auto live = facadeFor(hostWithoutClipList);
    jobs.track("A");
    jobs.track("B");
    jobs.track("C");
    openSession([](standin::StandInSession& s) {
        s.addTrack(audio("A"));
        s.addTrack(audio("B"));
        s.addTrack(audio("C"));
        place(s, "A", "Left", 96000, 144000);
        place(s, "B", "Right", 144000, 192000);
    });
    jobs.moveTo(jobs.clip("Left", "A", 96000, 48000), "C");
    jobs.moveTo(jobs.clip("Right", "B", 144000, 48000), "C");
    const auto reads = count(ptsl::CId_ExportSessionInfoAsText);

    EXPECT_EQ(runStep(*live), nullptr);

    EXPECT_EQ(count(ptsl::CId_ExportSessionInfoAsText) - reads, 4u);
    EXPECT_THAT(clipsOn("C"), ElementsAre(ClipAt{"Left", 96000}, ClipAt{"Right", 144000}));
    EXPECT_THAT(movementLog("[Movements] 2 moved"), ElementsAre("[Movements] 2 moved, 0 failed of 2"));
}

// A paste that answers but does not act is found out by the reading after the moves: its clip, cut from
// its source, is named lost; the next run's clip landed.
TEST_F(ApplyMovementsOverTheStandIn, APasteThatAnsweredWithoutActingIsFoundByTheReadingAfterTheMoves) {
    auto live = facadeFor(hostWithoutClipList);
    loneClips(2, false);
    standIn.host().script(ptsl::CId_Paste, standin::ScriptedReply{});

    const auto error = stepError(runStep(*live));

    EXPECT_EQ(error.message(), "1 of 2 clip(s) could not be moved");
    EXPECT_THAT(error.items(), ElementsAre(IssueItem{"A", "C1 (lost: on neither A nor B)", "00:00:02:00"}));
    EXPECT_THAT(clipsOn("B"), ElementsAre(ClipAt{"C2", 192000}));
    EXPECT_THAT(movementLog("[Movements] Could not move"), ElementsAre(HasSubstr("1 clip(s) from A to B")));
}

TEST(ApplyMovementsStepWithoutWork, MakesNoCallWhenNothingMovesOrIsRenamed) {
    ScriptedProToolsSession scripted;
    MovementJobBuilder jobs;
    jobs.track("A");
    jobs.clip("Still", "A", 0, 48000);
    ImportRunContext context(jobs.job, scripted, {});
    ApplyMovementsStep step("ApplyMovements", ImportRow::applyingMovements, ImportFailurePolicy::continues);
    asio::io_context io;
    auto done = asio::co_spawn(io, step.run(context), asio::use_future);
    io.run();
    done.get();
    EXPECT_TRUE(scripted.calls.empty());
}

} // namespace
} // namespace kadro::testing
