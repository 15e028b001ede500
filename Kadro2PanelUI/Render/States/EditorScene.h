#pragma once
// The editor engine the timeline states draw: its player and null output, over lanes of the corpus's
// WAVs. Without the corpus the engine has no lanes.
#include "NorviEditorEngine/Core/Audio/Mixing/StreamingMixPlayer.h"
#include "NorviEditorEngine/Core/Audio/Output/NullOutputBackend.h"
#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace norvi::editor {
class MultiTrackLayoutView;
}

namespace kadro {

// A mix player over its own null output, which it keeps until it goes: an engine may outlive the state
// that made it while one of its loads is still in flight.
std::shared_ptr<norvi::editor::StreamingMixPlayer> nullOutputPlayer(
    std::shared_ptr<norvi::editor::NullOutputBackend> output = std::make_shared<norvi::editor::NullOutputBackend>());

struct EditorScene {
    std::shared_ptr<norvi::editor::NullOutputBackend> output = std::make_shared<norvi::editor::NullOutputBackend>();
    std::shared_ptr<norvi::editor::StreamingMixPlayer> player;
    std::shared_ptr<norvi::editor::MultiTrackEngine> engine;
};

// The corpus's folder of WAVs ("KADRO_CORPUS_DIR" or the shared folder beside the build).
std::filesystem::path corpusAudioFolder();
// A whole corpus file placed at `start`.
norvi::editor::ClipPlacement corpusClip(const std::string& file, double start);
// How a state draws the engine's timeline: its zoom, lane height, the lanes the view is sized for, the grid.
struct TimelineLook {
    double pointsPerSecond = 80;
    double rowHeight = 64;
    int shownRows = 5;
    norvi::editor::MultiTrackEngine::GridMode mode = norvi::editor::MultiTrackEngine::GridMode::seconds;
};
// The layout view over `engine` 1100 points wide, with the inputs the timeline bridge pushes.
norvi::editor::MultiTrackLayoutView* editorTimeline(const std::shared_ptr<norvi::editor::MultiTrackEngine>& engine,
                                                    const TimelineLook& look);

// Loads `lanes` (waiting up to 20 s); none when the corpus is absent.
std::shared_ptr<EditorScene> loadEditorScene(const std::vector<norvi::editor::TrackPlacement>& lanes);

} // namespace kadro
