#pragma once
// The visualiser screen's logic apart from its widgets: the zoom state the timeline and its overlays
// share, fitting it to the timeline area, the anchored horizontal zoom, the keyboard shortcuts, the
// lanes' source names, the clips marked incomplete and the fader row the track headers report. It
// follows the adapter's lane count and plan and the project's name on its own. Main thread only.
#include "Kadro2PanelUI/Core/Services/Project/ProjectManaging.h"
#include "Kadro2PanelUI/Core/Timeline/EngineProjectAdapter.h"
#include "Kadro2PanelUI/Core/Timeline/TimelineInteraction.h"
#include "Kadro2PanelUI/Core/Timeline/TimelineViewport.h"
#include "Kadro2PanelUI/Core/Timeline/TransportController.h"
#include "Kadro2PanelUI/Views/Visualizer/VisualizerAction.h"
#include "Kadro2PanelUI/Views/Visualizer/VisualizerKey.h"

#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Managers/ObservableObject.h"
#include "KadroShared/Models/Settings/ImportSettings.h"
#include "NorviEditorEngine/Views/ControlBar/EditorControlFrames.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/ClosedRange.h"

#include <QRectF>
#include <QSizeF>

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace kadro {

class SessionAnalysis;

class VisualizerModel final : public ObservableObject {
public:
    using ZoomRange = norvi::editor::ClosedRange<double>;

    static constexpr double cardHeight = 68, rulerHeight = 40, gutterWidth = 210;
    static constexpr double initialPointsPerSecond = 50, initialVerticalZoom = 0.88;
    static constexpr ZoomRange verticalZoomRange{0.5, 3.0};
    static constexpr double fitTolerance = 0.0001;
    static constexpr double zoomFactor = 1.3, laneStep = 0.5;
    static constexpr std::int64_t fallbackSampleRate = 48000;
    static constexpr double fallbackFrameRate = 25.0;
    static inline const std::string fallbackStartTimecode = "00:00:00:00";

    // The shared objects of the panel that the screen works over; the analysis may be absent.
    struct Parts {
        EngineProjectAdapter& adapter;
        std::shared_ptr<norvi::editor::MultiTrackEngine> engine;
        ProjectManaging& projectManager;
        TimelineInteraction& interaction;
        std::shared_ptr<SessionAnalysis> analysis;
        TransportController& transport;
        TimelineViewport& viewport;
    };

    VisualizerModel(Parts parts, bool keysEnabled, ImportSettings settings);
    ~VisualizerModel() override;
    VisualizerModel(const VisualizerModel&) = delete;
    VisualizerModel& operator=(const VisualizerModel&) = delete;

    const Parts& parts() const { return parts_; }
    bool keysEnabled() const { return keysEnabled_; }
    void setKeysEnabled(bool enabled) { keysEnabled_ = enabled; }
    const ImportSettings& settings() const { return settings_; }
    void setSettings(ImportSettings settings);

    // View state.
    double pointsPerSecond() const { return pointsPerSecond_; }
    void setPointsPerSecond(double value);
    double verticalZoom() const { return verticalZoom_; }
    void setVerticalZoom(double value);
    double laneHeight() const { return cardHeight * verticalZoom_; }
    const std::optional<double>& fittedVerticalZoom() const { return fittedVerticalZoom_; }
    const std::optional<std::string>& fittedProjectName() const { return fittedProjectName_; }
    double trackPanelWidth() const { return trackPanelWidth_; }
    void setTrackPanelWidth(double width);
    const std::optional<QRectF>& faderRowFrame() const { return faderRowFrame_; }
    // The track headers' reported frames: the volume row wins; a mute/solo row alone clears it.
    void adoptControlFrames(const norvi::editor::EditorControlFramesKey::Value& frames);

    // The timeline area: its first appearance fits; later sizes fit as a resize.
    void areaAppeared(QSizeF size);
    void areaResized(QSizeF size);
    void fit(QSizeF size, bool isResize, bool laneCountChanged);
    // Multiplies the horizontal zoom within its range; when stopped, the time under the pointer stays.
    void zoom(double factor);
    // Performs the key's shortcut; false lets the key pass on.
    bool handle(const VisualizerKey& key);

    // Derived values.
    std::vector<std::optional<std::string>> laneSourceNames() const;
    std::unordered_set<Uuid> incompleteClipIDs() const;
    bool hasProject() const { return parts_.projectManager.project().has_value(); }
    bool hasDisplayedProject() const { return parts_.projectManager.displayedProject().has_value(); }
    // "Source: " and the displayed project's name, shortened.
    std::string sourceTitle() const;
    // The displayed project's start as the readout counts from it: "01:00:00;00" as "01:00:00:00".
    std::string startTimecode() const;
    double frameRate() const;
    // The displayed project's rate (the header, the markers) and the edited one's (the timeline, the fits).
    std::int64_t displayedSampleRate() const;
    ZoomRange displayedZoomRange() const;
    ZoomRange timelineZoomRange() const;
    bool allowsClipLaneMove() const;
    // Step 2 of 3 after a multi-AAF analysis, else 1 of 2.
    std::pair<int, int> step() const;
    bool isNextEnabled() const { return isNextEnabled(parts_.analysis.get(), hasProject()); }
    // With a project, and once the analysis (when there is one) has finished.
    static bool isNextEnabled(const SessionAnalysis* analysis, bool hasProject);

    // The name itself below 15 characters, else its first 14 and "...".
    static std::string sourceLabel(const std::string& name);
    // rate × 0.00001 ... rate × 0.05, a rate below 2 counting as 1.
    static ZoomRange zoomRange(std::int64_t sampleRate);

private:
    void setState(const std::function<void()>& change);
    void fitLanes(QSizeF size, bool isResize, bool laneCountChanged, std::int64_t laneCount);
    void perform(const VisualizerAction& action);
    void checkProjectName();

    Parts parts_;
    bool keysEnabled_;
    ImportSettings settings_;
    Executor main_;
    std::shared_ptr<VisualizerModel*> self_;

    double pointsPerSecond_ = initialPointsPerSecond;
    double verticalZoom_ = initialVerticalZoom;
    std::optional<double> fittedVerticalZoom_;
    std::optional<std::string> fittedProjectName_;
    double trackPanelWidth_ = gutterWidth;
    std::optional<QRectF> faderRowFrame_;
    std::optional<QSizeF> areaSize_;
    std::optional<std::optional<std::string>> seenProjectName_;

    norvi::editor::Published<std::int64_t, EngineProjectAdapter>::Token laneCountToken_ = 0;
    norvi::editor::Published<std::optional<EngineTimelinePlan>, EngineProjectAdapter>::Token planToken_ = 0;
    ObservableObject::Token projectToken_ = 0;
};

} // namespace kadro
