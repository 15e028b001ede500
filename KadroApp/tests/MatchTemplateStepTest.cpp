// The match-template step: when it does nothing, how long it waits for the track names, and over the
// stand-in the leftovers it deletes or keeps, the matching, the live names it records and the detail.
#include "KadroApp/KadroAppFixtures/ScriptedProToolsSession.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"
#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/Pipeline/ImportStepError.h"
#include "KadroApp/Pipeline/Steps/MatchTemplateStep.h"
#include "StandIns/ProTools/StandInTesting/LiveSessionFixture.h"

#include <gmock/gmock.h>

namespace kadro::testing {
namespace {

using ::testing::ElementsAre;
using Format = standin::StandInTrack::Format;

// Runs MatchTemplateStep in two settings. A scripted session that records its calls covers the
// early exits and the retry limit; a live facade over the simulated host covers deleting, routing
// and renaming, where the resulting tracks matter. Each run takes an ImportJob wrapped in an
// ImportRunContext, and the context then carries the results back: warnings, live names and
// progress details. The import row given to the step decides how a failure is treated and which
// progress lines appear.
EntityID<Track> matchStepID(int n) {
    std::array<std::uint8_t, 16> bytes{};
    // Only the low byte of n is kept, so ids stay distinct for values from 1 to 255.
    bytes[15] = static_cast<std::uint8_t>(n);
    return {Uuid(bytes)};
}

Track matchStepTrack(int n, std::string name, ClipCategory category, std::int64_t channels = 1) {
    Track t;
    t.id = matchStepID(n);
    // The name is copied here and moved on the next line; in the opposite order this field would
    // be filled from a moved-from string.
    t.name = name;
    t.proToolsName = std::move(name);
    t.category = category;
    t.channelCount = channels;
    return t;
}

// Speech is sent to DX and music to MX, which have to match the template track names in
// openImported. Without template names the category rows keep their defaults, which name no
// template track.
ImportJob matchStepJob(std::vector<Track> tracks, bool withTemplateNames = true) {
    ImportJob job;
    job.edited.tracks = std::move(tracks);
    job.importSettings.categorySettings = CategorySettings{};
    job.templatePath = "/Templates/Post.ptx";
    if (withTemplateNames) {
        job.importSettings.categorySettings.categoryRows[ClipCategory::speech].templateTrack = "DX";
        job.importSettings.categorySettings.categoryRows[ClipCategory::music].templateTrack = "MX";
    }
    return job;
}

TEST(MatchTemplateStep, EndsBeforeAskingProToolsWhenThereIsNothingToMatch) {
    const struct {
        std::string title;
        bool importsTemplateTracks;
        bool withTemplateNames;
        std::optional<std::string> templatePath;
        // The full list of expected template log lines; an empty list means the step has to end
        // silently.
        std::vector<std::string> log;
    } cases[] = {
        {"template tracks off",
         false,
         true,
         "/Templates/Post.ptx",
         {"[Template] Matching skipped: template tracks off for this import"}},
        {"no template track named anywhere", true, false, "/Templates/Post.ptx", {}},
        // No template chosen: nothing to match, and no warning about template tracks not in the session.
        {"no template chosen", true, true, std::nullopt, {"[Template] Matching skipped: no template chosen"}},
        {"an empty template path", true, true, "", {"[Template] Matching skipped: no template chosen"}},
    };
    // The log, session and context are new for each case, so no call or line from one case can
    // satisfy the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        LogCapture log;
        ScriptedProToolsSession session;
        auto job = matchStepJob({matchStepTrack(1, "Speech A", ClipCategory::speech)}, c.withTemplateNames);
        job.importsTemplateTracks = c.importsTemplateTracks;
        job.templatePath = c.templatePath;
        ImportRunContext context(job, session, nullptr);
        TestLoop loop;
        loop.await(MatchTemplateStep(ImportRow::combiningStereo).run(context));
        // The session records every request made of it, so an empty list shows that the step ended
        // before its first question to Pro Tools.
        EXPECT_TRUE(session.calls.empty());
        EXPECT_TRUE(context.warningDetails.empty());
        EXPECT_EQ(log.messages("[Template]", "ptsl"), c.log);
    }
}

TEST(MatchTemplateStep, GivesUpAfterTenUnansweredReadsTwoSecondsApart) {
    LogCapture log;
    ScriptedProToolsSession session;
    // Each read throws, which the step takes as Pro Tools being busy and worth another try, not as
    // an immediate failure.
    session.onTrackNames = []() -> std::vector<std::string> { throw std::runtime_error("busy"); };
    auto clock = std::make_shared<ManualClock>();
    ImportRunContext context(matchStepJob({}), session, nullptr, clock);
    TestLoop loop;
    try {
        loop.await(MatchTemplateStep(ImportRow::matchingTemplate).run(context));
        ADD_FAILURE() << "the step should fail";
    } catch (const ImportStepError& e) {
        EXPECT_EQ(e, ImportStepError("Could not read the session's tracks"));
    }
    EXPECT_EQ(session.calls, std::vector<std::string>(10, "trackNames(audio)"))
        << "only audio tracks are routed";
    // There are as many waits as reads, so the step gives up after 10 * 2 = 20 seconds. The manual
    // clock records these sleeps without spending real time on them.
    EXPECT_EQ(clock->sleeps(), std::vector<Duration>(10, std::chrono::seconds(2)));
    const auto lines = log.messages("[Template]", "ptsl");
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines.front(), "[Template] Pro Tools busy, reading the tracks again (1/10)");
    EXPECT_EQ(lines.back(), "[Template] Pro Tools busy, reading the tracks again (10/10)");
}

TEST(MatchTemplateStep, FailurePolicyFollowsTheRow) {
    // The policy comes from the row passed to the constructor, while the name stays the same
    // whichever row runs the step.
    EXPECT_EQ(MatchTemplateStep(ImportRow::matchingTemplate).failurePolicy(), ImportFailurePolicy::continues);
    EXPECT_EQ(MatchTemplateStep(ImportRow::combiningStereo).failurePolicy(), ImportFailurePolicy::logsOnly);
    EXPECT_EQ(MatchTemplateStep(ImportRow::combiningStereo).name(), "MatchTemplate");
}

// Keeps one live facade per test and collects the progress lines the step reports. The details are
// never cleared, so a test that runs the step several times sees the lines of all its runs
// together.
class MatchTemplateStepOverTheStandIn : public LiveSessionFixture {
protected:
    // The template's tracks come first: the folder DX with DX Main inside it, and MX. The imported
    // tracks follow. Of the two halves of Pair only Pair_R receives a clip, so one leftover can be
    // deleted and the other has to be kept.
    void openImported() {
        openSession([&](standin::StandInSession& s) {
            s.addTrack(folder("DX"));
            s.addTrack(audio("DX Main", "DX"));
            s.addTrack(audio("MX"));
            s.addTrack(audio("Speech A"));
            auto score = audio("Score");
            // Made stereo to agree with the two channels that the job gives Score.
            score.format = Format::stereo;
            s.addTrack(score);
            s.addTrack(audio("Pair_L"));
            s.addTrack(audio("Pair_R"));
            place(s, "Speech A", "Line", 48000, 24000, 1);
            place(s, "Score", "Cue", 0, 96000, 2);
            place(s, "Pair_R", "Stray", 1000, 500, 1);
        });
    }
    std::vector<std::string> run(ImportRunContext& context, ImportRow row) {
        MatchTemplateStep step(row);
        // This class's run hides the fixture's method of the same name, so the call has to be
        // qualified. It returns only when the coroutine has finished, which keeps the local step
        // alive for as long as it is used.
        LiveSessionFixture::run(step.run(context));
        std::vector<std::string> warnings;
        for (const auto& w : context.warningDetails)
            warnings.push_back(w.message);
        return warnings;
    }

    void SetUp() override {
        // The base fixture is set up first, because facadeFor is one of its methods and builds on
        // what it prepares.
        LiveSessionFixture::SetUp();
        facade = facadeFor();
    }

    std::shared_ptr<LiveProToolsSession> facade;
    std::vector<std::string> details;
    ImportRunContext::OnDetail onDetail = [this](ImportRow, const std::string& text) {
        details.push_back(text);
    };
};

TEST_F(MatchTemplateStepOverTheStandIn, MatchesTracksAndDeletesOnlyEmptyLeftovers) {
    openImported();
    auto job = matchStepJob({matchStepTrack(1, "Speech A", ClipCategory::speech),
                             matchStepTrack(2, "Score", ClipCategory::music, 2)});
    ImportRunContext context(job, *facade, onDetail, clock);
    // A merged pair called Pair makes the step look for the leftover mono halves Pair_L and
    // Pair_R.
    context.mergedStereoNames = {{"Pair", "Pair"}};
    context.currentRow = ImportRow::matchingTemplate;

    // Keeping Pair_R is logged but not raised as a warning, so the list stays empty.
    EXPECT_TRUE(run(context, ImportRow::matchingTemplate).empty());
    // The clips move onto copies of the template tracks, which take over the imported names.
    // Speech A therefore now stands behind DX Main, the audio track inside the folder its category
    // names, and Score stands behind MX.
    EXPECT_THAT(sessionTrackNames(), ElementsAre("DX", "DX Main", "Speech A", "MX", "Score", "Pair_R"));
    EXPECT_THAT(details, ElementsAre("Routing 2 track(s) onto the template\u2019s tracks",
                                     "2 of 2 track(s) matched to the template"));
    // A live name is recorded only when a track ends up under a name other than its own; here both
    // copies could be renamed.
    EXPECT_TRUE(context.liveNames.empty());
    EXPECT_THAT(log.messages("[Template]", "ptsl"),
                ::testing::IsSupersetOf(
                    {"[Template] 2 route(s): [Speech A \u2192 DX, Score \u2192 MX]",
                     "[Template] \"Pair_R\" is a merged pair's leftover but holds clips: left in place",
                     "[Template] Deleted the merged pairs' leftovers [\"Pair_L\"] instead of routing them"}));
}

TEST_F(MatchTemplateStepOverTheStandIn, LeftoversWithoutRoutesAreCheckedInAFreshSessionText) {
    const struct {
        std::string title;
        bool textReadable;
        std::vector<std::string> tracksAfter;
        std::string logLine;
    } cases[] = {
        {"the empty half goes, the one holding a clip stays",
         true,
         {"DX", "DX Main", "MX", "Speech A", "Score", "Pair_R"},
         "[Template] \"Pair_R\" is a merged pair's leftover but holds clips: left in place"},
        {"an unreadable session text keeps both",
         false,
         {"DX", "DX Main", "MX", "Speech A", "Score", "Pair_L", "Pair_R"},
         "[Template] Could not read the session to check [\"Pair_L\", \"Pair_R\"]: left in place"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The session is opened again for each case, since the first one deletes Pair_L and the
        // second expects to find it.
        openImported();
        // The staged answer takes the place of the text export, so the step cannot tell which half
        // is empty. It then deletes neither, because only a track shown to hold no clips may go.
        if (!c.textReadable) standIn.host().stage(ptsl::CId_ExportSessionInfoAsText, {}, 0);
        // The job has no tracks and so yields no routes, yet the leftovers still have to be
        // checked.
        ImportRunContext context(matchStepJob({}), *facade, onDetail, clock);
        context.mergedStereoNames = {{"Pair", "Pair"}};
        context.currentRow = ImportRow::matchingTemplate;

        EXPECT_TRUE(run(context, ImportRow::matchingTemplate).empty());
        EXPECT_EQ(sessionTrackNames(), c.tracksAfter);
        EXPECT_TRUE(details.empty());
        EXPECT_THAT(log.messages("[Template]", "ptsl"), ::testing::Contains(c.logLine));
        // Nothing was routed, so the line that sums up the routing must not appear.
        EXPECT_THAT(log.messages("[Template]", "ptsl"),
                    ::testing::Not(::testing::Contains(::testing::HasSubstr("moved onto template copies"))));
    }
}

TEST_F(MatchTemplateStepOverTheStandIn, ACopyThatKeepsItsNameBecomesTheLiveNameOfEveryTrackBehindIt) {
    openImported();
    // The staged answer replaces the rename, so the copy of DX Main keeps the name DX Main.dup1
    // that duplication gave it.
    standIn.host().stage(ptsl::CId_RenameTargetTrack, {}, 0);
    // Two job tracks share the name of a single session track. They make one route, as the detail
    // line below counts, but each has its own id.
    auto job = matchStepJob({matchStepTrack(1, "Speech A", ClipCategory::speech),
                             matchStepTrack(3, "Speech A", ClipCategory::speech)});
    ImportRunContext context(job, *facade, onDetail, clock);
    context.currentRow = ImportRow::combiningStereo;

    // A failed rename does not stop the step: the clips are already on the copy, so it becomes a
    // warning giving the name the copy still has.
    EXPECT_THAT(
        run(context, ImportRow::combiningStereo),
        ElementsAre(
            "The copy holding \"Speech A\"'s clips could not be renamed: it is still \"DX Main.dup1\""));
    // Both ids have to point to the copy; recording only one would leave the other track tied to a
    // name the session no longer has.
    EXPECT_EQ(context.liveNames.at(matchStepID(1)), "DX Main.dup1");
    EXPECT_EQ(context.liveNames.at(matchStepID(3)), "DX Main.dup1");
    // The AAF pipelines report no result: the row's line says the routing, then is the row's own again.
    EXPECT_THAT(details, ElementsAre("Routing 1 track(s) onto the template\u2019s tracks",
                                     "Merging L/R mono pairs into stereo tracks"));
}

} // namespace
} // namespace kadro::testing
