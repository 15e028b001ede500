// The single-AAF job for AAFs of each film and video rate into sessions of each rate, with the template's
// tracks imported first and without them, against the stand-in over real gRPC with its import dialogs
// raised: every job ends (complete, or with a failure it names), no dialog is left open, and where the
// rates agree the clips land where the AAF has them; and the organise of a session of each rate. The dialogs are watched in real time, so that an
// alert nobody answers holds its import as it would in Pro Tools.
#include "KadroApp/KadroAppFixtures/SingleAAFPipeline.h"
#include "KadroApp/Pipeline/ImportPipelines.h"
#include "StandIns/ProTools/StandInTesting/FrameRateCase.h"
#include "StandIns/ProTools/StandInTesting/LiveSessionFixture.h"

#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/MorvaneFixtures/PipelineFixtures.h"
#include "StandIns/ProTools/Session/TimelinePosition.h"

#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Testing/BuildPaths.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace kadro::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using standin::StandInTimecodeRate;
using State = JobProgress::StepState;

class RateTableEndToEnd : public LiveSessionFixture {
protected:
    // The dialogs watched and the import's silence timed in real time, the dialog waits short (no Missing
    // Files dialog comes here); the pauses between gestures on the manual clock.
    std::shared_ptr<LiveProToolsSession> realTimeFacade() {
        const auto real = ContinuousClock::shared();
        auto raw = std::make_shared<norvi::protools::GRPCPTSLExtensionClient>("127.0.0.1", standIn.port(), real);
        auto ui = std::make_shared<standin::StandInUIAutomator>(standIn.host(), real);
        auto timing = LiveProToolsSession::Policy::standard(clock);
        timing.missingFilesTimeout = 50ms;
        timing.missingFilesAfterRelinkTimeout = 50ms;
        return LiveProToolsSession::make(makeClient(), raw, ui, timing);
    }

    // An empty session at `rate` from 01:00:00:00 whose imports raise the frame-rate alert.
    void openEmpty(const StandInTimecodeRate& rate) {
        openSession([&](standin::StandInSession& s) {
            s.timecodeRate = rate;
            s.start = standin::TimelinePosition::labelSamples("01:00:00:00", 48000, rate);
        });
        standIn.host().withSessions([](standin::SessionStore& store) {
            store.ui.raisesFrameRateAlerts = true;
            store.filesOnDisk = true;
        });
    }

    // The fixture's tracks, speech, effects and music, routed to the factory template's tracks.
    static ImportJob jobFor(const morvane::fixtures::WrittenFixture& fixture, double fps, bool withTemplate) {
        ImportJob job;
        job.kind = ImportJob::Kind::singleAAF;
        job.aafPaths = {fixture.aaf.string()};
        const ClipCategory categories[] = {ClipCategory::speech, ClipCategory::sfx, ClipCategory::music};
        for (std::size_t i = 0; i < fixture.scenario.tracks.size(); ++i) {
            Track t;
            t.id = EntityID<Track>{Uuid::random()};
            t.name = t.proToolsName = fixture.scenario.tracks[i].name;
            t.category = categories[i % 3];
            t.sourceTrackIndex = static_cast<std::int64_t>(i);
            job.original.tracks.push_back(std::move(t));
        }
        job.original.sampleRate = 48000;
        job.original.frameRate = fps;
        job.original.startTimecode = fixture.sidecar.startTimecode;
        job.edited = job.original;
        auto& routes = job.importSettings.categorySettings;
        routes = routes.routing(ClipCategory::speech, "Other Dx")
                     .routing(ClipCategory::music, "MX temp")
                     .routing(ClipCategory::sfx, "Other SFX");
        job.importsTemplateTracks = withTemplate;
        if (withTemplate)
            job.templatePath = (fs::path(build::sourceDir) / "Kadro2PanelUI/Resources/Norvi_Template.ptx").string();
        return job;
    }

    std::vector<std::int64_t> clipStarts() {
        std::vector<std::int64_t> out;
        for (const auto& clip : session().clips)
            if (clip.channel == 1) out.push_back(clip.start);
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> folders() {
        std::vector<std::string> out;
        for (const auto& track : session().tracks)
            if (track.kind == standin::StandInTrack::Kind::basicFolder) out.push_back(track.name);
        return out;
    }

    ScratchFolder folder;
};

TEST_F(RateTableEndToEnd, EveryRateIntoEverySessionRateEndsWithTheTemplateAndWithout) {
    const std::vector<std::string> factoryFolders{"DX", "FX", "MX"};
    const std::string templateWait = "Waiting for Pro Tools to import the template\u2019s tracks (its frame-rate "
                                     "alert is answered when it appears)";
    for (const auto& aafRate : frameRateCases()) {
        const auto fixture = morvane::fixtures::FixtureWriter::write(
            morvane::fixtures::PipelineFixtures::dialogFXOld(aafRate.aaf), folder / aafRate.label);
        std::vector<std::int64_t> planned;
        for (const auto& track : fixture.scenario.tracks)
            for (const auto& clip : track.clips)
                planned.push_back(clip.start);
        std::sort(planned.begin(), planned.end());
        for (const auto& sessionRate : frameRateCases())
            for (const bool withTemplate : {true, false}) {
                SCOPED_TRACE(std::string(aafRate.label) + " AAF into a " + sessionRate.label + " session, template " +
                             (withTemplate ? "on" : "off"));
                openEmpty(sessionRate.session);
                auto live = realTimeFacade();
                auto pipeline = singleAAFPipeline(clock);
                // What the rows said they waited for, as the panel shows it.
                std::set<std::string> details;
                const auto outcome =
                    run(pipeline.run(jobFor(fixture, aafRate.fps, withTemplate), *live, [&](const JobProgress& p) {
                        for (const auto& step : p.steps)
                            if (step.state == State::running) details.insert(step.detail);
                    }));
                // An AAF whose first clip would land before the session's start is refused before the
                // template comes.
                const auto& preparing = outcome.progress.steps.front();
                const bool refusedFirst =
                    preparing.state == State::failed &&
                    preparing.message.value_or("").find("before the session start") != std::string::npos;
                EXPECT_EQ(details.contains(templateWait), withTemplate && !refusedFirst);
                for (const auto& warning : outcome.warnings())
                    EXPECT_FALSE(warning.starts_with("The template tracks could not be imported")) << warning;
                for (const auto& step : outcome.progress.steps) {
                    EXPECT_TRUE(step.state == State::completed || step.state == State::failed ||
                                step.state == State::skipped)
                        << step.id;
                    if (step.state == State::failed) {
                        EXPECT_FALSE(step.message.value_or("").empty()) << step.id;
                    }
                }
                EXPECT_TRUE(withUI([](standin::StandInUserInterface& ui) { return ui.dialogs.empty(); }));
                // A job whose import the host refused takes the template's tracks out again.
                const bool landed = std::any_of(outcome.progress.steps.begin(), outcome.progress.steps.end(),
                                                [](const auto& s) { return s.id == "importing" && s.state == State::completed; });
                EXPECT_EQ(folders(), withTemplate && landed ? factoryFolders : std::vector<std::string>{});
                if (aafRate.session == sessionRate.session) {
                    for (const auto& step : outcome.progress.steps)
                        EXPECT_EQ(step.state, State::completed) << step.id << ": " << step.message.value_or("");
                    EXPECT_EQ(clipStarts(), planned);
                }
            }
    }
}

// Organising a session of each rate but the template's: the template's import raises the alert, which
// the job answers, and the organise ends with the template's folders in the session.
TEST_F(RateTableEndToEnd, OrganisingASessionOfAnyRateWithTheTemplateEnds) {
    for (const auto& rate : frameRateCases()) {
        SCOPED_TRACE(std::string("organising a ") + rate.label + " session");
        openEmpty(rate.session);
        standIn.host().withSessions([](standin::SessionStore& store) {
            auto& s = store.require();
            s.addTrack(audio("Boom"));
            s.clips.push_back(standin::StandInClip{"Line", "line-file", "Boom", 48000, 0, 96000});
        });
        ImportJob job;
        job.kind = ImportJob::Kind::zedizove;
        Track boom;
        boom.id = EntityID<Track>{Uuid::random()};
        boom.name = boom.proToolsName = "Boom";
        boom.category = ClipCategory::speech;
        job.original.tracks.push_back(boom);
        job.original.sampleRate = 48000;
        job.original.frameRate = rate.fps;
        job.original.startTimecode = "01:00:00:00";
        job.edited = job.original;
        job.importSettings.categorySettings =
            job.importSettings.categorySettings.routing(ClipCategory::speech, "Other Dx");
        job.templatePath = (fs::path(build::sourceDir) / "Kadro2PanelUI/Resources/Norvi_Template.ptx").string();
        auto live = realTimeFacade();
        auto pipeline = ImportPipelines::zedizove(job.importSettings, {}, 5s, clock);
        const auto outcome = run(pipeline.run(job, *live, nullptr));
        for (const auto& step : outcome.progress.steps)
            EXPECT_EQ(step.state, State::completed) << step.id << ": " << step.message.value_or("");
        for (const auto& warning : outcome.warnings())
            EXPECT_FALSE(warning.starts_with("The template tracks could not be imported")) << warning;
        EXPECT_TRUE(withUI([](standin::StandInUserInterface& ui) { return ui.dialogs.empty(); }));
        EXPECT_EQ(folders(), (std::vector<std::string>{"DX", "FX", "MX"}));
    }
}

} // namespace
} // namespace kadro::testing
