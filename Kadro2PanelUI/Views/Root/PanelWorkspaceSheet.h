#pragma once
// The root view's workspace: the workflow sheet, which shows every route other than the panel's own with
// the toolbar row and a divider over the route's screen, whose rows the account gate covers while a run
// waits for sign-in; the leave confirmation inside it; and the settings and onboarding sheets, over the
// panel while the workflow sheet is closed and inside it while it is open.
#include "Kadro2PanelUI/Navigation/AppRoute.h"
#include "Kadro2PanelUI/Navigation/PageTransitionStack.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QVBoxLayout;
class QWidget;

namespace kadro {

class KadroDialogModifier;
class PanelContentModel;
class PresentationFlag;
struct SettingsWindowServices;

class PanelWorkspaceSheet final {
public:
    // What the sheet takes from the root view.
    struct Builders {
        std::function<QWidget*(QWidget* parent)> toolbarRow;
        std::function<QWidget*(QWidget* parent)> divider;
        // The screen of the current route.
        std::function<QWidget*(QWidget* parent)> screen;
        PageTransitionStack::Entry (*pageEntry)(const AppRoute& from, const AppRoute& to) = nullptr;
        std::function<SettingsWindowServices()> settingsWindow; // none: the settings open nothing
    };

    PanelWorkspaceSheet(PanelContentModel& model, QWidget& panel, Builders builders);
    // The leave dialog observes the flag held here: it goes first, then the sheet and its screen.
    ~PanelWorkspaceSheet();
    PanelWorkspaceSheet(const PanelWorkspaceSheet&) = delete;
    PanelWorkspaceSheet& operator=(const PanelWorkspaceSheet&) = delete;

    QDialog* sheet() const { return sheet_; }
    // The screen in the sheet, or none while it is closed.
    QWidget* screen() const { return screen_; }
    PageTransitionStack* pages() const { return pages_; }

    // Opens, rebuilds or closes the sheet as the model has it.
    void refresh();
    // The panel's toolbar row was rebuilt: the sheet's is too, at the next refresh.
    void toolbarChanged() { drawnRoute_.reset(); }
    void refreshLeave();
    void refreshPresented();

private:
    // A dialog over `parent` while `shown`, made by `make`.
    static void present(QPointer<QDialog>& dialog, bool shown, QWidget* parent,
                        const std::function<QDialog*(QWidget*)>& make);
    void makeStack();
    void close();

    PanelContentModel& model_;
    QWidget& panel_;
    Builders builders_;
    QDialog* sheet_;
    QVBoxLayout* layout_;
    QWidget* stack_ = nullptr; // the toolbar row, divider and screen, under the account gate
    QWidget* toolbar_ = nullptr;
    QWidget* screen_ = nullptr;
    PageTransitionStack* pages_ = nullptr;
    std::unique_ptr<PresentationFlag> leaveFlag_;
    QPointer<KadroDialogModifier> leaveDialog_; // a child of its page
    QPointer<QDialog> settingsOutside_, settingsInside_, onboardingOutside_, onboardingInside_;
    // What the sheet was last built for.
    bool drawnOpen_ = false;
    std::optional<AppRoute> drawnRoute_;
    std::optional<AppRoute> drawnScreenRoute_; // kept across a rebuild of the sheet's row
    bool drawnAnalysisDialog_ = false;
};

} // namespace kadro
