#pragma once
// The root view of one open panel, drawn from its PanelContentModel: the toolbar row and a divider over
// the content switch (update notice, connection view, Accessibility gate, start or processing screen,
// workspace placeholders); the workflow sheet, a window-modal 1280 x 760 dialog (no wider than the host
// window) hanging from the panel's top edge and showing every other route, whose reject and close ask to
// leave and whose rows the account gate covers while a run waits for sign-in; the leave and run
// confirmations, the refusal dialog, the welcome and sign-in overlays. Redrawn in one queued step after the
// model's change notice. The model's trust polling runs while it is shown; each showing also refreshes the
// account.
#include "Kadro2PanelUI/Components/Dialog/KadroDialogModifier.h"
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/Navigation/PageTransitionStack.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Core/Managers/ObservableObject.h"
#include "KadroShared/Models/Settings/ImportSettings.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QPixmap;
class QVBoxLayout;

namespace norvi::editor {
class MultiTrackEngine;
}

namespace kadro {

class EngineProjectAdapter;
class FadeVisibility;
class InAppNotificationsManaging;
class PanelContentModel;
class PermissionsService;
class ProjectManaging;
class TimelineInteraction;
class TimelineViewport;
class TrackActions;
class TransportController;
struct SettingsWindowServices;
class PresentationFlag;
class StartViewModel;

class PanelContentView final : public QWidget {
public:
    static constexpr int sheetWidth = 1280;
    static constexpr int sheetHeight = 760;
    // The sheet narrows to a host window narrower than its width but at least this wide.
    static constexpr int sheetMinimumWidth = 700;
    // The analysis layer grows from this scale as it fades in, and shrinks to it as it fades out.
    static constexpr double analysisLayerStartScale = 0.98;
    static constexpr const char* workingText = "Working in the workspace";
    static constexpr const char* readyTitle = "Workspace ready";
    static constexpr const char* openWorkspaceTitle = "Open workspace";
    static constexpr const char* refusalTitle = "The import did not start";
    static constexpr const char* gateText =
        "Kadro Extension needs Accessibility permission. Grant it in the system's privacy settings; the "
        "panel follows as soon as it is granted.";

    // The visualiser screen's timeline, transport and track actions, and what owns them (held as long
    // as the view).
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
    QDialog* workflowSheet() const { return sheet_; }
    // The screen in the sheet, or none while it is closed.
    QWidget* workflowScreen() const { return sheetScreen_; }
    // The sign-in overlay while it shows (not while it fades out), and its fade.
    QWidget* signInOverlay() const { return signIn_; }
    FadeVisibility* signInFade() const { return signIn_ ? signInFade_ : nullptr; }
    // The pages that change screens with the navigator's slide: in the panel and in the sheet.
    PageTransitionStack* panelPages() const { return panelPages_; }
    PageTransitionStack* workflowPages() const { return sheetPages_; }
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
    QWidget* makeVisualizer(QWidget* parent);
    static void enterAnalysisLayer(QWidget& layer);
    static void leaveAnalysisLayer(const QPixmap& picture, QWidget& screen);
    QWidget* makeVisualizerView(QWidget* parent);
    void refreshSheet();
    void refreshDialogs();
    void refreshOverlays();
    void refreshPresented();
    // A dialog over `parent` while `shown`, made by `make`; closing it calls `onClosed`.
    void present(QPointer<QDialog>& dialog, bool shown, QWidget* parent, const std::function<QDialog*(QWidget*)>& make);

    std::shared_ptr<PanelContentModel> model_;
    Parts parts_;
    std::unique_ptr<StartViewModel> startViewModel_;
    std::unique_ptr<QueuedRefresh> refresh_;
    std::unique_ptr<Drawn> drawn_;

    QVBoxLayout* layout_;
    QWidget* toolbar_ = nullptr;
    QWidget* content_ = nullptr;
    QDialog* sheet_;
    QVBoxLayout* sheetLayout_;
    QWidget* sheetStack_ = nullptr; // the toolbar row, divider and screen, under the account gate
    QWidget* sheetToolbar_ = nullptr;
    QWidget* sheetScreen_ = nullptr;
    QPointer<PageTransitionStack> panelPages_;
    PageTransitionStack* sheetPages_ = nullptr;
    QPointer<QWidget> runCard_;
    QPointer<QWidget> welcome_;
    QPointer<QWidget> signIn_;
    FadeVisibility* signInFade_ = nullptr; // lives with the overlay
    QPointer<QDialog> settingsOutside_, settingsInside_, onboardingOutside_, onboardingInside_;
    std::unique_ptr<PresentationFlag> refusalFlag_;
    std::unique_ptr<PresentationFlag> leaveFlag_;
    QPointer<KadroDialogModifier> refusalDialog_; // children of their pages
    QPointer<KadroDialogModifier> leaveDialog_;
    TaskHandle polling_;
};

} // namespace kadro
