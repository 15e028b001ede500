#pragma once
// The root view of one open panel, drawn from its PanelContentModel: the toolbar row and a divider over
// the content switch (update notice, connection view, Accessibility gate, start or processing screen,
// workspace placeholders), and the route table that makes each route's screen; the workflow sheet, a
// 1280 x 760 dialog (no wider than the host window) hanging from the panel's top edge and
// showing every other route, whose reject and close ask to leave and whose rows the account gate covers
// while a run waits for sign-in; the question a close of the host window asks; the leave and run confirmations, the refusal dialog, the welcome and
// sign-in overlays. Redrawn in one queued step after the model's change notice. The model's trust polling
// runs while it is shown; each showing also refreshes the account.
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/Navigation/PageTransitionStack.h"
#include "Kadro2PanelUI/Views/Root/PanelAnalysisScreen.h"
#include "Kadro2PanelUI/Views/Root/PanelWorkflowSheet.h"
#include "KadroShared/Core/Async/TaskHandle.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QVBoxLayout;

namespace kadro {

class FadeVisibility;
class InAppNotificationsManaging;
class PanelCloseGuard;
class PanelContentModel;
class PanelRunDialogs;
class PanelStartOverlays;
class PanelWorkspaceSheet;
class PermissionsService;
class StartViewModel;
struct SettingsWindowServices;

class PanelContentView final : public QWidget {
public:
    static constexpr int sheetWidth = PanelWorkflowSheet::sheetWidth;
    static constexpr int sheetHeight = PanelWorkflowSheet::sheetHeight;
    static constexpr double analysisLayerStartScale = PanelAnalysisScreen::layerStartScale;
    static constexpr const char* workingText = "Working in the workspace";
    static constexpr const char* readyTitle = "Workspace ready";
    static constexpr const char* openWorkspaceTitle = "Open workspace";
    static constexpr const char* gateText =
        "Kadro Extension needs Accessibility permission. Grant it in the system's privacy settings; the "
        "panel follows as soon as it is granted.";

    using Timeline = PanelAnalysisScreen::Timeline;

    // What the view builds its own widgets from beside the model.
    struct Parts {
        InAppNotificationsManaging* notifications = nullptr; // the bell's store; none leaves the bell out
        std::shared_ptr<PermissionsService> permissions;      // the Accessibility gate's; none: a notice
        std::function<SettingsWindowServices()> settingsWindow; // none: the settings button opens nothing
        std::optional<Timeline> timeline;                       // none: an empty visualiser screen
    };

    PanelContentView(std::shared_ptr<PanelContentModel> model, Parts parts, QWidget* parent = nullptr);
    ~PanelContentView() override;

    PanelContentModel& model() const { return *model_; }
    QWidget* content() const { return content_; }
    QDialog* workflowSheet() const;
    // The screen in the sheet, or none while it is closed.
    QWidget* workflowScreen() const;
    // The sign-in overlay while it shows (not while it fades out), and its fade.
    QWidget* signInOverlay() const;
    FadeVisibility* signInFade() const;
    // The pages that change screens with the navigator's slide: in the panel and in the sheet.
    PageTransitionStack* panelPages() const { return panelPages_; }
    PageTransitionStack* workflowPages() const;
    // How the screen of route `to` takes over from that of `from`: the start screen appears at once
    // and leaves with a fade, the splitter's redirect and the visualiser's two routes change at once.
    static PageTransitionStack::Entry pageEntry(const AppRoute& from, const AppRoute& to);
    // Draws the model now instead of in the next turn (the render program).
    void refreshNow();

protected:
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Drawn;

    void refresh();
    QWidget* makeToolbarRow(QWidget* parent);
    QWidget* makeContent();
    QWidget* makeScreen(QWidget* parent);

    std::shared_ptr<PanelContentModel> model_;
    Parts parts_;
    std::unique_ptr<StartViewModel> startViewModel_;
    std::unique_ptr<QueuedRefresh> refresh_;
    std::unique_ptr<Drawn> drawn_;

    QVBoxLayout* layout_;
    QWidget* toolbar_ = nullptr;
    QWidget* content_ = nullptr;
    QPointer<PageTransitionStack> panelPages_;
    std::unique_ptr<PanelWorkspaceSheet> workspace_;
    std::unique_ptr<PanelRunDialogs> runDialogs_;
    std::unique_ptr<PanelStartOverlays> overlays_;
    std::unique_ptr<PanelCloseGuard> closeGuard_;
    TaskHandle polling_;
};

} // namespace kadro
