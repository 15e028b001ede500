#pragma once
// Shows the clip inspector for the clip the timeline marks as inspected and carries out its actions:
// close (ending a preview's solo), preview on the clip's lane, pause, edit scene and take, move to
// another lane's track or ask for a new track. The content is rebuilt on every change of the observed
// objects; the panel slides in from the trailing edge (fades under reduce motion). Main thread only.
#include "Kadro2PanelUI/Core/Services/Project/ProjectManaging.h"
#include "Kadro2PanelUI/Core/Timeline/EngineTimelinePlan.h"
#include "Kadro2PanelUI/Views/Visualizer/ClipPanel/ClipPanelContent.h"
#include "Kadro2PanelUI/Views/Visualizer/ClipPanel/MoveClipToTrackSheet.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class QVariantAnimation;

namespace kadro {

class ClipMetadataPanel;
class EditClipMetadataSheet;
class EngineProjectAdapter;
class QueuedRefresh;
class TimelineInteraction;
class TransportController;

class ClipPanelHost final : public QWidget {
public:
    using OnCreateTrack = std::function<void(const EntityID<Clip>&, std::int64_t channelCount)>;

    struct Inputs {
        std::shared_ptr<TimelineInteraction> interaction;
        ProjectManaging* projectManager = nullptr;
        EngineProjectAdapter* adapter = nullptr;
        TransportController* transport = nullptr;
        CategorySettings settings;
        bool isFromAAF = true;
        std::optional<std::string> aafName;
        OnCreateTrack onCreateTrack; // none: the move sheet offers no new track
    };
    // The open sheet.
    struct EditSheet {
        std::optional<std::string> scene;
        std::optional<std::string> take;
    };
    struct MoveSheet {
        std::vector<MoveClipToTrackSheet::Target> targets;
        std::string emptyText = MoveClipToTrackSheet::emptyText;
    };
    using Sheet = std::variant<EditSheet, MoveSheet>;

    static constexpr int panelWidth = 320;

    explicit ClipPanelHost(Inputs inputs, QWidget* parent = nullptr);
    ~ClipPanelHost() override;

    // What the inspector shows now; none hides it.
    std::optional<ClipPanelContent> content() const;
    // The first plan lane whose members hold the track.
    std::optional<EngineTimelinePlan::Lane> planLane(const EntityID<Track>& of) const;
    std::vector<MoveClipToTrackSheet::Target> moveTargets(const ClipPanelContent& content) const;
    // What the move sheet says when it offers no track: why, when tracks of the clip's width are
    // there but each holds a clip where this one plays.
    std::string moveEmptyText(const ClipPanelContent& content) const;
    void preview(const ClipPanelContent& content);

    // The panel's actions.
    void close();
    void openEditSheet();
    void openMoveSheet();

    ClipMetadataPanel* panel() const;
    const std::optional<Sheet>& sheet() const { return sheet_; }
    EditClipMetadataSheet* editSheet() const;
    MoveClipToTrackSheet* moveSheet() const;
    // Whether the panel is on screen or entering (false while it leaves).
    bool isShowingPanel() const { return isShowing_; }
    // Brings the inspector to the observed state now rather than on the next turn.
    void refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showSheet(std::optional<Sheet> sheet);
    void presentSheet();
    QWidget* makeSheet(const Sheet& sheet, const ClipPanelContent& content);
    void animatePanel(bool in);

    Inputs inputs_;
    std::optional<Sheet> sheet_;
    QPointer<ClipMetadataPanel> panel_;
    QPointer<QWidget> sheetWidget_;
    bool isShowing_ = false;
    QVariantAnimation* motion_;
    std::vector<std::unique_ptr<QueuedRefresh>> refreshes_;
};

} // namespace kadro
