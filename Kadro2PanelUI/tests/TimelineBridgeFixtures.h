#pragma once
// Test helpers for the timeline bridge: the real engine (null output, undo off) over the panel's audio
// loader on the test's main executor, the real project manager, and projects whose clips play WAVs the
// tests write (or corpus WAVs, or missing files).
#include "Kadro2PanelUI/Core/Services/Project/ProjectManager.h"
#include "Kadro2PanelUI/Core/Timeline/EngineAudioLoader.h"
#include "Kadro2PanelUI/Core/Timeline/EngineProjectAdapter.h"
#include "Kadro2PanelUI/tests/ProjectEditFixtures.h"
#include "NorviEditorEngine/EditorTesting/EngineFixtures.h"

#include "KadroShared/Testing/ScopedMainExecutor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kadro::testing {

// The URL text of a file path, as AAF media URLs are written.
inline std::string fileURL(const std::filesystem::path& path) {
    return "file://" + path.string();
}

class TimelineBridgeTest : public norvi::editor::enginetests::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        mainScope.emplace(main.get_executor());
        bridgeEngine = std::make_shared<norvi::editor::MultiTrackEngine>(
            audio, player, 256, 3,
            norvi::editor::MultiTrackEngine::Runtime{main.get_executor(), clock, WorkerPool::shared()});
        bridgeEngine->isAutoTempoDetectionEnabled = false;
        bridgeEngine->setUndoEnabled(false);
    }
    void TearDown() override {
        adapter.reset();
        settle();
    }

    void makeAdapter() {
        adapter = std::make_unique<EngineProjectAdapter>(
            bridgeEngine, manager, [this] { return settings; }, [this] { return importSettings; });
        quiesce();
    }
    // Runs the main executor until no adapter run is left and nothing is ready.
    void quiesce() {
        for (int calm = 0; calm < 3;) {
            drive([&] { return !adapter || !adapter->isRunning(); });
            settle();
            calm = adapter && adapter->isRunning() ? 0 : calm + 1;
        }
    }

    // A 2 s tone WAV at 8 kHz in the scratch folder.
    std::filesystem::path tone(const std::string& name, double seconds = 2.0) {
        return wav(name, norvi::editor::enginetests::spans(8000, {{seconds, 0.5f}}));
    }
    // A clip of the sketch playing `file`, placed at `start` samples (48 kHz).
    EntityID<Clip> playing(ProjectSketch& sketch, const EntityID<Track>& on, const std::filesystem::path& file,
                           std::int64_t start, std::int64_t duration = 48000) {
        const auto id = sketch.clip(on, start, duration);
        sketch.project.clips[id].fileURL = fileURL(file);
        return id;
    }
    void load(const Project& project) { manager.load(project, project, std::nullopt); }

    // Lane names, ids and the project track each lane shows, in engine order.
    std::vector<std::string> laneNames() const {
        std::vector<std::string> out;
        for (const auto& lane : bridgeEngine->tracks()) out.push_back(lane.name);
        return out;
    }
    std::vector<Uuid> laneIDs() const {
        std::vector<Uuid> out;
        for (const auto& lane : bridgeEngine->tracks()) out.push_back(lane.id);
        return out;
    }
    std::vector<EntityID<Track>> laneTracks() const {
        std::vector<EntityID<Track>> out;
        for (const auto& lane : bridgeEngine->tracks())
            if (const auto track = adapter->trackID(lane.id)) out.push_back(*track);
        return out;
    }

    // The test's main executor until the fixture goes, the one before it after.
    std::optional<ScopedMainExecutor> mainScope;
    CategorySettings settings;
    ImportSettings importSettings; // its video switch and naming style
    ProjectManager manager{[this] { return settings; }};
    std::shared_ptr<EngineAudioLoader> audio = std::make_shared<EngineAudioLoader>();
    std::shared_ptr<norvi::editor::MultiTrackEngine> bridgeEngine;
    std::unique_ptr<EngineProjectAdapter> adapter;
};

} // namespace kadro::testing
