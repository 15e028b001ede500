#include "NorviEditorEngine/EditorTesting/EngineFixtures.h"

#include <gtest/gtest.h>

#include <asio/post.hpp>
#include <chrono>
#include <random>

using namespace norvi::editor;
using namespace norvi::editor::enginetests;
using namespace std::chrono_literals;

namespace {

using GridMode = MultiTrackEngine::GridMode;
using TempoSource = MultiTrackEngine::TempoSource;

// An engine whose sleeps wait for the test, with automatic detection on.
class MultiTrackEngineTempo : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine = makeEngine(3, waiting);
        engine->isAutoTempoDetectionEnabled = true;
        engine->isDetectingTempo.subscribe([&](const bool& on) { runs += on ? 1 : 0; });
    }
    std::filesystem::path clickFile(double bpm) {
        return wav("click" + std::to_string(int(bpm)) + ".wav", clicks(48000, bpm, 20), 1, 48000);
    }
    // Waits until the engine has asked for that many sleeps (each parks as it is asked for).
    void parked(std::size_t sleeps) {
        drive([&] { return waiting->sleeps().size() == sleeps; });
    }
    // Adds a lane of the file and lets its append through; the detection's 0.4 s then waits.
    void addLane(const std::filesystem::path& file) {
        const auto before = waiting->sleeps().size();
        bool done = false;
        asio::co_spawn(main, engine->addTrack(file, "clicks", 0, false, false, {}),
                       [&](std::exception_ptr) { done = true; });
        parked(before + 1);
        waiting->advance(10ms);
        drive([&] { return done; });
        parked(before + 2);
        EXPECT_EQ(waiting->sleeps().back(), std::chrono::nanoseconds(400ms));
    }
    // Runs `trigger`, then lets the automatic detection it schedules run to its end.
    void detectAfter(const std::function<void()>& trigger) {
        const auto before = waiting->sleeps().size();
        const int started = runs;
        trigger();
        parked(before + 1);
        waiting->advance(400ms);
        drive([&] { return runs == started + 1 && !engine->isDetectingTempo(); });
    }

    std::shared_ptr<kadro::ManualClock> waiting =
        std::make_shared<kadro::ManualClock>(kadro::ManualClock::Sleeps::waitForAdvance);
    int runs = 0;
};

} // namespace

TEST_F(MultiTrackEngineTempo, GridIntervalsAndSignatureChanges) {
    engine->setGridMode(GridMode::musical);
    for (const auto& [division, interval] :
         std::vector<std::pair<GridDivision, double>>{{GridDivision::note(4), 0.5},
                                                      {GridDivision::note(8), 0.25},
                                                      {GridDivision::ticks(160), 1.0 / 6}}) {
        engine->setGridDivision(division);
        EXPECT_DOUBLE_EQ(engine->gridLineInterval(), interval) << division.label();
    }
    engine->setGridMode(GridMode::seconds);
    engine->setSnapInterval(0.25);
    engine->setBPM(77);
    EXPECT_EQ(engine->gridLineInterval(), 0.25) << "the seconds grid ignores the tempo";

    struct Change {
        GridDivision from;
        TimeSignature to;
        GridDivision grid;
    };
    for (const auto& [from, to, grid] :
         std::vector<Change>{{GridDivision::note(4), {6, 8}, GridDivision::note(8)},
                             {GridDivision::ticks(160), {6, 8}, GridDivision::ticks(160)},
                             {GridDivision::note(4), {2, 2}, GridDivision::note(4)}}) {
        engine->setTimeSignature(TimeSignature::common);
        engine->setGridDivision(from);
        engine->setTimeSignature(to);
        EXPECT_EQ(engine->gridDivision(), grid) << from.label() << " to " << to.label();
        EXPECT_EQ(engine->tempo().signature(), to);
    }
    EXPECT_EQ(engine->tempo().bpm(), 77);
    EXPECT_EQ(engine->tempoSource(), TempoSource::user) << "a signature keeps who set the tempo";
    engine->tempoGrid().setBeatsPerBar(0);
    EXPECT_EQ(engine->tempo().signature(), TimeSignature(1, 4));
    engine->setBPM(0);
    EXPECT_EQ(engine->tempo().bpm(), 1);
    engine->tempoGrid().applyDetectedBPM(-3);
    EXPECT_EQ(engine->tempo().bpm(), 1);
    EXPECT_EQ(engine->tempoSource(), TempoSource::detected);
    EXPECT_TRUE(waiting->sleeps().empty()) << "no lanes: no detection";
}

TEST_F(MultiTrackEngineTempo, OneDetectionAfterABurstAndTheUserLock) {
    const auto file = clickFile(120);
    addLane(file);
    waiting->advance(200ms);
    addLane(file); // cancels the first detection's wait
    waiting->advance(390ms);
    settle();
    EXPECT_EQ(runs, 0) << "0.4 s after the second addition, not the first";
    waiting->advance(10ms);
    drive([&] { return engine->tempoEstimate().has_value() && !engine->isDetectingTempo(); });
    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(engine->tempoEstimate());
    EXPECT_EQ(engine->tempoEstimate()->bpm, 120);
    EXPECT_EQ(engine->tempoEstimate()->analysedLanes, 2);
    EXPECT_GE(engine->tempoEstimate()->confidence, TempoEstimate::mediumConfidenceThreshold);
    EXPECT_EQ(engine->tempo().bpm(), 120);
    EXPECT_EQ(engine->tempoSource(), TempoSource::detected);

    engine->setBPM(90);
    detectAfter([&] { engine->setTimeSignature(TimeSignature::common); });
    EXPECT_EQ(engine->tempo().bpm(), 90) << "automatic runs leave a user tempo";
    EXPECT_EQ(engine->tempoSource(), TempoSource::user);

    run(engine->detectTempo(false));
    EXPECT_EQ(engine->tempo().bpm(), 90) << "an estimate only";
    run(engine->detectTempo(true));
    EXPECT_EQ(engine->tempo().bpm(), 120) << "an explicit request applies";
    EXPECT_EQ(engine->tempoSource(), TempoSource::detected);
}

TEST_F(MultiTrackEngineTempo, AResetDuringARunAppliesNothing) {
    addLane(clickFile(100));
    engine->setBPM(100);
    engine->isDetectingTempo.subscribe([&](const bool& on) {
        if (on)
            asio::post(main,
                       [&] { engine->tempoGrid().resetTempoDetection(); }); // runs while the analysis is out
    });
    detectAfter([&] { engine->setTimeSignature(TimeSignature(3, 4)); });
    settle();
    EXPECT_FALSE(engine->isDetectingTempo());
    EXPECT_FALSE(engine->tempoEstimate());
    EXPECT_EQ(engine->tempoSource(), TempoSource::none);
    EXPECT_EQ(engine->tempo().bpm(), 100);
}

TEST_F(MultiTrackEngineTempo, LanesWithoutClipsOnlyFlipTheFlag) {
    engine = makeEngine(); // sleeps run through
    run(engine->addTrack(wav("silent.wav", spans(8000, {{2.0, 0}})), "quiet", 0, true, false, {}));
    ASSERT_TRUE(engine->tracks()[0].clips.empty());
    std::vector<bool> flag;
    engine->isDetectingTempo.subscribe([&](const bool& on) { flag.push_back(on); });
    run(engine->detectTempo(true));
    EXPECT_EQ(flag, (std::vector<bool>{true, false}));
    EXPECT_FALSE(engine->tempoEstimate());
    EXPECT_EQ(engine->tempoSource(), TempoSource::none);
}

TEST_F(MultiTrackEngineTempo, AnEstimateBelowBeliefIsPublishedNotApplied) {
    // Clicks at irregular gaps: some tempo comes out, with little confidence.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> gap(0.13, 0.97);
    std::vector<float> samples(48000 * 20, 0.0f);
    for (double at = 0; at < 19.9; at += gap(random))
        for (std::size_t k = 0; k < 960; ++k)
            samples[std::size_t(at * 48000) + k] = k % 2 ? -0.9f : 0.9f;
    addLane(wav("irregular.wav", samples, 1, 48000));
    waiting->advance(400ms);
    drive([&] { return runs == 1 && !engine->isDetectingTempo(); });
    ASSERT_TRUE(engine->tempoEstimate());
    EXPECT_LT(engine->tempoEstimate()->confidence, TempoEstimate::mediumConfidenceThreshold);
    EXPECT_EQ(engine->tempo().bpm(), 120);
    EXPECT_EQ(engine->tempoSource(), TempoSource::none);
}
