// The split clean-up step: which tracks of other categories it deletes, and what it keeps and warns about.
#include "KadroApp/Pipeline/Steps/SplitCleanupStep.h"
#include "KadroApp/KadroAppFixtures/ScriptedProToolsSession.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"
#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/tests/NamedTrack.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

// Audio by default, because the step leaves other media alone: the video track in the second case
// is outside the split categories and still causes no call.
Track trackOf(std::string name, ClipCategory category, MediaType type = MediaType::audio) {
    Track t = testing::namedTrack(std::move(name), category);
    t.mediaType = type;
    return t;
}

// One run of the step: the job's tracks and split, the session it meets, and the exact calls and
// warnings that must result.
struct CleanupCase {
    std::string title;
    std::vector<Track> tracks;
    // The categories the import keeps; empty optional means the job is not split and nothing is
    // cleaned up.
    std::optional<std::set<ClipCategory>> split;
    std::vector<std::string> session;     // track names Pro Tools holds now
    std::vector<std::string> preexisting; // before the import
    // In order, as the scripted session records them; an empty list also proves that the track
    // names were not read.
    std::vector<std::string> calls;
    std::vector<std::string> warnings;
};

TEST(SplitCleanupStepTest, DeletesOnlyNewTracksOfOtherCategories) {
    const auto music = ClipCategory::music;
    const auto speech = ClipCategory::speech;
    const auto sfx = ClipCategory::sfx;
    const std::set<ClipCategory> speechOnly{speech};
    // In the stereo case "Score" is not in the session, so "Score (Stereo)" is deleted. Where both
    // exist, the plain name is taken even though the stereo one is listed first, and "Score
    // (Mono)" stays. "Gone" matches nothing and is passed over without a warning.
    const std::vector<CleanupCase> cases{
        {"no split categories: Pro Tools is not asked", {trackOf("Score", music)}, std::nullopt, {}, {}, {}, {}},
        {"every audio track in scope", {trackOf("Dialog", speech), trackOf("Pix", sfx, MediaType::video)},
         speechOnly, {}, {}, {}, {}},
        {"stereo name found when the plain one is not",
         {trackOf("Dialog", speech), trackOf("Score", music)}, speechOnly, {"Dialog", "Score (Stereo)"}, {},
         {"trackNames(all)", "deleteTracks(Score (Stereo))"}, {}},
        {"the plain name wins over the stereo one",
         {trackOf("Score", music)}, speechOnly, {"Score (Stereo)", "Score", "Score (Mono)"}, {},
         {"trackNames(all)", "deleteTracks(Score)"}, {}},
        {"two excluded tracks under one name delete once",
         {trackOf("FX", sfx), trackOf("FX", sfx), trackOf("Gone", sfx)}, speechOnly, {"FX"}, {},
         {"trackNames(all)", "deleteTracks(FX)"}, {}},
        {"a pre-existing track of that name is kept and warned about",
         {trackOf("Score", music), trackOf("FX", sfx)}, speechOnly, {"Score", "FX"}, {"Score"},
         {"trackNames(all)", "deleteTracks(FX)"},
         {"\"Score\" existed before the import (name collision) — not deleted"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // A new session and context for each case, so recorded calls and warnings don't carry
        // over.
        testing::ScriptedProToolsSession session;
        session.onTrackNames = [&] { return c.session; };
        // The result lists the names that could not be deleted; empty means all of them went.
        session.onDeleteTracks = [](const std::vector<std::string>&) { return std::vector<std::string>{}; };
        ImportJob job;
        job.edited.tracks = c.tracks;
        job.splitCategories = c.split;
        ImportRunContext context(job, session, nullptr);
        // Names held before the import are the user's: a match is kept and warned about, while the
        // remaining tracks are still deleted.
        context.preexistingTrackNames = c.preexisting;
        SplitCleanupStep step("SplitCleanup", ImportRow::cleaningUpTracks, ImportFailurePolicy::continues);
        testing::TestLoop loop;
        loop.await(step.run(context));
        EXPECT_EQ(session.calls, c.calls);
        std::vector<std::string> warnings;
        for (const auto& w : context.warningDetails) warnings.push_back(w.message);
        EXPECT_EQ(warnings, c.warnings);
    }
}

// The job's tracks keep their original names, so the step must look up what the import renamed
// them to before it searches the session.
TEST(SplitCleanupStepTest, UsesTheTracksCurrentNameAndWarnsAboutSurvivors) {
    testing::ScriptedProToolsSession session;
    session.onTrackNames = [] { return std::vector<std::string>{"Score.1", "Drums"}; };
    // Returning every requested name plays a session that refuses each deletion.
    session.onDeleteTracks = [](const std::vector<std::string>& names) { return names; };
    ImportJob job;
    auto score = trackOf("Score", ClipCategory::music);
    job.edited.tracks = {score, trackOf("Drums", ClipCategory::music)};
    job.splitCategories = std::set<ClipCategory>{ClipCategory::speech};
    ImportRunContext context(job, session, nullptr);
    // Maps the original name to the one in the session. "Drums" has no entry and is looked up
    // under its own name.
    context.renamedForImport["Score"] = "Score.1";
    SplitCleanupStep step("SplitCleanup", ImportRow::cleaningUpTracks, ImportFailurePolicy::continues);
    testing::TestLoop loop;
    loop.await(step.run(context));
    EXPECT_EQ(session.calls.back(), "deleteTracks(Score.1, Drums)");
    ASSERT_EQ(context.warningDetails.size(), 1u);
    // Both survivors share one warning, under their session names.
    EXPECT_EQ(context.warningDetails[0].message,
              "2 track(s) of other categories could not be deleted: Score.1, Drums");
}

TEST(SplitCleanupStepTest, UnreadableTrackListFailsTheStep) {
    testing::ScriptedProToolsSession session; // trackNames not scripted: it fails
    ImportJob job;
    job.edited.tracks = {trackOf("Score", ClipCategory::music)};
    job.splitCategories = std::set<ClipCategory>{ClipCategory::speech};
    ImportRunContext context(job, session, nullptr);
    SplitCleanupStep step("SplitCleanup", ImportRow::cleaningUpTracks, ImportFailurePolicy::continues);
    testing::TestLoop loop;
    // The error leaves run() even though the step was built with the continues policy; a failed
    // read isn't taken for an empty session.
    EXPECT_THROW(loop.await(step.run(context)), std::runtime_error);
}

} // namespace
} // namespace kadro
