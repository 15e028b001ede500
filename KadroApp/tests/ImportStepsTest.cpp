// The single-AAF steps one by one: their pure rules as tables, their work against the stand-in.
#include "KadroApp/AAF/MorvaneTrackRenamer.h"
#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/Pipeline/ImportStepError.h"
#include "KadroApp/Pipeline/Steps/BackupAAFStep.h"
#include "KadroApp/Pipeline/Steps/ImportAAFMarkersStep.h"
#include "KadroApp/Pipeline/Steps/ImportAAFStep.h"
#include "KadroApp/Pipeline/Steps/PrepareTracksStep.h"
#include "KadroApp/Pipeline/Steps/ResolveNameConflictsStep.h"
#include "KadroApp/tests/NamedTrack.h"
#include "StandIns/ProTools/StandInTesting/LiveSessionFixture.h"

#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/MorvaneFixtures/PipelineFixtures.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gmock/gmock.h>

namespace kadro::testing {
namespace {

using ::testing::ElementsAre;
using Policy = ImportFailurePolicy;

// A track without an index has no place in the source AAF, so rules that work by index have
// nothing to address it with.
Track stepTrack(std::string name, std::optional<std::int64_t> index = std::nullopt,
                ClipCategory category = ClipCategory::unknown, std::int64_t channels = 1) {
    Track t = namedTrack(std::move(name), category);
    t.sourceTrackIndex = index;
    t.channelCount = channels;
    return t;
}

TEST(ImportAAFStepRules, TrackRenamesForTheCopy) {
    // The result maps the source index to the name the copy should carry. Dialog.2 gets an entry
    // under its own name although the collision map lacks it, while Amb.x, whose suffix is no
    // number, gets none.
    Project original;
    Track video = stepTrack("Picture", 5);
    video.mediaType = MediaType::video;
    original.tracks = {stepTrack("Dialog", 0), stepTrack("FX", 1), stepTrack("Dialog.2", 2),
                       stepTrack("Amb.x", 3),  stepTrack("Loose"), video,
                       stepTrack("Music", 1)};
    const std::map<std::string, std::string> renamed = {{"Dialog", "Dialog (imported)"},
                                                        {"Loose", "Loose (imported)"},
                                                        {"Picture", "Picture (imported)"},
                                                        {"Music", "Music (imported)"}};
    // Index 1 is FX's, overwritten by the later Music; Loose has no index; video is never renamed.
    EXPECT_EQ(ImportAAFStep::trackRenames(original, renamed),
              (std::map<std::int64_t, std::string>{
                  {0, "Dialog (imported)"}, {1, "Music (imported)"}, {2, "Dialog.2"}}));
    // An empty map is the sign that no renamed copy is needed, so an ordinary track with no
    // collision must not produce an entry.
    Project plain;
    plain.tracks = {stepTrack("Dialog", 0)};
    EXPECT_TRUE(ImportAAFStep::trackRenames(plain, {}).empty()) << "nothing to rename, no copy";
}

TEST(ImportAAFStepRules, RemovedTracksArriveUnderTheirImportNames) {
    Project original, edited;
    original.tracks = {stepTrack("Dialog", 0), stepTrack("FX", 1), stepTrack("Old", 2)};
    // The kept track is a copy of the original one, id included, so only FX and Old count as
    // removed. FX is reported under its import name because that is what the session will show;
    // Old has no rename and keeps its own.
    edited.tracks = {original.tracks[0]};
    EXPECT_EQ(ImportAAFStep::removedTrackImportNames(original, edited, {{"FX", "FX (imported)"}}),
              (std::set<std::string>{"FX (imported)", "Old"}));
}

TEST(ImportAAFMarkersStepRules, MarkerTimecodes) {
    struct Case {
        double frameRate;
        std::int64_t sampleRate;
        // The separator before the frames decides the counting: with ";" a 29.97 start uses
        // drop-frame labels, with ":" it does not.
        const char* start;
        // In samples from the project start; a negative value lies before it.
        std::int64_t position;
        // Empty when no timecode can be worked out: an unreadable start, or a sample rate of zero,
        // which would otherwise be a divisor.
        std::optional<std::string> expected;
    };
    // At 29.97, 61 seconds are 1828 frames. Non-drop labels take 1800 of them for the first minute
    // and leave 28, giving 01:01:00:28. In drop-frame, minute 1 starts at ;02, so the same 28
    // frames reach 01:01:01;00. Ten minutes are 17982 frames, exactly ten drop-frame minutes, so
    // the label moves by 10:00 with no remainder. A marker 3601 seconds before a one-hour start is
    // held at zero and does not wrap round.
    const std::vector<Case> cases = {
        {25, 48000, "10:00:00:00", 96000, "10:00:02:00"},
        {25, 48000, "01:00:00:00", 48000 * 61 + 24000, "01:01:01:13"}, // 1537.5 frames, half away from zero
        {29.97, 48000, "01:00:00:00", 48000 * 60, "01:00:59:28"},      // NDF counts 30 labels a second
        {29.97, 48000, "01:00:00:00", 48000 * 61, "01:01:00:28"},
        {29.97, 48000, "01:00:00;00", 48000 * 60, "01:00:59;28"},
        {29.97, 48000, "01:00:00;00", 48000 * 61, "01:01:01;00"}, // minute 1 skips ;00 and ;01
        {29.97, 48000, "00:59:59;29", 48000 * 600, "01:09:59;29"},
        {23.976, 48000, "00:00:00:00", 48048, "00:00:01:00"},
        {25, 48000, "01:00:00:00", -48000 * 3601, "00:00:00:00"},
        {25, 48000, "not a timecode", 0, std::nullopt},
        {25, 0, "01:00:00:00", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        Project p;
        p.frameRate = c.frameRate;
        p.sampleRate = c.sampleRate;
        p.startTimecode = c.start;
        EXPECT_EQ(ImportAAFMarkersStep::timecode(Marker{"m", c.position, {"CommentMarker"}}, p), c.expected)
            << c.frameRate << " " << c.start << " +" << c.position;
    }
}

TEST(PrepareTracksStepRules, TracksToPrepare) {
    CategorySettings mergeSpeech;
    // Only speech asks for merging, so the music case with the same track names shows that the
    // setting is read per category.
    mergeSpeech.categoryRows[ClipCategory::speech].isMonoToStereo = true;
    using Prepared = PrepareTracksStep::PreparedTrack;
    struct Case {
        const char* what;
        std::vector<Track> tracks;
        CategorySettings settings;
        std::vector<Prepared> expected;
    };
    // Sits in the first case only to be left out of the result; video tracks are not prepared.
    Track video = stepTrack("Picture");
    video.mediaType = MediaType::video;
    const auto speech = ClipCategory::speech;
    // A base is left out only when its own name ends in a side suffix: Mix_L, the base of Mix_L_L
    // and Mix_L_R, goes, while plain Dialog beside Dialog_L and Dialog_R stays. Widths of 6 and 8
    // channels can be prepared, 16 cannot, and that track is dropped from the list without an
    // error.
    const std::vector<Case> cases = {
        {"no merge: every audio track",
         {stepTrack("Dialog_L", 0, speech), stepTrack("Dialog_R", 1, speech), video},
         {},
         {{"Dialog_L", 1}, {"Dialog_R", 1}}},
        {"a plain base-named track stays",
         {stepTrack("Dialog_L", 0, speech), stepTrack("Dialog_R", 1, speech),
          stepTrack("Dialog", 2, speech, 2)},
         mergeSpeech,
         {{"Dialog_L", 1}, {"Dialog_R", 1}, {"Dialog", 2}}},
        {"a side-suffixed pair base is left out",
         {stepTrack("Mix_L", 0, speech), stepTrack("Mix_L_L", 1, speech), stepTrack("Mix_L_R", 2, speech)},
         mergeSpeech,
         {{"Mix_L_L", 1}, {"Mix_L_R", 1}}},
        {"other category does not merge",
         {stepTrack("Mix_L", 0, ClipCategory::music), stepTrack("Mix_L_L", 1, ClipCategory::music),
          stepTrack("Mix_L_R", 2, ClipCategory::music)},
         mergeSpeech,
         {{"Mix_L", 1}, {"Mix_L_L", 1}, {"Mix_L_R", 1}}},
        {"a track wider than any track width is left to the import",
         {stepTrack("Poly", 0, {}, 16), stepTrack("Bed", 1, {}, 6), stepTrack("Wide", 2, {}, 8)},
         {},
         {{"Bed", 6}, {"Wide", 8}}},
    };
    for (const auto& c : cases) {
        Project p;
        p.tracks = c.tracks;
        EXPECT_EQ(
            PrepareTracksStep::tracksToPrepare(p, c.settings, [](const Track& t) { return t.proToolsName; }),
            c.expected)
            << c.what;
    }
    // The prepared name comes from the lookup passed in, not from the track, so a collision rename
    // is respected when the track is created.
    Project renamed;
    renamed.tracks = {stepTrack("Dialog")};
    EXPECT_EQ(PrepareTracksStep::tracksToPrepare(
                  renamed, {}, [](const Track&) { return std::string("Dialog (imported)"); }),
              (std::vector<Prepared>{{"Dialog (imported)", 1}}));
}

class ImportSteps : public LiveSessionFixture {
protected:
    // Makes a context as it stands when a step starts. The reporter captures the fixture, so a
    // context must not outlive the test.
    ImportRunContext contextFor(ImportJob job, ProToolsSessionControlling& live) {
        ImportRunContext context(
            std::move(job), live, [this](ImportRow, const std::string& d) { details.push_back(d); }, clock);
        // Details reported before a row is set are dropped, so without this line `details` would
        // stay empty.
        context.currentRow = ImportRow::preparingTracks;
        return context;
    }

    ImportJob jobWithTracks(std::vector<Track> tracks) {
        ImportJob job;
        // Copied here and moved on the next line; the other way round the original would get an
        // emptied vector. Equal lists, ids included, mean that no track counts as removed in the
        // edit.
        job.original.tracks = tracks;
        job.edited.tracks = std::move(tracks);
        return job;
    }

    // Collects from all contexts of a test, since each reporter appends to the same vector.
    std::vector<std::string> details;
    ScratchFolder scratch;
};

TEST_F(ImportSteps, ResolveNameConflictsRenamesOnlyForASingleAAFJob) {
    auto live = facadeFor();
    openSession([](standin::StandInSession& s) {
        s.addTrack(audio("Dialog"));
        s.addTrack(folder("Stems"));
    });
    ResolveNameConflictsStep step("ResolveNameConflicts", ImportRow::preparingTracks, Policy::stopsImport);
    // "Dialog (Stereo)" collides with the session's "Dialog" although the texts differ, so the
    // comparison looks past the width suffix. The new name still keeps that suffix.
    auto job = jobWithTracks({stepTrack("Dialog (Stereo)", 0), stepTrack("FX", 1)});

    job.kind = ImportJob::Kind::multiAAF;
    // The multi-AAF run records the session's names, folders included, but renames nothing. Both
    // runs get a copy of the job, so the first cannot influence the second.
    auto multi = contextFor(job, *live);
    run(step.run(multi));
    EXPECT_THAT(multi.preexistingTrackNames, ElementsAre("Dialog", "Stems"));
    EXPECT_TRUE(multi.renamedForImport.empty());

    job.kind = ImportJob::Kind::singleAAF;
    auto single = contextFor(job, *live);
    run(step.run(single));
    // Keyed by the incoming name, which is how the context later looks up a track's Pro Tools
    // name. FX meets nothing and has no entry.
    EXPECT_EQ(single.renamedForImport,
              (std::map<std::string, std::string>{{"Dialog (Stereo)", "Dialog (Stereo) (imported)"}}));
    EXPECT_THAT(log.messages("[Import] 1 incoming", "ptsl"),
                ElementsAre("[Import] 1 incoming track(s) collide with the session, renamed: "
                            "[\"Dialog (Stereo)\": \"Dialog (Stereo) (imported)\"]"));
}

// A multi-AAF job's merged track named like a folder or like a track of the template the job put in the
// session lands numbered beside it; one named like a user's track still lands on it.
TEST_F(ImportSteps, ResolveNameConflictsMovesMergedTracksOffFoldersAndTemplateTracks) {
    auto live = facadeFor();
    // FX is an ordinary audio track that counts as a template track only through the job's name
    // list, MX is a folder, and Dialog belongs to neither group.
    openSession([](standin::StandInSession& s) {
        s.addTrack(audio("FX"));
        s.addTrack(folder("MX"));
        s.addTrack(audio("Dialog"));
    });
    ResolveNameConflictsStep step("ResolveNameConflicts", ImportRow::preparingTracks, Policy::stopsImport);
    auto job = jobWithTracks({stepTrack("FX", 0), stepTrack("MX", 1), stepTrack("Dialog", 2)});
    job.kind = ImportJob::Kind::multiAAF;
    // Marks the listed names as coming from the template this job put in, which is what sets FX
    // apart from the user's Dialog.
    job.importsTemplateTracks = true;
    job.templateTrackNames = {"FX", "MX"};
    MultiAAFManifestEntry entry;
    entry.placements = {{"FX", "FX", true}, {"MX", "MX", true}, {"Dialog", "Dialog", true}};
    job.multiAAFManifest = MultiAAFManifest{};
    job.multiAAFManifest->entries = {entry};
    auto context = contextFor(job, *live);
    run(step.run(context));

    // The step changes the job held by the context, not the local one, so the results are read
    // from there.
    std::vector<std::string> names, merged;
    for (const auto& t : context.job.edited.tracks)
        names.push_back(t.proToolsName);
    for (const auto& p : context.job.multiAAFManifest->entries.at(0).placements)
        merged.push_back(p.mergedTrackName);
    // The edited tracks and the manifest's placements must take the same new names. If only one
    // side changed, the placements would point at tracks the edit does not know.
    EXPECT_THAT(names, ElementsAre("FX 1", "MX 1", "Dialog"));
    EXPECT_THAT(merged, ElementsAre("FX 1", "MX 1", "Dialog"));
    EXPECT_THAT(log.messages("[Import] 2 merged", "ptsl"),
                ElementsAre("[Import] 2 merged track(s) meet a folder or template track of the session, renamed: "
                            "[\"FX\": \"FX 1\", \"MX\": \"MX 1\"]"));
}

TEST_F(ImportSteps, ResolveNameConflictsWithoutASessionRecordsNothing) {
    auto live = facadeFor();
    ResolveNameConflictsStep step("ResolveNameConflicts", ImportRow::preparingTracks, Policy::stopsImport);
    // No session is open, so reading the track names fails. The step logs that once and returns
    // normally, even under a policy that stops the import.
    auto context = contextFor(jobWithTracks({stepTrack("Dialog", 0)}), *live);
    context.preexistingTrackNames = {"untouched"};
    run(step.run(context));
    // The earlier value survives: the list is replaced only after a successful read, not cleared
    // beforehand.
    EXPECT_THAT(context.preexistingTrackNames, ElementsAre("untouched"));
    EXPECT_EQ(
        log.messages("[Import] Could not read the session's tracks (conflicts not reconciled): ", "ptsl")
            .size(),
        1u);
}

TEST_F(ImportSteps, PrepareTracksCreatesWhatIsMissingByWidthAndWarnsOnce) {
    auto live = facadeFor();
    openSession([](standin::StandInSession& s) { s.addTrack(audio("Dialog")); });
    standin::StagedFault refuse;
    refuse.kind = standin::StagedFault::Kind::refuseTrack;
    refuse.track = "Amb";
    standIn.host().stage(ptsl::CId_CreateNewTracks, refuse, 0);
    // One, two and six channels must become mono, stereo and 5.1. Mono is listed twice, so its
    // second entry meets the track made a moment earlier in the same run.
    auto context = contextFor(
        jobWithTracks({stepTrack("Dialog"), stepTrack("Stereo FX", 1, {}, 2), stepTrack("Surround", 2, {}, 6),
                       stepTrack("Amb", 3), stepTrack("Mono", 4), stepTrack("Mono", 5)}),
        *live);
    run(PrepareTracksStep("PrepareTracks", ImportRow::preparingTracks, Policy::stopsImport).run(context));

    std::vector<std::pair<std::string, standin::StandInTrack::Format>> made;
    for (const auto& t : session().tracks)
        made.emplace_back(t.name, t.format);
    using F = standin::StandInTrack::Format;
    // Dialog was there before and is not made again, Amb is missing, and the second Mono added
    // nothing.
    EXPECT_THAT(made, ElementsAre(std::pair{std::string("Dialog"), F::mono},
                                  std::pair{std::string("Stereo FX"), F::stereo},
                                  std::pair{std::string("Surround"), F::fiveOne},
                                  std::pair{std::string("Mono"), F::mono}));
    const std::string warning = "Warning: 1 track(s) could not be created (Amb)";
    EXPECT_THAT(context.warningDetails, ElementsAre(ImportWarning{warning, {}}));
    // The same text goes to the progress display and to the run's warnings, once in each however
    // many tracks fail.
    EXPECT_THAT(details, ElementsAre(warning));
    // The total of 6 counts every track looked at, including the two that already existed. Those
    // are logged but are not failures, so only Amb counts as failed.
    EXPECT_THAT(log.messages("[Prepare]", "ptsl"),
                ElementsAre("[Prepare] \"Dialog\" already exists in the session, not created",
                            ::testing::StartsWith("[Prepare] Could not create \"Amb\": "),
                            "[Prepare] \"Mono\" already exists in the session, not created",
                            "[Prepare] 6 track(s), 1 failed"));
}

// A call the stop cuts short ends the step as an abort: no track list, track or marker reported failed,
// no warning, and nothing more asked of that kind.
TEST_F(ImportSteps, ACallCutShortByAStopEndsTheStepAsAnAbort) {
    auto live = facadeFor();
    openSession();
    auto job = jobWithTracks({stepTrack("Dialog"), stepTrack("FX", 1)});
    job.edited.startTimecode = "01:00:00:00";
    // Two tracks and two markers, so that after the first held call there is still something left
    // which the step must not ask for.
    job.edited.markers = {Marker{"A", 0, {"CommentMarker"}}, Marker{"B", 48000, {"CommentMarker"}}};
    ResolveNameConflictsStep resolving("ResolveNameConflicts", ImportRow::preparingTracks,
                                       Policy::stopsImport);
    PrepareTracksStep preparing("PrepareTracks", ImportRow::preparingTracks, Policy::stopsImport);
    ImportAAFMarkersStep marking("ImportAAFMarkers", ImportRow::importing, Policy::logsOnly);
    // Each case holds back one command and names the start of the log line that a mere failure of
    // that call would write. PrepareTracks appears twice because it can be cut short while listing
    // and while creating.
    const struct {
        const char* what;
        ProToolsImportStep* step;
        ptsl::CommandId held;
        const char* unwanted;
    } cases[] = {
        {"the track names", &resolving, ptsl::CId_GetTrackList, "[Import] Could not read"},
        {"the tracks before any is made", &preparing, ptsl::CId_GetTrackList, "[Prepare] Could not"},
        {"the first track", &preparing, ptsl::CId_CreateNewTracks, "[Prepare] Could not"},
        {"the first marker", &marking, ptsl::CId_CreateMemoryLocation, "[Marker] Could not"},
    };
    for (const auto& c : cases) {
        // A reply two minutes late keeps the call in flight, so the stop meets it halfway and not
        // after it has finished.
        standin::ScriptedReply slow;
        slow.delay = std::chrono::minutes(2);
        script(c.held, slow);
        // Requests add up over the cases, and two of them hold the same command, so each case
        // counts from its own starting point.
        const auto before = requestsOf(c.held).size();
        auto context = contextFor(job, *live);
        // The stop comes only once the held request has been seen. Stopping sooner could end the
        // step before it made the call this case is about.
        const auto failure =
            cancelledOnce(c.step->run(context), [&] { return requestsOf(c.held).size() > before; });
        // An abort has to stay recognisable as one. Treated as an ordinary refusal, it would be
        // logged and counted as a failed track or marker.
        EXPECT_TRUE(isAbortFailure(failure))
            << c.what << ": " << (failure ? describeFailure(failure) : "no failure");
        EXPECT_THAT(log.messages(c.unwanted, "ptsl"), ::testing::IsEmpty()) << c.what;
        EXPECT_THAT(context.warningDetails, ::testing::IsEmpty()) << c.what;
        // Exactly one more request: no retry, and no second track or marker after the stop.
        EXPECT_EQ(requestsOf(c.held).size(), before + 1) << c.what;
    }
}

TEST_F(ImportSteps, ImportWithoutAnAAFFails) {
    auto live = facadeFor();
    openSession();
    // A default job has no AAF paths, so the step must fail before it sends anything to Pro Tools.
    auto context = contextFor(ImportJob{}, *live);
    ImportAAFStep step("ImportAAF", ImportRow::importing, Policy::stopsImport,
                       std::make_shared<MorvaneTrackRenamer>());
    try {
        run(step.run(context));
        FAIL() << "imported without an AAF";
    } catch (const ImportStepError& e) {
        // Compares the whole error, so the partial flag must have its default value as well.
        EXPECT_EQ(e, ImportStepError("No AAF to import"));
    }
    EXPECT_TRUE(requestsOf(ptsl::CId_Import).empty());
}

TEST_F(ImportSteps, FailedCopyWithoutCollisionRenamesImportsTheAAFItself) {
    auto live = facadeWithPatientImports();
    openSession();
    const auto fixture = morvane::fixtures::FixtureWriter::write(
        morvane::fixtures::PipelineFixtures::dialogFXOld(), scratch.path());
    // Fails on both ways of making a copy, so the outcome does not depend on which of them the
    // step calls.
    class RefusingRenamer : public AAFTrackRenaming {
    public:
        std::filesystem::path copy(const std::filesystem::path&, const std::map<std::int64_t, std::string>&,
                                   std::int64_t, std::int64_t) const override {
            throw std::runtime_error("disk full");
        }
        std::filesystem::path copyToJobFolder(const std::filesystem::path& of,
                                              const std::map<std::int64_t, std::string>& renaming,
                                              std::int64_t frames, std::int64_t rate) const override {
            return copy(of, renaming, frames, rate);
        }
    };
    // Dialog.1 ends in a number, which makes the step want a renamed copy even though the context
    // holds no collision rename. That is what brings the refusing renamer into play.
    auto job = jobWithTracks({stepTrack("Dialog.1", 0), stepTrack("FX", 1), stepTrack("Old", 2)});
    // Only the first path belongs to a single-AAF import; the second would show up as an extra
    // request if the step went through the list.
    job.aafPaths = {fixture.aaf.string(), "/never/imported.aaf"};
    auto context = contextFor(job, *live);
    run(ImportAAFStep("ImportAAF", ImportRow::importing, Policy::stopsImport,
                      std::make_shared<RefusingRenamer>())
            .run(context));

    const auto imports = requestsOf(ptsl::CId_Import);
    ASSERT_EQ(imports.size(), 1u);
    // The import falls back to the source file itself. That is possible here because no collision
    // rename was lost with the failed copy.
    EXPECT_EQ(Json::parse(imports[0].body).at("session_path"), fixture.aaf.string());
    EXPECT_THAT(log.messages("[Import] Track rename failed", "aaf"),
                ElementsAre("[Import] Track rename failed, importing with the original names: disk full"));
    // The AAF's own names arrived; none was removed in the edit, so all are kept and reported.
    EXPECT_THAT(sessionTrackNames(), ElementsAre("Dialog", "FX", "Old"));
    EXPECT_THAT(
        context.warningDetails,
        ElementsAre(ImportWarning{"3 track(s) the import created anew were kept: Dialog, FX, Old", {}}));
}

TEST_F(ImportSteps, MarkersSkipDescriptiveOnesAndDuplicatesAndCountRefusals) {
    auto live = facadeFor();
    openSession();
    ImportAAFMarkersStep step("ImportAAFMarkers", ImportRow::importing, Policy::logsOnly);

    auto descriptive = jobWithTracks({});
    // Descriptive markers are filtered out first. With none left, the step returns without even
    // asking for the session's existing markers.
    descriptive.edited.markers = {Marker{"Scene", 0, {"DescriptiveMarker"}}};
    auto none = contextFor(descriptive, *live);
    run(step.run(none));
    EXPECT_TRUE(requests().empty()) << "Pro Tools is not asked anything";

    auto job = jobWithTracks({});
    job.edited.startTimecode = "01:00:00:00";
    // The blank marker tests the name fallback, and the two equal cues test that duplicates are
    // judged only against markers the session had before the run.
    job.edited.markers = {Marker{"  ", 0, {"CommentMarker"}}, Marker{"Cue", 48000, {"CommentMarker"}},
                          Marker{"Cue", 48000, {"CommentMarker"}}};
    auto first = contextFor(job, *live);
    run(step.run(first));
    auto s = session();
    ASSERT_EQ(s.memoryLocations.size(), 3u);
    // A name of nothing but spaces becomes "Marker", while the original text is kept unchanged in
    // the comment.
    EXPECT_EQ(s.memoryLocations[0].name, "Marker");
    EXPECT_EQ(s.memoryLocations[0].comment, "  ");
    EXPECT_EQ(s.memoryLocations[2].name, "Cue") << "two markers of one text both made in one run";

    // Run again: the session reports the markers it has, so none is made twice.
    auto second = contextFor(job, *live);
    run(step.run(second));
    EXPECT_EQ(session().memoryLocations.size(), 3u);

    // Every creation refused: logged per marker, one warning, never a failure.
    standIn.host().stage(ptsl::CId_CreateMemoryLocation, {}, 0);
    // Names the session does not have yet; with the earlier ones the step would skip them as
    // duplicates and no creation would be refused.
    job.edited.markers = {Marker{"A", 0, {"CommentMarker"}}, Marker{"B", 0, {"CommentMarker"}},
                          Marker{"C", 0, {"CommentMarker"}}};
    auto refused = contextFor(job, *live);
    run(step.run(refused));
    // All three are attempted in spite of the refusals. Each gets its own log line, but the user
    // sees a single warning with the count.
    EXPECT_EQ(log.messages("[Marker] Could not create AAF marker ", "ptsl").size(), 3u);
    EXPECT_THAT(refused.warningDetails,
                ElementsAre(ImportWarning{"3 marker(s) of the AAF could not be created in Pro Tools", {}}));
}

TEST_F(ImportSteps, BackupMakesOneFolderAndStopsAtTheFirstFailedImport) {
    auto live = facadeWithPatientImports();
    openSession();
    using morvane::fixtures::PipelineFixtures;
    std::vector<std::string> paths;
    // Three real AAF files on disk, so that after a failure at the second there is still a third
    // to leave alone.
    for (const auto& scenario :
         {PipelineFixtures::dialogFXOld(), PipelineFixtures::stereoPairs(), PipelineFixtures::crossfades()})
        paths.push_back(morvane::fixtures::FixtureWriter::write(scenario, scratch.path()).aaf.string());
    BackupAAFStep step("BackupAAF", ImportRow::coloringTracks, Policy::logsOnly);

    auto job = jobWithTracks({});
    job.aafPaths = paths;
    // With backups switched off the step does nothing at all, not even create the folder.
    job.importSettings.createsBackup = false;
    auto off = contextFor(job, *live);
    run(step.run(off));
    EXPECT_TRUE(requests().empty());

    job.importSettings.createsBackup = true;
    // The number picks which import fails: 2 lets the first succeed and refuses the second,
    // whereas the 0 used for markers refuses all of them.
    standIn.host().stage(ptsl::CId_Import, {}, 2);
    auto on = contextFor(job, *live);
    // The step throws although its policy is logsOnly. The policy only tells whoever runs the step
    // how to treat the failure; it does not swallow it here.
    EXPECT_ANY_THROW(run(step.run(on)));
    const auto imports = requestsOf(ptsl::CId_Import);
    ASSERT_EQ(imports.size(), 2u) << "the third AAF is not attempted";
    EXPECT_EQ(Json::parse(imports[0].body).at("session_path"), paths[0]);
    EXPECT_EQ(Json::parse(imports[1].body).at("session_path"), paths[1]);
    // The folder is made before the first import and stays in the session after the failure, at
    // the top of the track list.
    EXPECT_EQ(session().tracks.front().name, "Original AAF (Norvi Backup)");
    // The warning is added before the exception leaves the step, so the context still carries it
    // for the user.
    ASSERT_EQ(on.warningDetails.size(), 1u);
    EXPECT_THAT(on.warningDetails[0].message,
                ::testing::StartsWith("The backup of the original AAF could not be made: "));
}

TEST_F(ImportSteps, BackupRequestIsFixed) {
    // The path is the only input, so no job setting can alter how a backup is imported. The tracks
    // come in as new ones with copied audio and linked video, beside the edited tracks.
    const norvi::protools::PTSLSessionImport r = BackupAAFStep::request("/x/Reel 1.aaf");
    EXPECT_EQ(r.sessionPath, "/x/Reel 1.aaf");
    EXPECT_EQ(enumText(r.audioOption), "CopyFromSourceAudio");
    EXPECT_EQ(enumText(r.videoOption), "LinkToSourceVideo");
    EXPECT_EQ(enumText(r.matchOption), "MT_ImportAsNewTrack");
    EXPECT_EQ(enumText(r.playlistOption), "ImportReplaceExistingPlaylists");
    EXPECT_EQ(enumText(r.timecodeMapping), "MaintainRelativeTimeCodeValues");
    EXPECT_EQ(r.handleMilliseconds, 1000);
    EXPECT_EQ(r.mappedStartTimecode, "01:00:00:00");
    // The session start, clip gain and volume automation are left out, so a backup brings in clips
    // and media without moving the session's start.
    EXPECT_FALSE(r.adjustsSessionStart || r.importsClipGain || r.importsVolumeAutomation);
    EXPECT_TRUE(r.importsClipsAndMedia);
}

} // namespace
} // namespace kadro::testing
