#include "NorviEditorEngine/EditorTesting/EngineFixtures.h"

#include "NorviEditorEngine/Core/Audio/FaderLevel.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace norvi::editor;
using namespace norvi::editor::enginetests;

namespace {

class MultiTrackEngineState : public EngineTest {
protected:
    std::vector<std::int64_t> indexesOf(const std::vector<Track>& lanes) {
        std::vector<std::int64_t> out;
        for (const auto& lane : lanes)
            out.push_back(lane.index);
        return out;
    }
    // The player's last gain push, one value per lane in lane order.
    std::vector<float> gains() {
        std::vector<float> out;
        for (const auto& lane : engine->tracks())
            out.push_back(player->lastGains.at(lane.id));
        return out;
    }
    void expectLaneChangeHandedOver(const std::string& what) {
        ASSERT_GE(player->calls.size(), 2u) << what;
        EXPECT_EQ(player->calls[player->calls.size() - 2], "setTracks") << what;
        EXPECT_EQ(player->calls.back(), "setGains") << what;
        EXPECT_EQ(player->lastTracks, engine->tracks()) << what;
        EXPECT_EQ(player->lastGains.size(), engine->tracks().size()) << what;
        for (const auto& lane : engine->tracks())
            EXPECT_TRUE(player->lastGains.contains(lane.id)) << what;
    }
};

} // namespace

TEST_F(MultiTrackEngineState, StartsWithTheDefaultsAndCallsNothing) {
    EXPECT_TRUE(engine->tracks().empty());
    EXPECT_FALSE(engine->selectedTrackID());
    EXPECT_TRUE(engine->selectedTrackIDs().empty());
    EXPECT_FALSE(engine->loadError());
    EXPECT_FALSE(engine->isPlaying());
    EXPECT_TRUE(engine->faderDB().empty());
    EXPECT_EQ(engine->waveformDisplayScale(), 1.0f);
    EXPECT_FALSE(engine->selection());
    EXPECT_FALSE(engine->isLooping());
    EXPECT_TRUE(engine->isFollowingPlayhead());
    EXPECT_EQ(engine->snapInterval(), 1.0);
    EXPECT_TRUE(engine->isSnapEnabled());
    EXPECT_EQ(engine->tempo(), Tempo(120, TimeSignature::common));
    EXPECT_EQ(engine->gridMode(), MultiTrackEngine::GridMode::seconds);
    EXPECT_EQ(engine->gridDivision(), GridDivision::note(4));
    EXPECT_EQ(engine->tempoSource(), MultiTrackEngine::TempoSource::none);
    EXPECT_FALSE(engine->tempoEstimate());
    EXPECT_FALSE(engine->isDetectingTempo());
    EXPECT_FALSE(engine->canUndo());
    EXPECT_FALSE(engine->undoActionName());
    EXPECT_EQ(engine->orderVersion(), 0);
    EXPECT_FALSE(engine->mix().normalizeTargetDBFS());
    EXPECT_TRUE(engine->history().isEnabled());
    EXPECT_TRUE(player->calls.empty());
    EXPECT_TRUE(loader->started().empty());

    for (const auto& [asked, width] :
         std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 1}, {1, 1}, {-5, 1}, {3, 3}}) {
        const auto made = makeEngine(asked);
        EXPECT_EQ(made->decodeBatchWidth(), width) << asked;
        EXPECT_EQ(made->decodeGate().availablePermits(), width) << asked;
    }
}

TEST_F(MultiTrackEngineState, PublishesBeforeStoringAndAnnouncesEqualValues) {
    std::vector<std::pair<bool, bool>> seen; // (sent, stored while sent)
    engine->isPlaying.subscribe([&](const bool& sent) { seen.emplace_back(sent, engine->isPlaying()); });
    int willChange = 0;
    engine->observe([&] { ++willChange; });
    engine->play();
    engine->play();
    engine->pause();
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, false}, {true, true}, {false, true}}));
    EXPECT_EQ(willChange, 3);

    int follows = 0;
    const auto token = engine->isFollowingPlayhead.subscribe([&](const bool&) { ++follows; });
    engine->setFollowingPlayhead(true);
    engine->isFollowingPlayhead.unsubscribe(token);
    engine->setFollowingPlayhead(true);
    EXPECT_EQ(follows, 1);
}

TEST_F(MultiTrackEngineState, RenumbersLanesWithTwoListsAndRecordsTheListBefore) {
    const auto ids = addLanes({"A", "B", "C"});
    std::vector<std::vector<std::int64_t>> lists;
    engine->tracks.subscribe([&](const std::vector<Track>& lanes) { lists.push_back(indexesOf(lanes)); });
    const auto before = engine->tracks();
    const auto version = engine->orderVersion();

    engine->removeTrack(ids[0]);
    EXPECT_EQ(lists, (std::vector<std::vector<std::int64_t>>{{1, 2}, {0, 1}}))
        << "as assigned, then renumbered";
    EXPECT_EQ(indexesOf(engine->tracks()), (std::vector<std::int64_t>{0, 1}));
    EXPECT_EQ(engine->orderVersion(), version + 1);
    ASSERT_TRUE(engine->history().hasPending());
    settle();
    ASSERT_EQ(engine->history().undoStack().size(), 2u) << "the load, then the removal";
    EXPECT_EQ(engine->history().undoStack().back().tracks, before);

    lists.clear();
    addLanes({"D"});
    EXPECT_EQ(lists, (std::vector<std::vector<std::int64_t>>{{0, 1, 2}}))
        << "indexes already right: one list";
    EXPECT_EQ(engine->lanePeaks().levels().size(), 3u);
}

TEST_F(MultiTrackEngineState, OnlyLanesWhoseClipsChangeGetTheirPeaksWorkedOutAgain) {
    const auto ids = addLanes({"A", "B", "C", "D"});
    run(engine->addTracks(
        {placement("E", wav("quiet-then-loud.wav", spans(8000, {{1.0, 0.2f}, {1.0, 0.9f}})))}));
    const auto e = engine->tracks().back().id;
    const auto peaks = engine->lanePeaks().levels();
    EXPECT_NEAR(peaks.at(e), 0.9f, 1e-6);
    const auto computed = engine->lanePeaks().computed();

    engine->removeTrack(ids[1]);
    engine->moveTrack(ids[3], -2);
    engine->renameTrack(ids[0], "A2");
    EXPECT_EQ(engine->lanePeaks().computed(), computed) << "removal, reordering and renaming keep every peak";
    EXPECT_EQ(engine->lanePeaks().levels().size(), 4u);
    EXPECT_FALSE(engine->lanePeaks().levels().contains(ids[1]));
    for (const auto& [id, peak] : engine->lanePeaks().levels())
        EXPECT_EQ(peak, peaks.at(id));
    settle(); // the trim below is an undo step of its own

    engine->setSnapEnabled(false);
    engine->trimClipEnd(engine->tracks().back().clips[0].id, 0.5);
    EXPECT_EQ(engine->lanePeaks().computed(), computed + 1) << "only the trimmed lane";
    EXPECT_NEAR(engine->lanePeaks().levels().at(e), 0.2f, 1e-6);
    settle();
    engine->undo();
    EXPECT_NEAR(engine->lanePeaks().levels().at(e), 0.9f, 1e-6);
    EXPECT_EQ(engine->lanePeaks().computed(), computed + 2) << "the trimmed lane again, no other";
}

TEST_F(MultiTrackEngineState, LanePeaksReadTheClipWindowsOfEveryChannel) {
    std::vector<float> stereo;
    for (const float sample : spans(8000, {{1.0, 0.5f}}))
        stereo.insert(stereo.end(), {sample < 0 ? -0.8f : 0.1f, sample});
    const auto twoChannels = wav("stereo.wav", stereo, 2);
    const auto tone = wav("tone.wav", spans(8000, {{1.0, 0}, {1.0, 0.3f}}));
    std::vector<TrackPlacement> placements{
        placement("stereo", twoChannels),
        placement("zero", tone, 0, 0.0),
        {"outside", {}, {ClipPlacement{kadro::Uuid::random(), tone, 0, 100, 1.0, std::nullopt}}},
        {"silent half", {}, {ClipPlacement{kadro::Uuid::random(), tone, 0, 0, 0.9, std::nullopt}}},
        placement("loud half", tone),
    };
    run(engine->addTracks(placements));
    ASSERT_EQ(engine->tracks().size(), 5u);
    std::vector<float> peaks;
    for (const auto& lane : engine->tracks())
        peaks.push_back(engine->lanePeaks().levels().at(lane.id));
    EXPECT_NEAR(peaks[0], 0.8f, 1e-6) << "the louder channel, negated minimum";
    EXPECT_EQ(peaks[1], 0) << "a clip of no duration";
    EXPECT_EQ(peaks[2], 0) << "a window past the data";
    EXPECT_EQ(peaks[3], 0) << "only the window counts";
    EXPECT_NEAR(peaks[4], 0.3f, 1e-6);
}

TEST_F(MultiTrackEngineState, ClearTracksEmptiesWhatBelongsToLanes) {
    const auto ids = addLanes({"A", "B"});
    engine->toggleMute(ids[0]);
    engine->toggleSolo(ids[1]);
    engine->setFaderDB(-6, ids[1]);
    engine->selectClip(engine->tracks()[0].clips[0].id);
    engine->addMarker(1);
    engine->selectRange(0.5, 1.5);
    engine->setBPM(90);
    run(engine->addTracks({{"broken",
                            {},
                            {ClipPlacement{kadro::Uuid::random(), folder.path() / "none.wav", 0, 0,
                                           std::nullopt, std::nullopt}}}}));
    settle();
    ASSERT_TRUE(engine->canUndo());
    engine->setFaderDB(-3, ids[1]); // still pending when the lanes go
    player->calls.clear();

    engine->clearTracks();
    EXPECT_TRUE(engine->tracks().empty());
    EXPECT_TRUE(engine->lanePeaks().levels().empty());
    EXPECT_FALSE(engine->selectedClipID());
    EXPECT_FALSE(engine->selectedTrackID());
    EXPECT_TRUE(engine->selectedTrackIDs().empty());
    EXPECT_FALSE(engine->hasAnyMute());
    EXPECT_FALSE(engine->hasAnySolo());
    EXPECT_TRUE(engine->faderDB().empty());
    EXPECT_EQ(player->calls, (std::vector<std::string>{"setTracks", "setGains"}));
    EXPECT_TRUE(player->lastTracks.empty());
    EXPECT_TRUE(player->lastGains.empty());
    EXPECT_FALSE(engine->canUndo());
    EXPECT_FALSE(engine->canRedo());
    settle();
    EXPECT_FALSE(engine->canUndo()) << "the pending step went with the history";
    EXPECT_EQ(engine->markers().size(), 1u);
    EXPECT_EQ(engine->selection(), TimeRange(1, 2));
    EXPECT_EQ(engine->tempo().bpm(), 90);
    EXPECT_EQ(engine->tempoSource(), MultiTrackEngine::TempoSource::none);
    EXPECT_TRUE(engine->loadError());
}

TEST_F(MultiTrackEngineState, MuteSoloAndSelectionToggles) {
    const auto ids = addLanes({"A", "B", "C"});
    player->calls.clear();
    engine->toggleMute(std::nullopt);
    EXPECT_TRUE(player->calls.empty()) << "no id and no anchor";

    engine->toggleSolo(ids[1]);
    engine->toggleMute(ids[1]);
    EXPECT_FALSE(engine->hasAnySolo()) << "muting takes the lane out of the solo set";
    EXPECT_TRUE(engine->mutedTrackIDs().contains(ids[1]));
    engine->toggleSolo(ids[0]);
    EXPECT_EQ(gains(), (std::vector<float>{1, 0, 0}));
    engine->clearAllSolos();
    engine->clearAllMutes();

    for (const auto& id : ids)
        engine->laneSelection().clickTrack(id, true, false);
    engine->toggleMute(ids[1]);
    EXPECT_EQ(engine->mutedTrackIDs(), MultiTrackEngine::UuidSet(ids.begin(), ids.end()))
        << "the whole selection";
    engine->toggleMute(ids[1]);
    EXPECT_TRUE(engine->mutedTrackIDs().empty());

    engine->selectTrack(ids[0]);
    engine->toggleMute(std::nullopt);
    engine->laneSelection().clickTrack(ids[1], true, false);
    engine->mix().toggleMuteForSelection();
    EXPECT_EQ(engine->mutedTrackIDs(), (MultiTrackEngine::UuidSet{ids[0], ids[1]}));
    engine->mix().toggleMuteForSelection();
    EXPECT_TRUE(engine->mutedTrackIDs().empty());
    engine->mix().toggleSoloForSelection();
    engine->mix().performGlobalSolo();
    EXPECT_FALSE(engine->hasAnySolo()) << "all soloed: unsolo them";
    engine->selectTrack(ids[2]);
    engine->toggleSolo(std::nullopt);
    engine->mix().performGlobalSolo();
    EXPECT_FALSE(engine->hasAnySolo()) << "one selected lane: clear every solo";

    settle();
    const auto steps = engine->history().undoStack().size();
    player->calls.clear();
    engine->clearAllMutes();
    settle();
    EXPECT_TRUE(player->calls.empty());
    EXPECT_EQ(engine->history().undoStack().size(), steps);
}

TEST_F(MultiTrackEngineState, FadersNormalisationAndDisplayScale) {
    const auto ids = addLanes({"A", "B"});
    EXPECT_EQ(engine->mix().faderDBFor(ids[0]), 0);
    engine->setFaderDB(20, ids[0]);
    EXPECT_EQ(engine->mix().faderDBFor(ids[0]), 12);
    EXPECT_NEAR(gains()[0], 3.981, 1e-3);
    engine->setFaderDB(-75, ids[1]);
    EXPECT_EQ(engine->mix().faderDBFor(ids[1]), -60);
    EXPECT_EQ(gains()[1], 0);
    engine->setFaderDB(-6, kadro::Uuid::random());
    EXPECT_EQ(engine->faderDB().size(), 2u) << "no lane, no entry";
    engine->clearTracks();

    const auto quiet = wav("quiet.wav", spans(8000, {{1.0, 0.1f}}));
    const auto faint = wav("faint.wav", spans(8000, {{1.0, 0.001f}}));
    const auto silent = wav("silent.wav", spans(8000, {{1.0, 0}}));
    run(engine->addTracks({placement("q", quiet), placement("f", faint), placement("s", silent)}));
    engine->mix().setNormalizeTargetDBFS(-23.0f);
    EXPECT_NEAR(gains()[0], std::pow(10.0, -3.0 / 20), 1e-4);
    player->calls.clear();
    engine->mix().setNormalizeTargetDBFS(-23.0f);
    EXPECT_TRUE(player->calls.empty()) << "the same target pushes nothing";
    engine->mix().setNormalizeTargetDBFS(-12.0f);
    EXPECT_NEAR(gains()[1], std::pow(10.0, 24.0 / 20), 1e-2) << "the boost stops at +24 dB";
    EXPECT_EQ(gains()[2], 1) << "a silent lane is left alone";
    engine->mix().setNormalizeTargetDBFS(NAN);
    engine->mix().setNormalizeTargetDBFS(std::nullopt);
    EXPECT_EQ(gains(), (std::vector<float>{1, 1, 1}));

    engine->mix().setWaveformScaleTargetDBFS(-6.0f);
    EXPECT_NEAR(engine->waveformDisplayScale(), 0.501, 1e-3);
    engine->mix().setWaveformScaleTargetDBFS(std::nullopt);
    EXPECT_EQ(engine->waveformDisplayScale(), 1.0f);
}

TEST_F(MultiTrackEngineState, EveryLaneChangeHandsTheLanesOverThenOneGainPerLane) {
    auto ids = addLanes({"A", "B", "C"});
    expectLaneChangeHandedOver("append");
    engine->setFaderDB(-6, ids[2]);
    engine->removeTrack(ids[0]);
    expectLaneChangeHandedOver("removal");
    EXPECT_NEAR(player->lastGains.at(ids[2]), FaderLevel::linearGain(-6), 1e-6)
        << "gains follow the new layout";
    settle();
    engine->undo();
    expectLaneChangeHandedOver("undo");
    engine->clearTracks();
    expectLaneChangeHandedOver("clear");
}

TEST_F(MultiTrackEngineState, TransportFollowsThePlayer) {
    const auto long100 = wav("long.wav", spans(8000, {{100.0, 0.2f}}));
    player->seeks.clear();
    engine->seekBy(2);
    EXPECT_EQ(player->seeks, (std::vector<double>{0})) << "no clip: the timeline ends at 0";
    run(engine->addTracks({placement("long", long100)}));
    EXPECT_EQ(engine->timelineDuration(), 100);

    engine->seek(3);
    engine->seekBy(-5);
    engine->seek(95);
    engine->seekBy(10);
    EXPECT_EQ(player->seeks, (std::vector<double>{0, 3, 0, 95, 100}));
    const auto calls = player->calls.size();
    int announced = 0;
    engine->isPlaying.subscribe([&](const bool&) { ++announced; });
    engine->seekBy(INFINITY);
    engine->seekBy(NAN);
    EXPECT_EQ(player->calls.size(), calls);
    EXPECT_EQ(announced, 0);

    engine->seek(500);
    EXPECT_EQ(engine->currentTime(), 100) << "the player's clamp";
    engine->seek(-3);
    EXPECT_EQ(engine->currentTime(), 0);
    engine->seek(40);
    engine->play();
    EXPECT_TRUE(engine->isPlaying());
    engine->pause();
    EXPECT_FALSE(engine->isPlaying());
    EXPECT_NEAR(engine->currentTime(), 40, 1e-3);
    engine->stop();
    EXPECT_FALSE(engine->isPlaying());
    EXPECT_EQ(engine->currentTime(), 0);

    out.failStarts("the device is gone");
    engine->setOutputDevice(std::string("null"));
    engine->play();
    EXPECT_FALSE(engine->isPlaying()) << "a start that fails";
}

TEST_F(MultiTrackEngineState, SwitchesLoopRangeAndTimelineLength) {
    EXPECT_FALSE(engine->transport().loopRange());
    engine->toggleLooping();
    EXPECT_FALSE(engine->transport().loopRange()) << "no selection";
    const auto tone = wav("tone.wav", spans(8000, {{30.5, 0.2f}}));
    run(engine->addTracks({placement("late", tone), placement("early", tone, 0, 12.0)}));
    EXPECT_EQ(engine->timelineDuration(), 30.5);
    engine->selectRange(2, 6);
    EXPECT_EQ(engine->transport().loopRange(), TimeRange(2, 6));
    engine->toggleLooping();
    EXPECT_FALSE(engine->transport().loopRange());

    for (const auto& [asked, stored] :
         std::vector<std::pair<double, double>>{{-1, 0}, {NAN, 0}, {0.25, 0.25}}) {
        engine->setSnapInterval(asked);
        EXPECT_EQ(engine->snapInterval(), stored) << asked;
    }
    engine->toggleSnap();
    EXPECT_FALSE(engine->isSnapEnabled());
    engine->setSnapEnabled(true);
    engine->transport().toggleFollowPlayhead();
    EXPECT_FALSE(engine->isFollowingPlayhead());
}
