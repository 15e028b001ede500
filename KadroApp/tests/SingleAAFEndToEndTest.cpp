// The single-AAF import end to end against the stand-in over real gRPC: a fixture AAF with Dialog, FX
// and Old meets a session that has the user's own "Dialog"; the edit removed Old.
#include "KadroApp/KadroAppFixtures/ForwardingProToolsSession.h"
#include "KadroApp/KadroAppFixtures/SingleAAFPipeline.h"
#include "KadroApp/tests/RowStates.h"
#include "StandIns/ProTools/StandInTesting/LiveSessionFixture.h"

#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/MorvaneFixtures/PipelineFixtures.h"
#include "Morvane/Validator/NativeAAFValidator.h"
#include "StandIns/ProTools/ReadBack/SessionReadBack.h"
#include "StandIns/ProTools/Session/TimelinePosition.h"

#include "KadroShared/Core/Platform/PlatformFolders.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gmock/gmock.h>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace kadro::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using morvane::fixtures::FixtureFrameRate;
using morvane::fixtures::FixtureWriter;
using morvane::fixtures::PipelineFixtures;
using morvane::fixtures::WrittenFixture;
using ::testing::ElementsAre;
using State = JobProgress::StepState;

class SingleAAFEndToEnd : public LiveSessionFixture {
protected:
    // The session at 48 kHz from time code zero with the user's "Dialog" and one clip on it.
    void openUserSession(const standin::StandInTimecodeRate& rate) {
        openSession([&](standin::StandInSession& s) {
            s.timecodeRate = rate;
            s.addTrack(audio("Dialog"));
            s.clips.push_back(standin::StandInClip{"User line", "user-file", "Dialog", 48000, 0, 96000});
        });
    }

    static Track projectTrack(const std::string& name, std::int64_t sourceIndex) {
        Track t;
        t.id = EntityID<Track>{Uuid::random()};
        t.name = t.proToolsName = name;
        t.category = ClipCategory::speech;
        t.sourceTrackIndex = sourceIndex;
        return t;
    }

    // A job for the fixture as the panel would send it: Old removed in the edit, comment markers at
    // `markerSamples` after the start, a backup asked for.
    ImportJob jobFor(const WrittenFixture& fixture, double frameRate = 25,
                     std::vector<std::int64_t> markerSamples = {}) {
        ImportJob job;
        job.kind = ImportJob::Kind::singleAAF;
        job.aafPaths = {fixture.aaf.string()};
        for (std::size_t i = 0; i < fixture.scenario.tracks.size(); ++i)
            job.original.tracks.push_back(
                projectTrack(fixture.scenario.tracks[i].name, static_cast<std::int64_t>(i)));
        job.edited = job.original;
        std::erase_if(job.edited.tracks, [](const Track& t) { return t.name == "Old"; });
        for (auto* p : {&job.original, &job.edited}) {
            p->sampleRate = 48000;
            p->frameRate = frameRate;
            p->startTimecode = fixture.sidecar.startTimecode;
        }
        for (std::size_t i = 0; i < markerSamples.size(); ++i)
            job.edited.markers.push_back(
                Marker{"Note " + std::to_string(i + 1), markerSamples[i], {"CommentMarker"}});
        job.importSettings.createsBackup = true;
        // No template in these sessions: the template steps stay out of the way.
        job.importsTemplateTracks = false;
        return job;
    }

    ImportOutcome runJob(const ImportJob& job, ProToolsSessionControlling& live) {
        auto pipeline = singleAAFPipeline(clock);
        return run(pipeline.run(job, live, nullptr));
    }

    // (clip name, source start, length) of a track's clips in time order.
    using ClipShape = std::tuple<std::string, std::int64_t, std::int64_t>;
    std::vector<ClipShape> clipsOn(const std::string& track) {
        auto clips = session().clips;
        std::erase_if(clips, [&](const standin::StandInClip& c) { return c.track != track; });
        std::sort(clips.begin(), clips.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
        std::vector<ClipShape> out;
        for (const auto& c : clips)
            out.emplace_back(c.name, c.sourceStart, c.length());
        return out;
    }
    std::vector<ClipShape> fixtureClips(const WrittenFixture& fixture, const std::string& track) {
        std::vector<ClipShape> out;
        for (const auto& t : fixture.sidecar.tracks)
            if (t.name == track)
                for (const auto& c : t.clips)
                    out.emplace_back(c.name, c.sourceOffset, c.end - c.start);
        return out;
    }

    // Where the session's clips on `track` start, in its order.
    std::vector<std::int64_t> landedStarts(const std::string& track) {
        std::vector<std::int64_t> out;
        for (const auto& clip : session().clips)
            if (clip.track == track) out.push_back(clip.start);
        return out;
    }
    // Where the fixture's clips on `track` start, `offset` samples after the session's zero.
    static std::vector<std::int64_t> fixtureStarts(const WrittenFixture& fixture, const std::string& track,
                                                   std::int64_t offset) {
        std::vector<std::int64_t> out;
        for (const auto& t : fixture.sidecar.tracks)
            if (t.name == track)
                for (const auto& clip : t.clips) out.push_back(offset + clip.start);
        return out;
    }

    // A 23.976 session from its 01:00:00:00.
    void openFilmSession() {
        const standin::StandInTimecodeRate film{24, true, false};
        openSession([&](standin::StandInSession& s) {
            s.timecodeRate = film;
            s.start = standin::TimelinePosition::labelSamples("01:00:00:00", 48000, film);
        });
    }
    // The job for a 24 fps fixture with a comment marker 2 s in, its start mapped to the session's
    // 01:00:00:00 when `mapped`.
    ImportJob filmJob(const WrittenFixture& fixture, bool mapped) {
        auto job = jobFor(fixture, 24, {48000 * 2});
        job.importSettings.createsBackup = false;
        if (mapped) {
            job.sessionData.timecodeMapping = SessionData::TimecodeMapping::mapStartTimecode;
            job.sessionData.mappedStartTimecode = "01:00:00:00";
        }
        return job;
    }

    // The ruler markers as the stand-in labels them, ";" read as ":".
    std::vector<std::pair<std::string, std::string>> markerLabels() {
        const auto s = session();
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& m : s.memoryLocations) {
            auto label =
                standin::TimelinePosition::format(m.start, standin::TimelinePosition::Unit::timeCode, s);
            std::replace(label.begin(), label.end(), ';', ':');
            out.emplace_back(m.name, label);
        }
        return out;
    }

    ScratchFolder scratch;
};

TEST_F(SingleAAFEndToEnd, DialogKeptImportedBesideItFXFilledOldGoneMarkersAndBackup) {
    auto live = facadeWithPatientImports();
    openUserSession(25);
    const auto fixture = FixtureWriter::write(PipelineFixtures::dialogFXOld(), scratch.path());
    const auto job = jobFor(fixture, 25, {96000, 48000 * 61 + 24000});

    const auto outcome = runJob(job, *live);

    EXPECT_THAT(rowStates(outcome), ElementsAre(State::completed, State::completed, State::completed,
                                                State::completed, State::completed));
    EXPECT_TRUE(outcome.warnings().empty()) << ::testing::PrintToString(outcome.warnings());
    // The user's Dialog is as it was; the AAF's Dialog arrived beside it.
    EXPECT_THAT(clipsOn("Dialog"), ElementsAre(ClipShape{"User line", 0, 96000}));
    EXPECT_EQ(clipsOn("Dialog (imported)"), fixtureClips(fixture, "Dialog"));
    EXPECT_EQ(clipsOn("Fx"), fixtureClips(fixture, "FX"));
    const auto names = sessionTrackNames();
    ASSERT_EQ(names.size(), 3u + 1u + 3u) << ::testing::PrintToString(names);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
              (std::vector<std::string>{"Dialog", "Dialog (imported)", "Fx"}))
        << "Old, removed in the edit, is deleted again";
    EXPECT_THAT(log.messages("[Import] Deleting", "ptsl"),
                ElementsAre("[Import] Deleting 1 resurrected track(s) the user removed in Kadro: [\"Old\"]"));
    // The AAF's marker at the start, then the comment markers.
    EXPECT_THAT(markerLabels(), ElementsAre(std::pair{fixture.aaf.stem().string(), "01:00:00:00"},
                                            std::pair{std::string("Note 1"), "01:00:02:00"},
                                            std::pair{std::string("Note 2"), "01:01:01:13"}));
    // The backup: a folder and the AAF once more as new tracks, Old included.
    EXPECT_EQ(names[3], "Original AAF (Norvi Backup)");
    EXPECT_THAT(std::vector<std::string>(names.begin() + 4, names.end()), ::testing::Contains("Old"));
    EXPECT_EQ(sent(PTSLCommand::createNewTracks).size(), 3u) << "two prepared tracks and the backup folder";
    EXPECT_TRUE(standin::SessionReadBack::leftovers(session()).empty())
        << ::testing::PrintToString(standin::SessionReadBack::leftovers(session()));
    EXPECT_TRUE(
        std::none_of(fs::directory_iterator(scratch.path()), fs::directory_iterator(),
                     [](const auto& e) { return e.path().string().find(".kadro-") != std::string::npos; }))
        << "the renamed copy is removed";
}

// Pro Tools asks about missing files only when it cannot find the media: embedded or found, the import
// makes no Missing Files wait; a link to nothing still has its dialog answered (here by Skip All after
// the relink search, for the AAF and again for its backup).
TEST_F(SingleAAFEndToEnd, TheMissingFilesWaitComesOnlyWithMediaProToolsCannotFind) {
    using morvane::fixtures::MediaPlacement;
    const struct {
        std::string title;
        MediaPlacement media;
        std::string found; // the check's log line, after the file's name
        std::size_t dialogs;
    } cases[] = {
        {"embedded", MediaPlacement::embedded, ": its media is embedded", 0},
        {"linked, beside the AAF", MediaPlacement::beside, ": every linked file was found", 0},
        {"linked to files that are not there", MediaPlacement::absent, "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        auto live = facadeWithPatientImports();
        openUserSession(25);
        withUI([](standin::StandInUserInterface& ui) { ui.asksForMissingMedia = true; });
        auto scenario = PipelineFixtures::dialogFXOld();
        scenario.media = c.media;
        const ScratchFolder folder;
        const auto fixture = FixtureWriter::write(scenario, folder.path());
        // The log lines of this case only.
        const auto since = [this](const std::string& prefix, const char* channel, std::size_t from) {
            auto lines = log.messages(prefix, channel);
            return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end());
        };
        const auto automationBefore = log.messages("[PT] ", "automation").size();
        const auto importBefore = log.messages("[Import] ", "ptsl").size();
        std::vector<std::string> details;
        auto pipeline = singleAAFPipeline(clock);
        const auto outcome = run(pipeline.run(jobFor(fixture), *live, [&details](const JobProgress& p) {
            for (const auto& step : p.steps)
                details.push_back(step.detail);
        }));

        EXPECT_EQ(outcome.progress.completedCount(), 5);
        EXPECT_EQ(clipsOn("Fx"), fixtureClips(fixture, "FX"));
        const auto waits = std::count(details.begin(), details.end(),
                                      "Waiting up to 10 s for Pro Tools' Missing Files dialog");
        const auto name = Log::quoted(fixture.aaf.filename().string());
        const auto automation = since("[PT] ", "automation", automationBefore);
        const auto said = [&automation](const std::string& line) {
            return std::count(automation.begin(), automation.end(), line);
        };
        const std::string relinked =
            "[PT] Missing Files answered with Automatically Find & Relink: waiting for the search";
        const std::string noWait = "[PT] No Missing Files wait: the imported media is embedded or found";
        if (c.dialogs == 0) {
            EXPECT_EQ(waits, 0) << ::testing::PrintToString(details);
            EXPECT_THAT(since("[Import] ", "ptsl", importBefore),
                        ::testing::Contains("[Import] " + name + c.found));
            EXPECT_EQ(said(noWait), 2) << "the AAF and its backup";
            EXPECT_EQ(said(relinked), 0);
        } else {
            EXPECT_GE(waits, 1) << ::testing::PrintToString(details);
            EXPECT_EQ(said(relinked), 2) << ::testing::PrintToString(automation);
            EXPECT_EQ(said(noWait), 0);
        }
        const auto performed = withUI([](standin::StandInUserInterface& ui) { return ui.performed; });
        EXPECT_EQ(static_cast<std::size_t>(std::count(performed.begin(), performed.end(), "missingFiles")),
                  c.dialogs);
        EXPECT_TRUE(withUI([](standin::StandInUserInterface& ui) { return ui.dialogs.empty(); }));
    }
}

TEST_F(SingleAAFEndToEnd, MarkersAtDropFrameTimecodesInA2997DropFrameSession) {
    auto live = facadeWithPatientImports();
    openUserSession({30, true, true});
    const auto fixture =
        FixtureWriter::write(PipelineFixtures::dialogFXOld(FixtureFrameRate::df2997()), scratch.path());
    ASSERT_EQ(fixture.sidecar.startTimecode, "01:00:00;00");
    // 59.98 s and 61 s after the start: either side of the minute whose first two labels are skipped.
    const auto job = jobFor(fixture, 29.97, {2879040, 2928000});

    const auto outcome = runJob(job, *live);

    EXPECT_EQ(outcome.progress.completedCount(), 5);
    EXPECT_THAT(markerLabels(), ElementsAre(std::pair{fixture.aaf.stem().string(), "01:00:00:00"},
                                            std::pair{std::string("Note 1"), "01:00:59:28"},
                                            std::pair{std::string("Note 2"), "01:01:01:00"}));
}

// The start as the AAF reader gives it to the panel's project, whichever units the timecode slot counts: the
// clips land at the picture's positions, the AAF's marker at its start, and no clip is reported missing.
TEST_F(SingleAAFEndToEnd, TimecodeSlotInFramesOrSamplesPlacesAlike) {
    using SlotRate = std::optional<std::pair<std::int32_t, std::int32_t>>;
    const SlotRate samples = std::pair{48000, 1};
    const struct {
        FixtureFrameRate rate;
        SlotRate slot;
        standin::StandInTimecodeRate session;
    } cases[] = {
        {FixtureFrameRate::ndf(24), std::nullopt, 24},
        {FixtureFrameRate::ndf(24), samples, 24},
        {FixtureFrameRate::ndf(25), std::nullopt, 25},
        {FixtureFrameRate::ndf(25), samples, 25},
        {FixtureFrameRate::df2997(), std::nullopt, {30, true, true}},
        {FixtureFrameRate::df2997(), samples, {30, true, true}},
        {FixtureFrameRate::ndf2997(), std::nullopt, {30, true, false}},
        {FixtureFrameRate::ndf(30), samples, 30},
    };
    int n = 0;
    for (const auto& c : cases) {
        auto scenario = PipelineFixtures::dialogFXOld(c.rate);
        scenario.name += std::to_string(++n);
        scenario.timecodeSlotRate = c.slot;
        SCOPED_TRACE(scenario.name + " " + c.rate.label() + (c.slot ? " in samples" : " in frames"));
        auto live = facadeWithPatientImports();
        openUserSession(c.session);
        const auto fixture = FixtureWriter::write(scenario, scratch.path());
        auto job = jobFor(fixture, double(c.rate.editRateNumerator()) / c.rate.editRateDenominator());
        const auto read = morvane::NativeAAFValidator::makeEngine(fixture.aaf).sessionFacts().timecodeStart;
        ASSERT_EQ(read, fixture.sidecar.startTimecode);
        job.original.startTimecode = job.edited.startTimecode = read;
        job.importSettings.createsBackup = false;

        const auto outcome = runJob(job, *live);

        EXPECT_EQ(outcome.progress.completedCount(), 5);
        EXPECT_TRUE(outcome.warnings().empty()) << ::testing::PrintToString(outcome.warnings());
        const auto start = standin::TimelinePosition::labelSamples(read, 48000, c.session);
        EXPECT_EQ(landedStarts("Fx"), fixtureStarts(fixture, "FX", start));
        auto startLabel = fixture.sidecar.startTimecode;
        std::replace(startLabel.begin(), startLabel.end(), ';', ':');
        ASSERT_FALSE(markerLabels().empty());
        EXPECT_EQ(markerLabels().front(), (std::pair{fixture.aaf.stem().string(), startLabel}));
    }
}

// A 24 fps AAF at 01:00:00:00 lies 3.6 s before a 23.976 session's 01:00:00:00: kept absolute it cannot land;
// with its start mapped to the session's, the clips, the AAF's marker and its comment markers all land there,
// the clips on the session's frames.
TEST_F(SingleAAFEndToEnd, MappedStartPlacesClipsAndMarkersAtTheSessionStart) {
    const auto fixture =
        FixtureWriter::write(PipelineFixtures::dialogFXOld(FixtureFrameRate::ndf(24)), scratch.path());
    for (const bool mapped : {false, true}) {
        SCOPED_TRACE(mapped ? "mapped" : "absolute");
        auto live = facadeWithPatientImports();
        openFilmSession();

        const auto outcome = runJob(filmJob(fixture, mapped), *live);

        if (!mapped) {
            EXPECT_LT(outcome.progress.completedCount(), 5) << "nothing can land before the session start";
            continue;
        }
        EXPECT_EQ(outcome.progress.completedCount(), 5);
        // Laid at their real-time offsets, the clips are put on the session's nearest frames (2002 samples
        // each at 23.976), where their markers land too; the job says by how much.
        ASSERT_EQ(outcome.warnings().size(), 1u) << ::testing::PrintToString(outcome.warnings());
        EXPECT_THAT(outcome.warnings()[0], ::testing::StartsWith("Map start timecode: "));
        std::vector<std::int64_t> onFrames;
        for (const auto s : fixtureStarts(fixture, "FX", 0))
            onFrames.push_back((s + 1001) / 2002 * 2002);
        EXPECT_EQ(landedStarts("Fx"), onFrames); // from the session start
        EXPECT_THAT(markerLabels(), ElementsAre(std::pair{fixture.aaf.stem().string(), "01:00:00:00"},
                                                std::pair{std::string("Note 1"), "01:00:02:00"}));
    }
}

// The session's text unreadable once the mapped import is in: the clips stay where the import laid them,
// the job says they are not on the session's frames and the log says why.
TEST_F(SingleAAFEndToEnd, AnUnreadableSessionAfterAMappedImportIsWarnedAndLogged) {
    class UnreadableAfterImport : public ForwardingProToolsSession {
    public:
        using ForwardingProToolsSession::ForwardingProToolsSession;
        asio::awaitable<void> importSessionData(norvi::protools::PTSLSessionImport request,
                                                ImportWaitNote onWaiting, ImportedMedia media) override {
            imported = true;
            return ForwardingProToolsSession::importSessionData(std::move(request), std::move(onWaiting),
                                                                media);
        }
        asio::awaitable<std::string> sessionReport() override {
            if (imported) throw std::runtime_error("the host did not answer");
            return ForwardingProToolsSession::sessionReport();
        }
        bool imported = false;
    };
    const auto fixture =
        FixtureWriter::write(PipelineFixtures::dialogFXOld(FixtureFrameRate::ndf(24)), scratch.path());
    auto live = facadeWithPatientImports();
    UnreadableAfterImport unreadable(*live);
    openFilmSession();

    const auto outcome = runJob(filmJob(fixture, true), unreadable);

    EXPECT_EQ(outcome.progress.completedCount(), 5);
    EXPECT_THAT(outcome.warnings(),
                ElementsAre("The imported clips could not be put on the session's frames: "
                            "the session could not be read"));
    EXPECT_THAT(log.messages("[Import] Could not read the session", "ptsl"),
                ElementsAre("[Import] Could not read the session after the import: the host did not answer"));
    EXPECT_EQ(landedStarts("Fx"), fixtureStarts(fixture, "FX", 0)) << "laid at their real-time offsets";
}

TEST_F(SingleAAFEndToEnd, ALostStartMarkerIsSaidBesideTheImportedMaterial) {
    auto live = facadeWithPatientImports();
    openUserSession(25);
    standIn.host().stage(ptsl::CId_CreateMemoryLocation, {}, 1);
    const auto fixture = FixtureWriter::write(PipelineFixtures::dialogFXOld(), scratch.path());
    auto job = jobFor(fixture);
    job.importSettings.createsBackup = false;

    const auto outcome = runJob(job, *live);

    EXPECT_EQ(outcome.progress.completedCount(), 5);
    EXPECT_THAT(outcome.warnings(),
                ElementsAre("The AAF's start marker could not be created at 01:00:00:00"));
    EXPECT_EQ(clipsOn("Fx"), fixtureClips(fixture, "FX"));
}

TEST_F(SingleAAFEndToEnd, RefusedTrackCreationKeepsTheImportedClipsAndWarns) {
    auto live = facadeWithPatientImports();
    openUserSession(25);
    standin::StagedFault refuseFX;
    refuseFX.kind = standin::StagedFault::Kind::refuseTrack;
    refuseFX.track = "FX";
    standIn.host().stage(ptsl::CId_CreateNewTracks, refuseFX, 0);
    const auto fixture = FixtureWriter::write(PipelineFixtures::dialogFXOld(), scratch.path());
    auto job = jobFor(fixture);
    job.importSettings.createsBackup = false;

    const auto outcome = runJob(job, *live);

    EXPECT_EQ(outcome.progress.completedCount(), 5);
    EXPECT_EQ(clipsOn("Fx"), fixtureClips(fixture, "FX")) << "FX arrived as a new track with its clips";
    EXPECT_THAT(sessionTrackNames(), ElementsAre("Dialog", "Dialog (imported)", "Fx"));
    EXPECT_THAT(outcome.warnings(), ElementsAre("Warning: 1 track(s) could not be created (FX)",
                                                "1 track(s) the import created anew were kept: FX"));
}

TEST_F(SingleAAFEndToEnd, NoCopyForTheCollisionRenamesImportsNothing) {
    auto live = facadeWithPatientImports();
    openUserSession(25);
    const auto fixture = FixtureWriter::write(PipelineFixtures::dialogFXOld(), scratch.path());
    // Neither the AAF's folder (a descriptor's, under /proc) nor the import folder (a file stands
    // where it should be) takes the copy.
    const int fd = ::open(fixture.aaf.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    fs::create_directories(scratch / "tmp");
    ::chmod((scratch / "tmp").c_str(), 0700);
    ScratchFolder::write(scratch / "tmp" / "Kadro-ImportTemp", "in the way");
    ScopedPlatformFolders folders({.temporary = scratch / "tmp"});
    auto job = jobFor(fixture);
    job.aafPaths = {"/proc/self/fd/" + std::to_string(fd)};

    const auto outcome = runJob(job, *live);
    ::close(fd);

    EXPECT_THAT(rowStates(outcome),
                ElementsAre(State::completed, State::failed, State::skipped, State::skipped, State::skipped));
    const auto& importing = outcome.progress.steps[1];
    EXPECT_THAT(
        importing.message.value_or(""),
        ::testing::StartsWith("The AAF could not be copied with the renamed tracks (Dialog), so nothing was "
                              "imported: "));
    EXPECT_EQ(importing.items, (std::vector<IssueItem>{IssueItem{"Dialog", std::nullopt, std::nullopt}}));
    EXPECT_TRUE(requestsOf(ptsl::CId_Import).empty());
    // The tracks the job prepared stayed empty, so they went again: the session is as it was.
    EXPECT_THAT(sessionTrackNames(), ElementsAre("Dialog"));
    EXPECT_TRUE(outcome.warningDetails.empty());
}

TEST_F(SingleAAFEndToEnd, BusyAfterTheImportStopsTheJob) {
    auto live = facadeWithPatientImports();
    openUserSession(25);
    const auto fixture = FixtureWriter::write(PipelineFixtures::dialogFXOld(), scratch.path());
    // The readiness wait before the first step is answered; every check after the import fails.
    for (std::uint64_t nth = 2; nth <= 6; ++nth)
        standIn.host().stage(ptsl::CId_HostReadyCheck, {}, nth);

    const auto outcome = runJob(jobFor(fixture), *live);

    EXPECT_THAT(rowStates(outcome), ElementsAre(State::completed, State::completed, State::failed,
                                                State::skipped, State::skipped));
    EXPECT_EQ(outcome.progress.steps[2].message, "Pro Tools not responding after import");
    EXPECT_THAT(sessionTrackNames(), ElementsAre("Dialog", "Dialog (imported)", "FX"))
        << "the backup never ran";
}

TEST_F(SingleAAFEndToEnd, AnotherOpenSessionFailsTheFirstRowAndChangesNothing) {
    auto live = facadeWithPatientImports();
    openUserSession(25);
    const auto before = standin::SessionReadBack::canonical(session());
    const auto fixture = FixtureWriter::write(PipelineFixtures::dialogFXOld(), scratch.path());
    auto job = jobFor(fixture);
    job.targetSession = ProToolsSessionIdentity{"Reel 2", "/Sessions/Reel 2/Reel 2.ptx"};

    const auto outcome = runJob(job, *live);

    EXPECT_THAT(rowStates(outcome),
                ElementsAre(State::failed, State::skipped, State::skipped, State::skipped, State::skipped));
    EXPECT_EQ(
        outcome.progress.steps[0].message,
        "The session open in Pro Tools (\u201cReel 1\u201d) isn\u2019t the one this import was prepared for "
        "(\u201cReel 2\u201d)");
    EXPECT_TRUE(
        standin::SessionReadBack::diff(before, standin::SessionReadBack::canonical(session())).empty());
}

} // namespace
} // namespace kadro::testing
