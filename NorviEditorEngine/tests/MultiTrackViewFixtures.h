#pragma once
// Test helpers for the multitrack editor view: a real engine over lanes from WAVs the tests write
// (null output) under a shown editor view on the test's main executor with a manual view clock, and
// the widgets of its panes.
#include "NorviEditorEngine/EditorTesting/EngineFixtures.h"
#include "NorviEditorEngine/EditorTesting/ViewFixtures.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "NorviEditorEngine/Views/Playhead/ManualPlayheadDriver.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackLayoutView.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackView.h"
#include "NorviEditorEngine/Views/Timeline/Panes/MultiTrackGutterPane.h"
#include "NorviEditorEngine/Views/Timeline/Panes/MultiTrackLanesPane.h"
#include "NorviEditorEngine/Views/Timeline/Panes/PaneContentHost.h"
#include "NorviEditorEngine/Views/Track/TrackCardView.h"
#include "NorviEditorEngine/Views/Track/TrackHeaderView.h"

#include <QCoreApplication>
#include <QTest>

#include <cmath>

namespace norvi::editor::viewtests {

class MultiTrackViewTest : public enginetests::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        viewApplication();
        kadro::MainExecutor::install(main.get_executor());
        shared = std::shared_ptr<MultiTrackEngine>(std::move(engine));
        options.waveformBackend = WaveformRenderingBackend::shapeLayers;
        options.cardHeight = 80;
        options.rulerHeight = 24;
        options.gutterWidth = 200;
        options.allowsClipHorizontalMove = true;
        options.allowsClipLaneMove = true;
        options.zoomRange = {1, 5000};
    }
    void TearDown() override {
        view.reset();
        shared.reset();
    }

    MultiTrackEngine::Runtime runtime() {
        return {main.get_executor(), viewClock, kadro::WorkerPool::shared()};
    }
    // The editor over the engine as it is, 1200 × 424 and shown.
    void makeView(std::optional<ValueBinding<double>> verticalZoom = std::nullopt,
                  std::optional<ValueBinding<double>> panelWidth = std::nullopt) {
        view = std::make_unique<MultiTrackView>(shared, ValueBinding<double>::over(pps), verticalZoom,
                                                panelWidth, options, runtime());
        view->layoutView()->makeDriver = [](QWidget*) { return std::make_unique<ManualPlayheadDriver>(); };
        view->resize(1200, 424);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        settleAll();
    }

    // Lanes of one clip each: (start, seconds) of a 0.5 tone, 8 kHz mono; ids in lane order.
    std::vector<kadro::Uuid> addClips(const std::vector<std::pair<double, double>>& clips, int channels = 1) {
        std::vector<TrackPlacement> placements;
        int n = 0;
        for (const auto& [start, seconds] : clips) {
            const auto file =
                wav("clip" + std::to_string(n) + ".wav",
                    interleaved(enginetests::spans(8000, {{seconds, 0.5f}}), channels), channels);
            placements.push_back(placement("lane " + std::to_string(n++), file, start));
        }
        run(shared->addTracks(placements));
        std::vector<kadro::Uuid> ids;
        for (const Track& track : shared->tracks())
            ids.push_back(track.clips.front().id);
        return ids;
    }
    static std::vector<float> interleaved(const std::vector<float>& mono, int channels) {
        std::vector<float> out;
        for (float v : mono)
            for (int c = 0; c < channels; ++c)
                out.push_back(v);
        return out;
    }

    // Qt's posted events and the main executor's ready work, until both are quiet.
    void settleAll() {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            main.restart();
            main.poll();
        }
    }

    // Moves the view clock on in display frames, running the views' timers as they fall due.
    void step(double seconds) {
        for (int frames = int(std::ceil(seconds * 60)); frames > 0; --frames) {
            viewClock->advance(std::chrono::microseconds(16667));
            settleAll();
        }
    }

    MultiTrackLayoutView& layout() const { return *view->layoutView(); }
    MultiTrackLanesPane& lanes() const {
        return *dynamic_cast<MultiTrackLanesPane*>(layout().lanesHost().content());
    }
    MultiTrackGutterPane& gutter() const {
        return *dynamic_cast<MultiTrackGutterPane*>(layout().gutterHost().content());
    }
    TrackCardView& card(const kadro::Uuid& clip) const {
        TrackCardView* found = lanes().cardView(clip);
        EXPECT_NE(found, nullptr) << "no card for the clip";
        return *found;
    }
    // Where a card is in the lanes pane.
    QRect placed(const QWidget& card) const { return QRect(card.mapTo(&lanes(), QPoint(0, 0)), card.size()); }
    TrackHeaderView& header(int lane) const {
        TrackHeaderView* found = gutter().headerView(shared->tracks()[std::size_t(lane)].id);
        EXPECT_NE(found, nullptr) << "no header for lane " << lane;
        return *found;
    }
    const TrackClip& clipOf(const kadro::Uuid& id) const {
        for (const Track& track : shared->tracks())
            for (const TrackClip& clip : track.clips)
                if (clip.id == id) return clip;
        throw std::runtime_error("no such clip");
    }
    int laneOf(const kadro::Uuid& id) const {
        for (const Track& track : shared->tracks())
            for (const TrackClip& clip : track.clips)
                if (clip.id == id) return int(track.index);
        return -1;
    }

    // A press on a widget that may follow the pointer; travels are from the press point, and each
    // event is placed anew in the widget's coordinates of the moment.
    class PointerDrag {
    public:
        PointerDrag(QWidget& widget, QPoint from, Qt::KeyboardModifiers keys = {})
            : widget_(widget), still_(*widget.window()), press_(widget.mapTo(&still_, from)), keys_(keys) {
            QTest::mousePress(&widget_, Qt::LeftButton, keys_, from);
        }
        void moveBy(QPoint travel) { QTest::mouseMove(&widget_, local(travel)); }
        void releaseBy(QPoint travel) { QTest::mouseRelease(&widget_, Qt::LeftButton, keys_, local(travel)); }

    private:
        QPoint local(QPoint travel) const { return widget_.mapFrom(&still_, press_ + travel); }
        QWidget& widget_;
        QWidget& still_;
        QPoint press_;
        Qt::KeyboardModifiers keys_;
    };
    // A press at `from`, two moves on the way and a release `travel` further.
    static void drag(QWidget& widget, QPoint from, QPoint to, Qt::KeyboardModifiers keys = {}) {
        PointerDrag pointer(widget, from, keys);
        pointer.moveBy((to - from) / 2);
        pointer.moveBy(to - from);
        pointer.releaseBy(to - from);
    }

    double pps = 100;
    MultiTrackView::Options options;
    std::shared_ptr<kadro::ManualClock> viewClock = std::make_shared<kadro::ManualClock>(
        kadro::ManualClock::Sleeps::waitForAdvance, std::chrono::seconds(100));
    std::shared_ptr<MultiTrackEngine> shared;
    std::unique_ptr<MultiTrackView> view;
};

} // namespace norvi::editor::viewtests
