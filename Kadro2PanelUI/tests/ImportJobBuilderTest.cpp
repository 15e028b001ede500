// The import job builder: its four refusals in their order, and a job that carries the request whole.
#include "Kadro2PanelUI/Core/Pipeline/ImportJobBuilder.h"

#include <gtest/gtest.h>

#include <functional>

namespace kadro {
namespace {

using Refusal = ImportJobBuilder::Refusal;
using JobRequest = ImportJobBuilder::Request;

// A request that the builder accepts, with its fields filled so that a value lost on the way to
// the job shows up. Each test takes a fresh one and changes only what it is about.
JobRequest jobBuilderRequest() {
    Project project;
    project.name = "Reel 1";
    Track dialog;
    dialog.id = EntityID<Track>{Uuid::random()};
    dialog.name = "Dialog";
    project.tracks = {dialog};

    JobRequest r;
    r.kind = ImportJob::Kind::singleAAF;
    r.aafPaths = {"/Edits/Reel 1.aaf"};
    r.original = project;
    // The original was copied before this rename, so the two projects differ in one track name. A
    // job that swapped them or used one twice would fail the comparison.
    project.tracks[0].name = "Dialog A";
    r.edited = project;
    r.isAnalysisFinished = true;
    r.importSettings.chainsToNextMinute = false;
    r.sessionData.mainPlaylistOption = SessionData::MainPlaylistOption::overlayNewOnExisting;
    r.openSession = norvi::protools::SessionInfo{"Mix", "/Sessions/Mix/Mix.ptx", 48000, 24};
    MultiAAFManifest manifest;
    manifest.targetSampleRate = 48000;
    r.multiAAFManifest = manifest;
    r.templatePath = "/Templates/Post.ptx";
    r.importsTemplateTracks = true;
    // Keyed by the track's id, which the rename above leaves alone, so the routing holds for both
    // projects.
    r.trackRoutings = {{dialog.id, "DX"}};
    r.templateTrackNames = {"DX", "MX"};
    r.templateTracks = {TemplateTrack{"DX", 0xFF112233u, TemplateTrack::Kind::audio, std::nullopt}};
    // Makes a missing session a reason to refuse; tests that drop the session and still want a job
    // must clear this too.
    r.requiresOpenSession = true;
    return r;
}

struct JobBuilderCase {
    const char* name;
    std::function<void(JobRequest&)> change;
    std::optional<Refusal> refusal; // none: a job
};

// Several cases break more than one condition at once, and the refusal they expect shows which
// check comes first: project, then analysis, then AAF paths, then session. With analysis running,
// no paths and no session, the answer is analysisRunning. Reordering the checks in the builder
// fails these cases, even though each refusal alone would still work.
TEST(ImportJobBuilderTest, RefusesInCheckOrder) {
    const std::vector<JobBuilderCase> cases{
        {"complete", [](JobRequest&) {}, std::nullopt},
        {"no edited project, analysis running",
         [](JobRequest& r) {
             r.edited.reset();
             r.isAnalysisFinished = false;
         },
         Refusal::noProject},
        {"no original project", [](JobRequest& r) { r.original.reset(); }, Refusal::noProject},
        {"analysis running, no AAF, no session",
         [](JobRequest& r) {
             r.isAnalysisFinished = false;
             r.aafPaths.clear();
             r.openSession.reset();
         },
         Refusal::analysisRunning},
        {"single AAF without a path", [](JobRequest& r) { r.aafPaths.clear(); }, Refusal::noAAF},
        {"several AAFs without a path",
         [](JobRequest& r) {
             // The session is missing as well, which proves that the paths are checked before it.
             r.kind = ImportJob::Kind::multiAAF;
             r.aafPaths.clear();
             r.openSession.reset();
         },
         Refusal::noAAF},
        {"organise without a path",
         [](JobRequest& r) {
             // This kind is exempt from the path check, so the same empty list that stops the
             // other two kinds gives a job.
             r.kind = ImportJob::Kind::zedizove;
             r.aafPaths.clear();
         },
         std::nullopt},
        {"no session, one required", [](JobRequest& r) { r.openSession.reset(); },
         Refusal::noProToolsSession},
        {"no session, none required",
         [](JobRequest& r) {
             r.openSession.reset();
             r.requiresOpenSession = false;
         },
         std::nullopt},
        {"empty routings and template lists",
         [](JobRequest& r) {
             r.trackRoutings.clear();
             r.templateTrackNames.clear();
             r.templateTracks.clear();
             r.templatePath.reset();
         },
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew in each round, so one case's change can't leak into the next.
        auto request = jobBuilderRequest();
        c.change(request);
        const auto result = ImportJobBuilder::job(request);
        if (c.refusal) {
            ASSERT_TRUE(std::holds_alternative<Refusal>(result));
            // Compared as text, so a mismatch prints readable values.
            EXPECT_EQ(enumText(std::get<Refusal>(result)), enumText(*c.refusal));
        } else {
            EXPECT_TRUE(std::holds_alternative<ImportJob>(result));
        }
    }
}

TEST(ImportJobBuilderTest, JobCarriesTheRequestAndNamesTheOpenSession) {
    const auto request = jobBuilderRequest();
    // Taken before the job is built. The check on createdAt allows equality, since both may fall
    // on the same clock tick.
    const auto before = Date::now();
    // std::get throws if the builder refused, so a refusal fails the test here instead of going
    // unnoticed.
    const auto job = std::get<ImportJob>(ImportJobBuilder::job(request));

    EXPECT_EQ(job.kind, request.kind);
    EXPECT_EQ(job.aafPaths, request.aafPaths);
    EXPECT_EQ(job.original, *request.original);
    EXPECT_EQ(job.edited, *request.edited);
    EXPECT_EQ(job.importSettings, request.importSettings);
    EXPECT_EQ(job.sessionData, request.sessionData);
    EXPECT_EQ(job.multiAAFManifest, request.multiAAFManifest);
    EXPECT_EQ(job.templatePath, request.templatePath);
    EXPECT_TRUE(job.importsTemplateTracks);
    EXPECT_EQ(job.trackRoutings, request.trackRoutings);
    EXPECT_EQ(job.templateTrackNames, request.templateTrackNames);
    EXPECT_EQ(job.templateTracks, request.templateTracks);
    ASSERT_TRUE(job.targetSession);
    EXPECT_EQ(job.targetSession->name, "Mix");
    EXPECT_EQ(job.targetSession->path, "/Sessions/Mix/Mix.ptx");
    // The request sets no split categories, so the job must not make any up.
    EXPECT_EQ(job.splitCategories, std::nullopt);
    EXPECT_GE(job.createdAt, before);
}

// The job's target session has a plain path where the open session's is optional: a session
// without a path still gives a target, with an empty path, while no session at all gives no
// target.
TEST(ImportJobBuilderTest, TargetSessionFollowsTheOpenSession) {
    auto request = jobBuilderRequest();
    request.openSession->path.reset();
    auto job = std::get<ImportJob>(ImportJobBuilder::job(request));
    ASSERT_TRUE(job.targetSession);
    EXPECT_EQ(job.targetSession->name, "Mix");
    EXPECT_EQ(job.targetSession->path, "");

    request.openSession.reset();
    // Needed for the second half: with a session still required, the builder would refuse and
    // std::get would throw.
    request.requiresOpenSession = false;
    job = std::get<ImportJob>(ImportJobBuilder::job(request));
    EXPECT_EQ(job.targetSession, std::nullopt);
}

TEST(ImportJobBuilderTest, TwoJobsOfOneRequestDifferOnlyInIdAndTime) {
    const auto request = jobBuilderRequest();
    const auto first = std::get<ImportJob>(ImportJobBuilder::job(request));
    auto second = std::get<ImportJob>(ImportJobBuilder::job(request));
    EXPECT_NE(first.id, second.id);
    // With id and time levelled, one comparison of the whole jobs covers the rest, so other fields
    // that vary between two builds are caught without being listed here.
    second.id = first.id;
    second.createdAt = first.createdAt;
    EXPECT_EQ(second, first);
}

} // namespace
} // namespace kadro
