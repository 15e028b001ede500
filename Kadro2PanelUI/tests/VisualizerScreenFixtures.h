#pragma once
// Test helpers for the visualiser screen: the bridge's real objects (engine, adapter, interaction,
// transport, viewport) over the real project manager, the screen's model over them, and analyses of
// one AAF, several AAFs or the Pro Tools session run through the daemon's reader and classifier over a
// scripted daemon on a real socket.
#include "Kadro2PanelUI/Core/Timeline/TimelineInteraction.h"
#include "Kadro2PanelUI/Core/Timeline/TimelineViewport.h"
#include "Kadro2PanelUI/Core/Timeline/TransportController.h"
#include "Kadro2PanelUI/Views/Analysis/SessionAnalysis.h"
#include "Kadro2PanelUI/Components/Buttons/PlateButton.h"
#include "Kadro2PanelUI/Components/Dialog/KadroDialogCardView.h"
#include "Kadro2PanelUI/Components/Dialog/KadroDialogModifier.h"
#include "Kadro2PanelUI/Components/Dialog/KadroDialogOverlay.h"
#include "Kadro2PanelUI/Views/Visualizer/Status/AnalysisBackgroundStatus.h"
#include "Kadro2PanelUI/Views/Visualizer/VisualizerModel.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/TrackActions.h"
#include "Kadro2PanelUI/Views/Visualizer/VisualizerView.h"
#include "Kadro2PanelUI/Core/Services/Daemon/DaemonAAFReader.h"
#include "Kadro2PanelUI/Core/Services/Daemon/DaemonProjectClassifier.h"
#include "Kadro2PanelUI/tests/ScriptedAnalysisDaemon.h"
#include "Kadro2PanelUI/tests/SessionAnalysisFakes.h"
#include "Kadro2PanelUI/tests/TimelineBridgeFixtures.h"
#include "NorviEditorEngine/EditorTesting/ViewFixtures.h"

#include <QTest>

#include <memory>

namespace kadro::testing {

class ScreenTest : public TimelineBridgeTest {
protected:
    void SetUp() override {
        TimelineBridgeTest::SetUp();
        norvi::editor::viewtests::viewApplication();
        makeAdapter();
        viewport = std::make_unique<TimelineViewport>(); // on the test's main executor
        interaction = std::make_unique<TimelineInteraction>(
            bridgeEngine, [this](const std::vector<Uuid>&, const Uuid&) { return movable; });
        trackActions = std::make_unique<TrackActions>(manager, *adapter, bridgeEngine, [this] { return settings; });
        transport = std::make_unique<TransportController>(
            bridgeEngine, [this] { return projectOrNull(manager.project()); },
            [this](const Uuid& lane) { return adapter->trackID(lane); }, *viewport, transportClock);
    }
    void TearDown() override {
        model.reset();
        trackActions.reset();
        transport.reset();
        interaction.reset();
        if (client) run(client->close());
        TimelineBridgeTest::TearDown();
    }

    VisualizerModel& makeModel(std::shared_ptr<SessionAnalysis> analysis = nullptr, bool keys = true) {
        model = std::make_unique<VisualizerModel>(
            VisualizerModel::Parts{*adapter, bridgeEngine, manager, *interaction, std::move(analysis), *transport,
                                   *viewport},
            keys, importSettings);
        return *model;
    }
    // Loads the project and lets the adapter bring the engine to it.
    void show(const Project& project) {
        load(project);
        quiesce();
    }
    // A project of `lanes` one-clip tracks (48 kHz, 60 s long), each playing a written tone.
    Project lanesProject(int lanes, const std::string& name = "Reel 1") {
        ProjectSketch sketch(name);
        sketch.project.durationSamples = 48000 * 60;
        const auto file = tone("lane.wav");
        for (int i = 0; i < lanes; ++i) {
            const auto track = sketch.track("T" + std::to_string(i), ClipCategory::speech);
            playing(sketch, track, file, 48000 * i);
        }
        return sketch.project;
    }

    // An analysis of `source` that reaches its classification and, unless held, finishes.
    std::shared_ptr<SessionAnalysis> analysisOf(AnalysisSource source) {
        if (!client) {
            roots.emplace();
            daemon.emplace();
            client = KadroPanelClient::make();
        }
        SessionAnalysis::Services s;
        s.reader = std::make_shared<DaemonAAFReader>(client);
        s.classifier = std::make_shared<DaemonProjectClassifier>(client);
        s.projectManager = std::make_shared<ProjectManager>([] { return CategorySettings::initial(); });
        s.settings = [] { return ImportSettings{}; };
        s.clock = std::make_shared<ManualClock>();
        return std::make_shared<SessionAnalysis>(std::move(source), std::move(s));
    }

    // A single-AAF analysis (a file and reel of its own each time) driven to classifying with
    // `progress` reported (held there), or to its end; without a readable file it fails.
    std::shared_ptr<SessionAnalysis> runAnalysis(std::vector<ClassificationProgress> progress, bool hold,
                                                 bool readable = true) {
        const std::string n = std::to_string(++analyses), file = "a" + n + ".aaf", reel = "Reel " + n;
        auto analysis = analysisOf(AnalysisSource::aaf("/m/" + file));
        if (readable) daemon->readable(file, sessionNamed(reel));
        // A held run counts as there once the daemon's last stage has reached it.
        const auto last = progress.empty() ? std::nullopt : std::optional(progress.back());
        daemon->reporting(std::move(progress));
        if (hold) daemon->hold(reel);
        analysis->start();
        using Kind = AnalysisPhase::Kind;
        drive([&] {
            const auto& phase = analysis->phase();
            const bool reported = !last || phase.progress == *last;
            return phase.kind == Kind::failed || phase.kind == Kind::finished ||
                   (hold && phase.kind == Kind::classifying && reported && analysis->backgroundStatus());
        });
        settle();
        return analysis;
    }

    bool movable = true;
    int analyses = 0;
    ImportSettings importSettings;
    std::unique_ptr<TimelineViewport> viewport;
    // The transport's display clock ticks only when a test advances it.
    std::shared_ptr<ManualClock> transportClock = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
    std::unique_ptr<TimelineInteraction> interaction;
    std::unique_ptr<TransportController> transport;
    std::unique_ptr<TrackActions> trackActions;
    std::unique_ptr<VisualizerModel> model;
    // Made with the first analysis; the client goes before the daemon.
    std::optional<DaemonScratchRoots> roots;
    std::optional<ScriptedAnalysisDaemon> daemon;
    std::shared_ptr<KadroPanelClient> client;
};

class ScreenViewTest : public ScreenTest {
protected:
    void TearDown() override {
        view.reset();
        ScreenTest::TearDown();
    }
    VisualizerView& makeView(std::shared_ptr<SessionAnalysis> analysis = nullptr, VisualizerView::Callbacks callbacks = {}) {
        if (!callbacks.onNext) callbacks.onNext = [this] { ++nexts; };
        view = std::make_unique<VisualizerView>(
            VisualizerModel::Parts{*adapter, bridgeEngine, manager, *interaction, std::move(analysis), *transport, *viewport},
            true, importSettings, std::move(callbacks),
            norvi::editor::MultiTrackEngine::Runtime{main.get_executor(), transportClock, WorkerPool::shared()}, transportClock);
        view->resize(1400, 700);
        view->show();
        pump();
        return *view;
    }
    // Qt's queued refreshes and the main executor, a few rounds.
    void pump() {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            settle();
        }
    }

    // Presses a button of the status pill's stop dialog.
    void press(AnalysisBackgroundStatus& status, const std::string& label) {
        auto* overlay = status.dialog()->overlay();
        ASSERT_NE(overlay, nullptr);
        for (auto* button : overlay->cardView().buttons())
            if (button->text().toStdString() == label)
                QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        pump();
    }

    std::unique_ptr<VisualizerView> view;
    int nexts = 0;
};

} // namespace kadro::testing
