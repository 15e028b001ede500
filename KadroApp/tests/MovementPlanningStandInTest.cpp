// The movement planners on the session-info text the stand-in writes, read through the live session
// over real gRPC: stereo tracks list every clip once per channel, fades are rows of their own.
#include "KadroApp/Pipeline/Movements/MovementBatches.h"
#include "KadroApp/Pipeline/Movements/MovementValidation.h"
#include "KadroApp/tests/MovementFixtures.h"
#include "KadroShared/Testing/Corpus.h"
#include "StandIns/ProTools/StandInTesting/LiveSessionFixture.h"

#include "NorviProToolsKit/SessionText/SessionTextParser.h"

#include <gmock/gmock.h>

namespace kadro::testing {
namespace {

class MovementPlanningOverTheStandIn : public LiveSessionFixture {
protected:
    // Callers give start and end, but the entry takes a length, hence `end - start`. The channel
    // count is not checked against the track's format, so the caller has to pass 2 for a stereo
    // track.
    static void place(standin::StandInSession& s, const std::string& track, const std::string& name,
                      std::int64_t start, std::int64_t end, std::int64_t channels) {
        for (std::int64_t c = 1; c <= channels; ++c)
            s.clips.push_back({name, "file-" + name, track, start, 0, end - start, "", c});
    }
    // Unlike a clip, a fade is entered with its end rather than a length. Its range lies beside
    // the clips' ranges: the cross fade at 96000 to 96960 fills the gap between "Line-1" and
    // "Line-2".
    static void fadeAt(standin::StandInSession& s, const std::string& track, standin::StandInFade::Kind kind,
                       std::int64_t start, std::int64_t end, std::int64_t channels) {
        for (std::int64_t c = 1; c <= channels; ++c)
            s.fades.push_back({kind, track, start, end, c});
    }
};

// Follows one session through the whole chain: written text, parser, clip index, voted offset,
// validation and finally the runs to select.
TEST_F(MovementPlanningOverTheStandIn, ValidatesAndGroupsFromTheWrittenText) {
    auto facade = facadeFor();
    using Kind = standin::StandInFade::Kind;
    openSession([](standin::StandInSession& s) {
        auto dial = audio("Dial 1");
        dial.format = standin::StandInTrack::Format::stereo;
        s.addTrack(dial);
        s.addTrack(audio("FX"));
        // A cross-faded pair, a lone clip behind a fade in, and a 1470-sample clip between two others.
        place(s, "Dial 1", "Line-1", 48000, 96000, 2);
        fadeAt(s, "Dial 1", Kind::cross, 96000, 96960, 2);
        place(s, "Dial 1", "Line-2", 96960, 150000, 2);
        fadeAt(s, "Dial 1", Kind::in, 199040, 200000, 2);
        place(s, "Dial 1", "Bang-2", 200000, 260000, 2);
        place(s, "Dial 1", "Pre", 300000, 310000, 2);
        place(s, "Dial 1", "Tick", 310000, 311470, 2);
        place(s, "Dial 1", "Post", 311470, 320000, 2);
    });
    const auto text = norvi::protools::SessionTextParser::parse(run(facade->sessionReport()));
    const SessionClipIndex index(text);
    // Six clips and two fades make 8 rows a channel, and two channels make 16. The rows are not
    // merged, so the later steps have to cope with each event appearing twice.
    ASSERT_EQ(index.events("Dial 1").size(), 16u); // every row of both channels

    // The project counts from 48000 samples before the session: the offset is voted back.
    std::vector<ClipMovement> movements;
    // The names are close to the session's but not all equal: "Line" stands for "Line-1", "Bang"
    // for "Bang-2" and "Tick.wav" for "Tick". Each start lies 48000 below its event, for example
    // 152000 against 200000.
    for (auto [clip, name, start] :
         {std::tuple{1, "Line", 0}, {2, "Line-2", 48960}, {3, "Bang", 152000}, {4, "Tick.wav", 262000}})
        movements.push_back(movementtest::movement(clip, name, start, "Dial 1", "FX"));
    const auto offset = MovementValidation::votedOffset(movements, index);
    // Stops the test when there is no offset, because the next statement dereferences it.
    ASSERT_EQ(offset, 48000);
    const auto result = MovementValidation::validate(movements, index, {"Dial 1", "FX"}, *offset, {});

    // "Tick" is 1470 samples long and touches "Pre" at 310000 and "Post" at 311470, so its range
    // cannot grow without taking in a neighbour.
    ASSERT_EQ(result.skipped.size(), 1u);
    EXPECT_EQ(result.skipped[0].first.clipName, "Tick.wav");
    EXPECT_EQ(result.skipped[0].second, "too short to select");
    // The return type is spelled out because a lambda would otherwise deduce a plain vector and
    // copy the track's events on each call.
    const auto runs =
        MovementBatches::runs(result.valid, [&](const std::string& track) -> const std::vector<ClipEvent>& {
            return index.events(track);
        });
    std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
    for (const auto& r : runs)
        ranges.emplace_back(r.start, r.end);
    // The first run joins both lines across their cross fade, from 48000 to 150000. The second
    // starts at 199040, not at the clip's 200000, so that the fade in front of "Bang-2" goes
    // along.
    EXPECT_THAT(ranges, ::testing::ElementsAre(std::pair<std::int64_t, std::int64_t>{48000, 150000},
                                               std::pair<std::int64_t, std::int64_t>{199040, 260000}));
    EXPECT_EQ(runs[0].moves.size(), 2u);
    EXPECT_EQ(result.matchedNames.at(movements[0].clipID), "Line-1");
}

// The corpus's fade test file: a long clip between two 1470-sample clips (1600 at the stand-in's 48 kHz).
TEST_F(MovementPlanningOverTheStandIn, ALongClipLeavesItsShortNeighboursAndAShortOneIsRefused) {
    const auto dir = corpusDir();
    if (dir.empty()) GTEST_SKIP() << "corpus not found (../shared/corpus): no AAF to import";
    // The import's reports are timed on a clock that never moves, so they always come in time.
    auto silence = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
    auto raw = std::make_shared<norvi::protools::GRPCPTSLExtensionClient>("127.0.0.1", standIn.port(),
                                                                          silence);
    // Built by hand instead of through facadeFor() so that the raw client gets the `silence`
    // clock, while the UI automator keeps the fixture's own clock.
    auto facade = LiveProToolsSession::make(
        makeClient(), raw, std::make_shared<standin::StandInUIAutomator>(standIn.host(), clock), policy);
    openSession();
    run(facade->importSessionData(
        norvi::protools::PTSLSessionImport::templateAtTop(dir / "aaf/libaaf/aaf/PT_Fades.aaf")));
    const auto text = norvi::protools::SessionTextParser::parse(run(facade->sessionReport()));
    const SessionClipIndex index(text);
    // Points into the events of `index`, which therefore has to outlive it; null when no row has
    // that name.
    const auto* longClip = [&]() -> const ClipEvent* {
        for (const auto& e : index.events("Audio 1"))
            if (e.name == "1000hz-18dbs16b44.1k-01") return &e;
        return nullptr;
    }();
    ASSERT_TRUE(longClip) << "the imported session lacks the long clip";

    // The positions are read from the session itself, which is why validation below runs with
    // offset 0. The second movement is expected where the long clip ends, the place of its short
    // neighbour: 1600 samples, under the 1921 that can be selected.
    const std::vector movements{
        movementtest::movement(1, "1000hz-18dbs16b44.1k", longClip->start, "Audio 1", "Audio 2"),
        movementtest::movement(2, "Sample accurate edit", longClip->end, "Audio 1", "Audio 2")};
    const auto result = MovementValidation::validate(movements, index, {"Audio 1", "Audio 2"}, 0, {});
    ASSERT_EQ(result.valid.size(), 1u);
    ASSERT_EQ(result.skipped.size(), 1u);
    EXPECT_EQ(result.skipped[0].second, "too short to select");
    const auto runs =
        MovementBatches::runs(result.valid, [&](const std::string& track) -> const std::vector<ClipEvent>& {
            return index.events(track);
        });
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(std::pair(runs[0].start, runs[0].end), std::pair(longClip->start, longClip->end));
    for (const auto& e : index.events("Audio 1"))
        if (e.name == "Sample accurate edit") {
            // Ends are exclusive, so a neighbour that merely touches the run passes; one sample of
            // overlap on either side fails.
            EXPECT_TRUE(e.end <= runs[0].start || e.start >= runs[0].end) << e.start;
        }
}

} // namespace
} // namespace kadro::testing
