#include "NorviEditorEngine/Views/Waveform/Metal/ClipRenderOverrideStore.h"
#include "NorviEditorEngine/Views/Waveform/Metal/ClipRenderSnapshotBuilder.h"

#include "KadroShared/Core/Async/MainExecutor.h"

#include <gtest/gtest.h>

#include <asio/io_context.hpp>

using namespace norvi::editor;

namespace {

// 1 000 bins of 100 frames at 1 kHz (100 s); bin i spans +-(i / 1000).
PeakPyramid ramp() {
    std::vector<float> mins, maxs;
    for (int i = 0; i < 1000; ++i) {
        mins.push_back(-float(i) / 1000);
        maxs.push_back(float(i) / 1000);
    }
    return PeakPyramid(mins, maxs, {}, 100);
}

TrackClip clip(kadro::Uuid id, double start, double sourceStart, double duration, std::string name = "c") {
    TrackModel model(1000, 100000, 2, {ramp(), ramp()});
    return TrackClip(id, std::move(name), start, "/tmp/a.wav", model, sourceStart, duration);
}

Track lane(std::int64_t index, std::vector<TrackClip> clips, std::uint32_t color = 0x336699) {
    return Track(kadro::Uuid::random(), "lane", std::move(clips), index, TrackCategory{"Dialogue", color});
}

const kadro::Uuid clipA = kadro::Uuid::random();
const kadro::Uuid clipB = kadro::Uuid::random();

} // namespace

TEST(ClipRenderSnapshots, RebuildReusesPeaksAndSignatureFollowsOnlyPlacement) {
    EXPECT_TRUE(ClipRenderSnapshotBuilder::snapshots({lane(0, {}), lane(1, {})}, {}).empty());

    std::vector<Track> tracks{lane(0, {clip(clipA, 0, 10, 20)}), lane(1, {clip(clipB, 5, 0, 0)})};
    auto first = ClipRenderSnapshotBuilder::snapshots(tracks, {});
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].row, 0);
    EXPECT_EQ(first[0].colorRGB, 0x336699u);
    // Window 10 s ..< 30 s is frames 10 000 ..< 30 000: bins 100 ..< 300, loudest 0.299.
    EXPECT_FLOAT_EQ(first[0].channelPeaks[0], 0.299f);
    // Zero duration: the whole source.
    EXPECT_FLOAT_EQ(first[1].channelPeaks[1], 0.999f);
    const auto signature = ClipRenderSnapshotBuilder::signature(tracks);

    // Renames and a replaced model keep the signature.
    auto renamed = tracks;
    renamed[0].name = "other";
    renamed[0].clips[0].name = "x";
    renamed[0].clips[0].model = TrackModel(1000, 100000, 1, {ramp()});
    EXPECT_EQ(ClipRenderSnapshotBuilder::signature(renamed), signature);
    // -0 and +0 alike.
    auto negativeZero = tracks;
    negativeZero[0].clips[0].startTime = -0.0;
    EXPECT_EQ(ClipRenderSnapshotBuilder::signature(negativeZero), signature);

    // A move: new signature, new start, the previous peaks reused (poisoned to prove it).
    auto moved = tracks;
    moved[0].clips[0].startTime = 7;
    EXPECT_NE(ClipRenderSnapshotBuilder::signature(moved), signature);
    auto previous = first;
    previous[0].channelPeaks = {42, 43};
    auto rebuilt = ClipRenderSnapshotBuilder::snapshots(moved, previous);
    EXPECT_EQ(rebuilt[0].startTime, 7);
    EXPECT_EQ(rebuilt[0].channelPeaks, (std::vector<float>{42, 43}));

    // A trim of the start recomputes the window.
    auto trimmed = tracks;
    trimmed[0].clips[0].sourceStart = 50;
    trimmed[0].clips[0].duration = 10;
    EXPECT_FLOAT_EQ(ClipRenderSnapshotBuilder::snapshots(trimmed, previous)[0].channelPeaks[0], 0.599f);

    // Reordered lanes: new signature and rows.
    std::vector<Track> reordered{tracks[1], tracks[0]};
    reordered[0].index = 0;
    reordered[1].index = 1;
    EXPECT_NE(ClipRenderSnapshotBuilder::signature(reordered), signature);
    auto rows = ClipRenderSnapshotBuilder::snapshots(reordered, first);
    EXPECT_EQ(rows[0].clipID, clipB);
    EXPECT_EQ(rows[1].row, 1);

    // A window past the end of the audio.
    auto beyond = clip(clipA, 0, 500, 10);
    EXPECT_EQ(ClipRenderSnapshotBuilder::channelPeaks(beyond, nullptr), (std::vector<float>{0, 0}));
}

class OverrideStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        kadro::MainExecutor::install(io.get_executor());
        store.onChange = [this] { ++changes; };
    }
    bool turn() {
        io.restart();
        return io.poll_one() > 0;
    }

    asio::io_context io;
    ClipRenderOverrideStore store;
    int changes = 0;
    ClipRenderOverrideStore::Override o{clipA, 1, 2, 3, 4, 5};
    ClipRenderOverrideStore::Override p{clipA, 1, 2, 3, 9, 5};
};

TEST_F(OverrideStoreTest, Transitions) {
    using S = ClipRenderOverrideStore;
    store.update(o);
    store.update(o); // equal while live: nothing
    EXPECT_EQ(changes, 1);
    store.commitLanded(); // during a live gesture: kept
    EXPECT_EQ(store.phase(), S::Phase(S::Live{o}));
    store.gestureEnded();
    EXPECT_EQ(store.phase(), S::Phase(S::PendingCommit{o}));
    EXPECT_EQ(changes, 1);
    store.update(o); // equal while pending: back to live, drawn
    EXPECT_EQ(changes, 2);
    store.gestureCancelled();
    EXPECT_EQ(store.phase(), S::Phase(S::Idle{}));
    EXPECT_EQ(changes, 3);
    store.gestureCancelled();
    store.gestureEnded();
    store.commitLanded();
    EXPECT_EQ(changes, 3);
    store.update(p);
    store.gestureEnded();
    store.commitLanded(); // clears at once
    EXPECT_EQ(store.phase(), S::Phase(S::Idle{}));
    EXPECT_EQ(changes, 5);
    while (turn()) {
    }
    EXPECT_EQ(changes, 5);
}

TEST_F(OverrideStoreTest, DeferredClearAfterTwoTurnsAndOnlyForItsGesture) {
    using S = ClipRenderOverrideStore;
    store.update(o);
    store.gestureEnded();
    ASSERT_TRUE(turn());
    EXPECT_EQ(store.phase(), S::Phase(S::PendingCommit{o}));
    ASSERT_TRUE(turn());
    EXPECT_EQ(store.phase(), S::Phase(S::Idle{}));
    EXPECT_EQ(changes, 2);

    // Two gestures in quick succession: the first clear finds a newer generation.
    store.update(o);
    store.gestureEnded();
    store.update(p);
    store.gestureEnded();
    ASSERT_TRUE(turn());
    ASSERT_TRUE(turn());
    ASSERT_TRUE(turn()); // first gesture's clear: no effect
    EXPECT_EQ(store.phase(), S::Phase(S::PendingCommit{p}));
    ASSERT_TRUE(turn());
    EXPECT_EQ(store.phase(), S::Phase(S::Idle{}));

    // A new live gesture before the clear keeps its preview.
    store.update(o);
    store.gestureEnded();
    store.update(p);
    while (turn()) {
    }
    EXPECT_EQ(store.phase(), S::Phase(S::Live{p}));
}
