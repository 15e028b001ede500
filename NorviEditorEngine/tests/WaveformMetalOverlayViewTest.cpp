/*
 * Drives an overlay view by hand and checks its frames, its statistics lines and the order in
 * which tiles are warmed up. The fixture supplies a manual clock, an io_context installed as the
 * main executor, and two queues that hold tile builds without running them. Time passes only when
 * a test advances the clock, and work posted to the executor waits until the test polls, so both
 * steps are needed, in that order. Because no build finishes, tiles stay missing and the counts of
 * queued builds and cold misses are exact.
 */
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformMetalOverlayView.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/ManualClock.h"
#include "NorviEditorEngine/tests/ManualTileQueue.h"
#include "NorviEditorEngine/EditorTesting/ClipSnapshots.h"
#include "NorviEditorEngine/EditorTesting/ViewFixtures.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <asio/io_context.hpp>

#include <cstdlib>

using namespace norvi::editor;
using namespace std::chrono_literals;

namespace {

using HeldQueue = tiletests::ManualQueue; // its builds never run here

// Each channel gets 1000 bins of 80 frames, 80 000 frames in all, which at 8000 Hz is the default
// duration of 10 s. Every channel adds one pyramid and one peak, so the two lists stay the same
// length.
ClipRenderSnapshot overlayClip(std::int64_t row, int channels, double start = 0, double duration = 10) {
    ClipRenderSnapshot s = viewtests::clipSnapshot(row, start, duration, 8000, 0x44aa66);
    for (int c = 0; c < channels; ++c) {
        s.pyramids.emplace_back(std::vector<float>(1000, -0.5f), std::vector<float>(1000, 0.5f),
                                std::vector<float>(1000, 0.2f), 80);
        s.channelPeaks.push_back(0.5f);
    }
    return s;
}

class OverlayViewTest : public ::testing::Test {
protected:
    // The executor is installed again for each test because every fixture has its own io_context.
    // It must be in place before makeView() builds a view.
    void SetUp() override {
        viewtests::viewApplication();
        kadro::MainExecutor::install(io.get_executor());
    }
    // The log callback captures the fixture and appends to its lines, so a view must not outlive
    // the fixture; the tests keep theirs in a local variable.
    std::unique_ptr<WaveformMetalOverlayView> makeView() {
        auto view = std::make_unique<WaveformMetalOverlayView>(clock, nullptr, visible, warmup);
        view->resize(400, 96);
        view->show();
        view->logLine = [this](const std::string& line) { lines.push_back(line); };
        return view;
    }
    // Advances the clock, then runs everything that became ready. Without restart(), an io_context
    // that once ran out of work stays stopped and poll() returns at once.
    void step(kadro::Duration by) {
        clock.advance(by);
        io.restart();
        io.poll();
    }
    // Quiet 0.1 s steps until the warm-up queues its first turn; the number of steps.
    int quietUntilWarmup() {
        // The limit of 20 steps ends the loop after 2 s of manual time if no warm-up ever starts.
        int quiet = 0;
        while (warmup->queued.empty() && quiet < 20) {
            clock.advance(std::chrono::milliseconds(100));
            ++quiet;
            // Handlers run one at a time and the loop stops as soon as something is queued, so the
            // second warm-up turn is still pending when the caller looks.
            while (warmup->queued.empty() && turn()) {
            }
        }
        return quiet;
    }
    // Runs at most one ready handler and tells whether there was one, which lets a test inspect
    // the queue between two turns.
    bool turn() {
        io.restart();
        return io.poll_one() > 0;
    }

    asio::io_context io;
    kadro::ManualClock clock{kadro::ManualClock::Sleeps::waitForAdvance};
    std::shared_ptr<HeldQueue> visible = std::make_shared<HeldQueue>();
    std::shared_ptr<HeldQueue> warmup = std::make_shared<HeldQueue>();
    std::vector<std::string> lines;
};

} // namespace

TEST_F(OverlayViewTest, FramesSizesAndStatistics) {
    // 500.25 x 100.5 points at scale 2 are 1000.5 x 201 pixels, and the half pixel becomes a whole
    // one. An empty size still gives 1 x 1.
    EXPECT_EQ(WaveformMetalOverlayView::drawableSize({500.25, 100.5}, 2), QSize(1001, 201));
    EXPECT_EQ(WaveformMetalOverlayView::drawableSize({0, 0}, 2), QSize(1, 1));

    auto view = makeView();
    EXPECT_TRUE(view->testAttribute(Qt::WA_TransparentForMouseEvents));
    view->resize(0, 96);
    view->setSnapshots({overlayClip(0, 2)});
    view->renderFrame();
    EXPECT_TRUE(view->backingImage().isNull()); // below 1 point: nothing
    EXPECT_EQ(view->recordedFrames(), 0);

    view->resize(400, 96);
    view->setSnapshots({});
    view->renderFrame();
    EXPECT_FALSE(view->backingImage().isNull());
    EXPECT_EQ(view->recordedFrames(), 0); // cleared, nothing recorded
    EXPECT_EQ(qAlpha(view->backingImage().pixel(100, 48)), 0);

    view->setSnapshots({overlayClip(0, 2)});
    view->renderFrame(); // cold: cards only, builds queued
    EXPECT_EQ(view->recordedFrames(), 1);
    EXPECT_EQ(visible->live(), 2u);
    EXPECT_GT(qAlpha(view->backingImage().pixel(100, 10)), 200);
    // Moves past the reporting interval, so that the next frame writes the statistics line.
    step(1100ms);
    view->renderFrame();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("overlay: 2 frames/"), std::string::npos) << lines[0];
    // Two stereo frames with no tile built miss 2 x 2 = 4 times. The zero-width and the empty
    // frame before them are not counted.
    EXPECT_NE(lines[0].find("coldfb=0 exact 0 stale 0 coarse 0 coldMiss 4"), std::string::npos) << lines[0];
}

TEST_F(OverlayViewTest, ColdFallbackFromTheEnvironment) {
    for (auto [value, enabled] : std::vector<std::pair<const char*, bool>>{{"1", true}, {"true", false}}) {
        // The variable is set only while the view is constructed and must be read by then. The
        // value "true" does not switch the fallback on; "1" does.
        setenv("NORVIEDITOR_WAVEFORM_COLD_FALLBACK", value, 1);
        auto view = makeView();
        unsetenv("NORVIEDITOR_WAVEFORM_COLD_FALLBACK");
        EXPECT_EQ(view->coldFallback().isEnabled, enabled);
        // Both rounds share the fixture's lines, so those of the previous view are dropped first.
        lines.clear();
        view->setSnapshots({overlayClip(0, 1)});
        view->renderFrame();
        step(1100ms);
        view->renderFrame();
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find(enabled ? "coldfb=1" : "coldfb=0"), std::string::npos) << lines.back();
        if (enabled) {
            // One mono clip drawn in two frames uses one coarse wave in each.
            EXPECT_NE(lines.back().find("coarse 2"), std::string::npos) << lines.back();
        }
        // Coarse waves are drawn in the lane.
        if (enabled) {
            EXPECT_GT(qAlpha(view->backingImage().pixel(100, 48)), 0);
        }
    }
}

TEST_F(OverlayViewTest, WarmupWaitsForQuietThenWarmsNearestRowsInTurnsOfFour) {
    auto view = makeView();
    view->resize(400, 96);
    view->setContentOffsetY(192); // row 2 visible
    // Five stereo clips: rows 3 (distance 0), 0 (distance 96), 5, 4 and 1; two off-screen in time.
    std::vector<ClipRenderSnapshot> clips{overlayClip(0, 2),     overlayClip(3, 2), overlayClip(5, 2),
                                          overlayClip(4, 2),     overlayClip(1, 2), overlayClip(2, 2),
                                          overlayClip(3, 1, 100)};
    view->setSnapshots(clips);
    view->renderFrame(); // sets the cache up
    // Scrolling every 0.1 s never starts a warm-up.
    for (int i = 1; i <= 20; ++i) {
        view->setContentOffsetX(i);
        step(100ms);
        ASSERT_TRUE(warmup->queued.empty()) << i;
    }
    // Four to eight quiet steps mean that the warm-up starts 0.4 to 0.8 s after the last scroll.
    const int quiet = quietUntilWarmup();
    EXPECT_GE(quiet, 4);
    EXPECT_LE(quiet, 8);
    ASSERT_EQ(warmup->queued.size(), 4u); // the first turn
    ASSERT_TRUE(turn());
    EXPECT_EQ(warmup->queued.size(), 8u);
    EXPECT_TRUE(lines.empty());
    ASSERT_TRUE(turn());
    // Five stereo clips make ten tiles, queued as 4, 4 and 2. The clip in the visible row 2 and
    // the one starting at 100 s add none, and the summary line appears only after the last turn.
    EXPECT_EQ(warmup->queued.size(), 10u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("warmup: 10 tiles in ", 0), 0u) << lines[0];
    // Nearest row first, then the lower row number, channel 0 before 1.
    auto* cache = view->tileCache();
    const auto& pending = cache->pendingBuilds();
    auto seq = [&](const ClipRenderSnapshot& s, int c) { return pending.at({s.clipID, c}).sequence; };
    // Rows 1 and 3 touch the viewport (distance 0), rows 0 and 4 are 96 away, row 5 192.
    const std::vector<std::pair<int, int>> order{{4, 0}, {4, 1}, {1, 0}, {1, 1}, {0, 0},
                                                 {0, 1}, {3, 0}, {3, 1}, {2, 0}, {2, 1}};
    for (std::size_t i = 1; i < order.size(); ++i)
        EXPECT_LT(seq(clips[order[i - 1].first], order[i - 1].second),
                  seq(clips[order[i].first], order[i].second))
            << i;
}

TEST_F(OverlayViewTest, ScrollStopsARunningWarmup) {
    auto view = makeView();
    // Rows 0 to 4 end at 480, well above the viewport, so all five clips are left to the warm-up
    // and one turn cannot finish them.
    view->setContentOffsetY(960);
    std::vector<ClipRenderSnapshot> clips;
    for (int r = 0; r < 5; ++r)
        clips.push_back(overlayClip(r, 2));
    view->setSnapshots(clips);
    view->renderFrame();
    quietUntilWarmup();
    ASSERT_EQ(warmup->queued.size(), 4u);
    view->setContentOffsetX(5);
    // Runs whatever is still pending, so a turn that survived the scroll would show up as more
    // than four queued builds.
    while (turn()) {
    }
    EXPECT_EQ(warmup->queued.size(), 4u);
    // The queue still lists the four cancelled builds, which is why live() is checked as well as
    // the size.
    EXPECT_EQ(warmup->live(), 0u); // queued warm-ups cancelled
    EXPECT_TRUE(lines.empty());
}
