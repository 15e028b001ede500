// Clip movements end to end against the stand-in over real gRPC: the single-AAF pipeline imports the
// crossfade fixture and the edit puts five of its clips elsewhere; and the corpus's fade test file.
#include "KadroApp/KadroAppFixtures/SingleAAFPipeline.h"
#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/Pipeline/Steps/ApplyMovementsStep.h"
#include "KadroApp/tests/MovementJobBuilder.h"
#include "StandIns/ProTools/StandInTesting/LiveSessionFixture.h"

#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/MorvaneFixtures/PipelineFixtures.h"
#include "StandIns/ProTools/ReadBack/SessionReadBack.h"

#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gmock/gmock.h>

#include <limits>

namespace kadro::testing {
namespace {

using morvane::fixtures::FixtureWriter;
using morvane::fixtures::PipelineFixtures;
using morvane::fixtures::WrittenFixture;
using ::testing::ElementsAre;
// (clip name, source start, length, start from the session's first clip), or a fade's (kind, 0, length,
// start).
using PlacedShape = std::tuple<std::string, std::int64_t, std::int64_t, std::int64_t>;
using ClipLayout = std::map<std::string, std::vector<PlacedShape>>;

class ApplyMovementsEndToEnd : public LiveSessionFixture,
                               public ::testing::WithParamInterface<standin::ServiceVersion> {
protected:
    // The fixture's project: its tracks in order with their clips where the sidecar puts them.
    ImportJob jobFor(const WrittenFixture& fixture) {
        ImportJob job;
        job.kind = ImportJob::Kind::singleAAF;
        job.aafPaths = {fixture.aaf.string()};
        job.original.sampleRate = 48000;
        job.original.frameRate = 25;
        job.original.startTimecode = fixture.sidecar.startTimecode;
        for (std::size_t i = 0; i < fixture.sidecar.tracks.size(); ++i) {
            const auto& sidecarTrack = fixture.sidecar.tracks[i];
            Track t;
            t.id = EntityID<Track>{Uuid::random()};
            t.name = t.proToolsName = sidecarTrack.name;
            t.category = ClipCategory::sfx;
            t.sourceTrackIndex = static_cast<std::int64_t>(i);
            for (const auto& c : sidecarTrack.clips) {
                Clip clip;
                clip.id = EntityID<Clip>{Uuid::random()};
                clip.name = c.name;
                clip.durationSamples = c.end - c.start;
                job.original.clips[clip.id] = clip;
                t.clips.push_back({clip.id, c.start});
            }
            job.original.tracks.push_back(t);
        }
        job.edited = job.original;
        return job;
    }
    static Track& trackNamed(Project& p, const std::string& name) {
        return *std::find_if(p.tracks.begin(), p.tracks.end(),
                             [&](const Track& t) { return t.name == name; });
    }
    static EntityID<Clip> clipNamed(const Project& p, const std::string& name) {
        for (const auto& [id, c] : p.clips)
            if (c.name == name) return id;
        throw std::invalid_argument("no clip " + name);
    }
    // The edited project places the clip on the named track instead, at the same position.
    static void moveClip(ImportJob& job, const std::string& clip, const std::string& to) {
        const auto id = clipNamed(job.edited, clip);
        std::int64_t start = 0;
        for (auto& t : job.edited.tracks)
            std::erase_if(t.clips, [&](const PlacedClip& p) {
                return p.clipID == id && (start = p.startSample, true);
            });
        trackNamed(job.edited, to).clips.push_back({id, start});
    }
    static void addTrack(Project& p, const std::string& name, std::int64_t channels) {
        Track t;
        t.id = EntityID<Track>{Uuid::random()};
        t.name = t.proToolsName = name;
        t.channelCount = channels;
        t.category = ClipCategory::sfx;
        p.tracks.push_back(t);
    }

    // `imported` with each moved clip on its new track and the fades that touch only moved clips with it.
    static ClipLayout movedIn(ClipLayout imported,
                              const std::vector<std::pair<std::string, std::string>>& moves) {
        for (const auto& [clip, to] : moves)
            for (auto& [track, shapes] : imported) {
                const auto it = std::find_if(shapes.begin(), shapes.end(),
                                             [&](const PlacedShape& x) { return std::get<0>(x) == clip; });
                if (it == shapes.end()) continue;
                imported[to].push_back(*it);
                shapes.erase(it);
                break;
            }
        for (auto& [track, shapes] : imported) {
            std::vector<PlacedShape> fades;
            std::copy_if(shapes.begin(), shapes.end(), std::back_inserter(fades), isFade);
            for (const auto& f : fades) {
                const auto touches = [&](const PlacedShape& c) {
                    return !isFade(c) && std::get<3>(f) <= std::get<3>(c) + std::get<2>(c) &&
                           std::get<3>(c) <= std::get<3>(f) + fadeLength(f);
                };
                if (std::any_of(shapes.begin(), shapes.end(), touches)) continue;
                for (auto& [other, otherShapes] : imported)
                    if (std::any_of(otherShapes.begin(), otherShapes.end(), touches)) {
                        otherShapes.push_back(f);
                        std::erase(shapes, f);
                        break;
                    }
            }
        }
        std::erase_if(imported, [](const auto& e) { return e.second.empty(); });
        for (auto& [track, shapes] : imported)
            std::sort(shapes.begin(), shapes.end());
        return imported;
    }
    static bool isFade(const PlacedShape& s) { return std::get<0>(s).starts_with("("); }
    static std::int64_t fadeLength(const PlacedShape& s) { return std::get<2>(s); }

    // The session's clips (first channel) and fades by track, positions from the first clip's start.
    ClipLayout layout() {
        const auto s = session();
        std::int64_t origin = std::numeric_limits<std::int64_t>::max();
        for (const auto& c : s.clips)
            origin = std::min(origin, c.start);
        ClipLayout out;
        for (const auto& c : s.clips)
            if (c.channel == 1)
                out[c.track].emplace_back(c.name, c.sourceStart, c.length(), c.start - origin);
        for (const auto& f : s.fades)
            if (f.channel == 1) out[f.track].emplace_back(f.rowName(), 0, f.end - f.start, f.start - origin);
        for (auto& [track, shapes] : out)
            std::sort(shapes.begin(), shapes.end());
        return out;
    }

    ScratchFolder scratch;
};

// A crossfaded pair to a new track, a lone clip with a clip-list id, one onto a new stereo "FX 9" and
// one the session lacks. The newer host spots what it can; the older one has neither clip list nor spot.
TEST_P(ApplyMovementsEndToEnd, TheSessionEndsWithTheEditedProjectsClipsOnTheirTracks) {
    const bool onOlderHost = GetParam() < standin::ServiceVersion{2025, 6, 0};
    standin::HostProfile profile;
    profile.serviceVersion = GetParam();
    standIn.host().setProfile(profile);
    auto live = facadeWithPatientImports();
    const auto fixture = FixtureWriter::write(PipelineFixtures::crossfades(), scratch.path());
    auto job = jobFor(fixture);
    const auto ghost = EntityID<Clip>{Uuid::random()};
    Clip ghostClip;
    ghostClip.id = ghost;
    ghostClip.name = "ghost";
    ghostClip.durationSamples = 48000;
    job.original.clips[ghost] = ghostClip;
    trackNamed(job.original, "FX").clips.push_back({ghost, 8 * 48000});
    job.edited = job.original;
    auto pipeline = singleAAFPipeline(clock);

    // The import alone first, into a session of its own, as the layout the moves start from.
    openSession([](standin::StandInSession& s) { s.timecodeRate = 25; });
    run(pipeline.run(job, *live, nullptr));
    const auto imported = layout();

    addTrack(job.edited, "Dial B", 1);
    addTrack(job.edited, "FX 9", 2);
    const std::vector<std::pair<std::string, std::string>> moves = {
        {"line_a", "Dial B"}, {"line_b", "Dial B"}, {"line_c", "Music"}, {"cue", "FX 9"}, {"ghost", "Music"}};
    for (const auto& [clip, to] : moves)
        moveClip(job, clip, to);
    openSession([](standin::StandInSession& s) { s.timecodeRate = 25; });
    const auto spotsBefore = requestsOf(ptsl::CId_SpotClipsByID).size();
    const auto outcome = run(pipeline.run(job, *live, nullptr));

    // The colour-and-name step gives every track its name in the job's naming style.
    const auto styled = [&](std::vector<std::pair<std::string, std::string>> list) {
        for (auto& [clip, to] : list)
            to = ImportSettings::apply(job.importSettings.namingStyle, to);
        return list;
    };
    const auto fx9 = ImportSettings::apply(job.importSettings.namingStyle, "FX 9");
    const auto got = layout();
    auto want = movedIn(imported, styled(moves));
    EXPECT_EQ(requestsOf(ptsl::CId_SpotClipsByID).size() - spotsBefore, onOlderHost ? 0u : 2u);
    if (onOlderHost) {
        // Mono material is not pasted onto a stereo track: the cue went back to Music and is reported.
        want = movedIn(imported, styled({moves[0], moves[1], moves[2]}));
        const auto& row = outcome.progress.steps[2];
        EXPECT_EQ(row.message, "1 of 5 clip(s) could not be moved");
        EXPECT_EQ(row.items, (std::vector<IssueItem>{{"Music", "cue", "01:00:02:00"}}));
    }
    EXPECT_EQ(got, want) << ::testing::PrintToString(got);
    ASSERT_TRUE(session().track(fx9));
    EXPECT_EQ(session().track(fx9)->channels(), 2);
    // The clip the session lacks is taken at its known length, and missed on its new track afterwards.
    const auto missing =
        std::find_if(outcome.warningDetails.begin(), outcome.warningDetails.end(), [](const auto& w) {
            return w.message.ends_with(" moved clip(s) could not be found on their new track");
        });
    ASSERT_NE(missing, outcome.warningDetails.end()) << ::testing::PrintToString(outcome.warnings());
    std::vector<IssueItem> missed{{"Music", "ghost", "01:00:08:00"}};
    if (onOlderHost) missed.push_back({"FX 9", "cue", "01:00:02:00"});
    EXPECT_THAT(missing->items, ::testing::UnorderedElementsAreArray(missed));
    EXPECT_TRUE(standin::SessionReadBack::leftovers(session()).empty());
}

INSTANTIATE_TEST_SUITE_P(Hosts, ApplyMovementsEndToEnd,
                         ::testing::Values(standin::ServiceVersion{2025, 10, 0},
                                           standin::ServiceVersion{2024, 10, 0}));

// The corpus's fade test file: a long clip between two 1470-sample clips (1600 at the stand-in's 48 kHz)
// moves alone; one of the short ones is refused as too short to select, and the user is told.
TEST_F(ApplyMovementsEndToEnd, ALongClipMovesAndItsShortNeighbourIsRefused) {
    const auto dir = corpusDir();
    if (dir.empty()) GTEST_SKIP() << "corpus not found (../shared/corpus): no AAF to import";
    auto live = facadeWithPatientImports();
    openSession();
    run(live->importSessionData(
        norvi::protools::PTSLSessionImport::templateAtTop(dir / "aaf/libaaf/aaf/PT_Fades.aaf")));
    std::vector<standin::StandInClip> before;
    for (const auto& c : session().clips)
        if (c.track == "Audio 1" && c.channel == 1) before.push_back(c);
    const auto longClip = std::find_if(before.begin(), before.end(),
                                       [](const auto& c) { return c.name == "1000hz-18dbs16b44.1k-01"; });
    ASSERT_NE(longClip, before.end()) << "the imported session lacks the long clip";
    const auto shortClip = std::find_if(before.begin(), before.end(), [&](const auto& c) {
        return c.start == longClip->end() && c.name == "Sample accurate edit";
    });
    ASSERT_NE(shortClip, before.end());

    MovementJobBuilder jobs;
    jobs.track("Audio 1");
    jobs.newTrack("Moved", 1);
    jobs.moveTo(jobs.clip(longClip->name, "Audio 1", longClip->start, longClip->length()), "Moved");
    jobs.moveTo(jobs.clip("Sample accurate edit", "Audio 1", shortClip->start, shortClip->length()), "Moved");
    ImportRunContext context(jobs.job, *live, {}, clock);
    ApplyMovementsStep step("ApplyMovements", ImportRow::applyingMovements, ImportFailurePolicy::continues);
    run(step.run(context));

    std::vector<standin::StandInClip> moved, after;
    for (const auto& c : session().clips)
        if (c.channel == 1 && c.track == "Moved")
            moved.push_back(c);
        else if (c.channel == 1 && c.track == "Audio 1")
            after.push_back(c);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(std::tuple(moved[0].name, moved[0].start, moved[0].length()),
              std::tuple(longClip->name, longClip->start, longClip->length()));
    auto left = before;
    left.erase(left.begin() + (longClip - before.begin()));
    const auto byStart = [](const auto& a, const auto& b) {
        return std::tie(a.start, a.name) < std::tie(b.start, b.name);
    };
    std::sort(after.begin(), after.end(), byStart);
    std::sort(left.begin(), left.end(), byStart);
    EXPECT_EQ(after, left) << "the neighbours stay in place, untouched";
    ASSERT_EQ(context.warningDetails.size(), 1u);
    EXPECT_EQ(context.warningDetails[0].message, "1 clip(s) were not moved and stay on their original track");
    EXPECT_EQ(context.warningDetails[0].items[0].clip, "Sample accurate edit");
    EXPECT_THAT(log.messages("[Movements] Skipped", "ptsl"),
                ElementsAre(::testing::EndsWith("too short to select")));
}

} // namespace
} // namespace kadro::testing
