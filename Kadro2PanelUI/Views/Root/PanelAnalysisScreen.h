#pragma once
// The root view's analysis and visualiser routes: the timeline screen over the timeline parts and the
// held analysis, with the analysis dialog's layer over it while the route is the analysis; the layer
// comes in growing and fading, and leaves over the screen that follows as a picture of itself.
#include "KadroShared/Models/Settings/ImportSettings.h"

#include <functional>
#include <memory>
#include <optional>

class QPixmap;
class QWidget;

namespace norvi::editor {
class MultiTrackEngine;
}

namespace kadro {

class EngineProjectAdapter;
class PanelContentModel;
class ProjectManaging;
class TimelineInteraction;
class TimelineViewport;
class TrackActions;
class TransportController;

class PanelAnalysisScreen {
public:
    PanelAnalysisScreen() = delete;

    // The analysis layer grows from this scale as it fades in, and shrinks to it as it fades out.
    static constexpr double layerStartScale = 0.98;

    // The visualiser screen's timeline, transport and track actions, and what owns them (held as long
    // as the root view).
    struct Timeline {
        std::shared_ptr<const void> owner;
        std::function<ImportSettings()> importSettings;
        std::shared_ptr<norvi::editor::MultiTrackEngine> engine;
        std::shared_ptr<EngineProjectAdapter> adapter;
        std::shared_ptr<TrackActions> trackActions;
        std::shared_ptr<TimelineInteraction> interaction;
        std::shared_ptr<TimelineViewport> viewport;
        std::shared_ptr<TransportController> transport;
        std::shared_ptr<ProjectManaging> projectManager;
    };

    // The screen of the analysis or visualiser route; none: an empty visualiser screen.
    static QWidget* make(PanelContentModel& model, const std::optional<Timeline>& timeline, QWidget* parent);
    // The analysis layer the screen before had, leaving over `screen` as `picture`.
    static void leaveLayer(const QPixmap& picture, QWidget& screen);

private:
    static void enterLayer(QWidget& layer);
    static QWidget* makeVisualizerView(PanelContentModel& model, const std::optional<Timeline>& timeline,
                                       QWidget* parent);
};

} // namespace kadro
