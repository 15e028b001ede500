#pragma once
// The visualiser's objects as the composition root makes them, over a project of the corpus's WAVs: a
// folded stereo pair of dialogue tracks, a boom track whose clip lacks SCENE and TAKE, music and effects.
// The project manager's original differs from the edited project, so the original can be shown.
#include "Kadro2PanelUI/Core/Services/Project/ProjectManager.h"
#include "Kadro2PanelUI/Core/Timeline/EngineProjectAdapter.h"
#include "Kadro2PanelUI/Core/Timeline/TimelineInteraction.h"
#include "Kadro2PanelUI/Core/Timeline/TimelineViewport.h"
#include "Kadro2PanelUI/Core/Timeline/TransportController.h"
#include "Kadro2PanelUI/Render/States/EditorScene.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/TrackActions.h"

#include <QSize>

#include <functional>
#include <memory>

class QWidget;

namespace kadro {

struct VisualizerScene {
    CategorySettings settings = CategorySettings::factory().settingMonoToStereo(ClipCategory::speech, true);
    std::shared_ptr<EditorScene> editor;
    std::unique_ptr<ProjectManager> manager;
    std::unique_ptr<EngineProjectAdapter> adapter;
    std::shared_ptr<TimelineInteraction> interaction;
    std::unique_ptr<TimelineViewport> viewport;
    std::unique_ptr<TransportController> transport;
    std::shared_ptr<TrackActions> actions;
    EntityID<Track> dialog, boom, music, effects;
    EntityID<Clip> dialogClip, boomClip;

    ~VisualizerScene();
    // The engine lane that shows `track`.
    Uuid lane(const EntityID<Track>& track) const { return *adapter->lane(track); }
    // Waits until the engine shows the displayed project.
    void settle() const;
    // Marks the clip inspected, as a double click does.
    void inspect(const EntityID<Clip>& clip) const;
};

// None without the corpus.
std::shared_ptr<VisualizerScene> loadVisualizerScene();
// The visualiser screen over the scene at `size`, as the panel shows it: the timeline with its track list
// and clip cards, and the inspector's host when `makeClipPanelHost` makes one.
QWidget* visualizerScreen(VisualizerScene& scene, QSize size,
                          std::function<QWidget*(QWidget& timelineArea)> makeClipPanelHost = {});

} // namespace kadro
