// The clip inspector over the visualiser's timeline of the corpus's WAVs: a speech clip missing its
// scene and take, the same read-only while the original is shown, and a playing clip; then the edit
// sheet and the move sheet with targets, and empty with Create new. Without the corpus the states that
// need the project draw a note instead.
#include "Kadro2PanelUI/Render/RenderCanvas.h"
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"
#include "Kadro2PanelUI/Render/States/VisualizerScene.h"
#include "Kadro2PanelUI/Views/Visualizer/ClipPanel/ClipPanelHost.h"
#include "Kadro2PanelUI/Views/Visualizer/ClipPanel/EditClipMetadataSheet.h"
#include "Kadro2PanelUI/Views/Visualizer/ClipPanel/MoveClipToTrackSheet.h"

#include <QLabel>

namespace kadro {
namespace clip_panel_states {

enum class Look { editable, readOnly, playing };

QWidget* makeHost(VisualizerScene& scene, QWidget& area) {
    return new ClipPanelHost({scene.interaction, scene.manager.get(), scene.adapter.get(), scene.transport.get(),
                              scene.settings, true, std::string("Reel 1 v3.aaf"), [](const auto&, auto) {}},
                             &area);
}

// The visualiser screen with the inspector against the timeline's trailing edge.
std::unique_ptr<QWidget> inspector(Look look, const QString& caption) {
    RenderCanvas canvas(1140);
    const auto scene = loadVisualizerScene();
    if (!scene) {
        canvas.add("", new QLabel("The corpus's WAVs are missing: no project to draw."));
        return canvas.take();
    }
    if (look == Look::readOnly) {
        scene->manager->setShowingOriginal(true);
        scene->settle();
    }
    scene->inspect(look == Look::playing ? scene->dialogClip : scene->boomClip);
    if (look == Look::playing) scene->transport->togglePlayback();
    canvas.add(caption, visualizerScreen(*scene, {1100, 620}, [&scene = *scene](QWidget& area) {
                   return makeHost(scene, area);
               }));
    keepWith(canvas.sheet(), scene);
    return canvas.take();
}

void settleInspector(QWidget& sheet) {
    pumpEvents(700); // the slide-in and the waveform tiles
    for (QWidget* child : sheet.findChildren<QWidget*>())
        if (auto* host = dynamic_cast<ClipPanelHost*>(child)) host->refresh();
    pumpEvents(100);
}

std::unique_ptr<QWidget> sheetState(const QString& caption, QDialog* sheet) {
    RenderCanvas canvas;
    sheet->setWindowFlags(Qt::Widget);
    sheet->adjustSize();
    canvas.add(caption, sheet);
    return canvas.take();
}

std::unique_ptr<QWidget> moveSheet(bool withTargets) {
    std::vector<MoveClipToTrackSheet::Target> targets;
    if (withTargets) {
        const auto settings = CategorySettings::factory();
        targets = {{EntityID<Track>{Uuid::random()}, "Dialog", settings.color(ClipCategory::speech)},
                   {EntityID<Track>{Uuid::random()}, "ADR", settings.color(ClipCategory::speech)},
                   {EntityID<Track>{Uuid::random()}, "Doors", settings.color(ClipCategory::sfx)},
                   {EntityID<Track>{Uuid::random()}, "Walla (translucent chip)", 0x802184FC}};
    }
    return sheetState(withTargets ? "Four compatible tracks and Create new" : "No compatible track, with Create new",
                      new MoveClipToTrackSheet(targets, {}, {}, [] {}));
}

const RenderStateGroup states{
    {"visualizer-inspector-missing-scene",
     [] { return inspector(Look::editable, "A boom clip without SCENE and TAKE"); }, settleInspector},
    {"visualizer-inspector-read-only",
     [] { return inspector(Look::readOnly, "The same clip while the original project is shown"); }, settleInspector},
    {"visualizer-inspector-playing",
     [] { return inspector(Look::playing, "A folded stereo dialogue clip while playing"); }, settleInspector},
    {"visualizer-inspector-edit-sheet",
     [] { return sheetState("Edit metadata", new EditClipMetadataSheet({}, {}, "12", "")); }},
    {"visualizer-inspector-move-sheet", [] { return moveSheet(true); }},
    {"visualizer-inspector-move-sheet-empty", [] { return moveSheet(false); }},
    {"visualizer-inspector-move-sheet-occupied",
     [] {
         return sheetState("Mono tracks there, each with a clip where this one plays",
                           new MoveClipToTrackSheet({}, {}, {}, [] {},
                                                    "Every other mono track already has a clip where this one plays."));
     }},
};

} // namespace clip_panel_states
} // namespace kadro
