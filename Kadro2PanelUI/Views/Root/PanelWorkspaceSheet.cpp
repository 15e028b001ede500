/*
 * Keeps the workflow sheet and its dialogs in step with the model by comparing what was last drawn
 * with what the model now says. A refresh builds the stack of toolbar row, divider and pages when
 * the sheet opens, swaps the screen when the route or analysis dialog changes, and deletes the
 * stack when the sheet closes. The other two refreshes do the same for the leave confirmation and
 * for the settings and onboarding dialogs. User actions go to the model, and the dialogs follow
 * its flags at the next refresh.
 */
#include "Kadro2PanelUI/Views/Root/PanelWorkspaceSheet.h"

#include "Kadro2PanelUI/Components/Dialog/KadroDialogModifier.h"
#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Support/PresentationFlag.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelOnboardingPageSheet.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelWorkspaceAccountGate.h"
#include "Kadro2PanelUI/Views/Root/PanelAnalysisScreen.h"
#include "Kadro2PanelUI/Views/Root/PanelContentModel.h"
#include "Kadro2PanelUI/Views/Root/PanelLeaveConfirmation.h"
#include "Kadro2PanelUI/Views/Root/PanelWorkflowSheet.h"
#include "Kadro2PanelUI/Views/Settings/PanelSettingsView.h"
#include "Kadro2PanelUI/Views/Settings/SettingsWindowServices.h"

#include <QDialog>
#include <QMetaObject>
#include <QPixmap>
#include <QVBoxLayout>

namespace kadro {

PanelWorkspaceSheet::PanelWorkspaceSheet(PanelContentModel& model, QWidget& panel, Builders builders)
    : model_(model), panel_(panel), builders_(std::move(builders)),
      sheet_(new PanelWorkflowSheet(&panel, [workspace = &model.workspace()] { workspace->requestLeave(); })),
      layout_(new QVBoxLayout(sheet_)), leaveFlag_(std::make_unique<PresentationFlag>()) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    leaveFlag_->observe([this] {
        // The queued call lets the flag finish notifying before the model changes, since that
        // change can lead to the leave dialog being deleted. The flag is read on delivery, so
        // after two quick changes the model gets the last state.
        QMetaObject::invokeMethod(
            &panel_, [this] { model_.workspace().setConfirmingLeave(leaveFlag_->isPresented()); },
            Qt::QueuedConnection);
    });
}

PanelWorkspaceSheet::~PanelWorkspaceSheet() {
    delete leaveDialog_.data();
    delete sheet_;
}

void PanelWorkspaceSheet::refresh() {
    const bool open = model_.workspace().workflowPresented();
    const AppRoute route = model_.route();
    const bool dialog = model_.analysis().showsAnalysisDialog();
    // An open sheet that still matches the drawn route and dialog state keeps its widgets. An
    // empty drawn route differs from every route, which is how a changed toolbar forces a rebuild.
    const bool rebuild = open && (!drawnOpen_ || drawnRoute_ != route || drawnAnalysisDialog_ != dialog);
    if (rebuild) {
        // A change of route in the open sheet slides; opening it or showing the analysis dialog does not.
        const auto& shown = drawnScreenRoute_;
        // The screen's route is compared here, not the drawn route. After a toolbar change the
        // drawn route is empty but the screen's route still equals the current one, so the same
        // page comes back at once without a slide.
        const auto entry = drawnOpen_ && shown && *shown != route ? builders_.pageEntry(*shown, route)
                                                                  : PageTransitionStack::Entry::atOnce;
        if (!stack_) makeStack();
        delete toolbar_;
        toolbar_ = builders_.toolbarRow(stack_);
        // Index 0 puts the new row above the divider, which stays in the stack across rebuilds.
        static_cast<QVBoxLayout*>(stack_->layout())->insertWidget(0, toolbar_);
        // The analysis layer that the new screen no longer has leaves over it.
        auto* veil = screen_ && drawnAnalysisDialog_ && !dialog
                         ? screen_->findChild<QWidget*>("kadro.analysisVeil")
                         : nullptr;
        // The picture is taken while the old screen is still in place. It has to be a copy, as the
        // veil belongs to the screen about to be replaced.
        const QPixmap leavingLayer = veil && veil->isVisible() ? veil->grab() : QPixmap();
        screen_ = builders_.screen(pages_);
        pages_->showPage(screen_, entry);
        if (!leavingLayer.isNull()) PanelAnalysisScreen::leaveLayer(leavingLayer, *screen_);
        drawnScreenRoute_ = route;
        drawnRoute_ = route;
        drawnAnalysisDialog_ = dialog;
        // The confirmation belongs to the page that was just replaced. Its pointer clears on
        // deletion, so the leave refresh presents a new one if the model is still confirming.
        delete leaveDialog_.data();
    }
    // The sheet opens after its content is built, so it does not appear empty.
    if (open && !sheet_->isVisible()) sheet_->open();
    // Hiding sends no close event. Closing would reach the workflow sheet's close handler, which
    // ignores the event and asks to leave instead.
    if (!open && sheet_->isVisible()) sheet_->hide();
    // This runs on each refresh while the sheet is closed and is harmless when repeated, as the
    // pointers are null by then.
    if (!open) close();
    drawnOpen_ = open;
}

void PanelWorkspaceSheet::makeStack() {
    stack_ = new QWidget(sheet_);
    auto* rows = BoxLayouts::column(stack_, {}, 0);
    rows->addWidget(builders_.divider(stack_));
    pages_ = new PageTransitionStack(*model_.services().navigator, stack_);
    rows->addWidget(pages_, 1);
    layout_->addWidget(stack_);
    // While a run waits for an account, the sign-in card covers the workspace.
    if (model_.services().access)
        new PanelWorkspaceAccountGate(*stack_, *model_.services().access,
                                      [model = &model_] { model->startNew(); });
}

void PanelWorkspaceSheet::close() {
    // The toolbar, pages and screen live inside the stack and go with it, so their pointers are
    // cleared without a delete of their own. With both routes empty the next opening builds from
    // the start.
    delete stack_;
    stack_ = nullptr;
    pages_ = nullptr;
    toolbar_ = nullptr;
    screen_ = nullptr;
    drawnRoute_.reset();
    drawnScreenRoute_.reset();
}

void PanelWorkspaceSheet::refreshLeave() {
    auto& workspace = model_.workspace();
    if (workspace.isConfirmingLeave() && !leaveDialog_ && workspace.workflowPresented()) {
        // The count and noun are taken once, when the dialog is presented, and stay as they are
        // while it is up.
        const auto items = workspace.leaveItems();
        leaveFlag_->set(true);
        leaveDialog_ = PanelLeaveConfirmation::present(*sheet_, *leaveFlag_, items.count, items.noun,
                                                       [workspace = &workspace] { workspace->leave(); });
    } else if (!workspace.isConfirmingLeave() && leaveDialog_) {
        // Lowering the flag also queues a write to the model, which already holds false here.
        leaveFlag_->set(false);
        delete leaveDialog_.data();
    }
}

// Creates the dialog on the first pass that wants it and drops it on the first that does not; in
// between, the existing one is left alone.
void PanelWorkspaceSheet::present(QPointer<QDialog>& dialog, bool shown, QWidget* parent,
                                  const std::function<QDialog*(QWidget*)>& make) {
    if (shown && !dialog) {
        dialog = make(parent);
        dialog->open();
    } else if (!shown && dialog) {
        dialog->hide();
        // Deletion waits for the event loop because the dialog's own signal or button may have led
        // here and still be running. Clearing the pointer at once lets a later pass make a new
        // dialog before the old one is gone.
        dialog->deleteLater();
        dialog = nullptr;
    }
}

void PanelWorkspaceSheet::refreshPresented() {
    auto* workspace = &model_.workspace();
    auto* start = &model_.start();
    // The settings view is the dialog itself: a dialog placed in another's layout is a window of its own
    // that never shows, leaving the outer one blank.
    const auto settings = [this, workspace, start](QWidget* parent) -> QDialog* {
        auto* dialog = new PanelSettingsView(
            builders_.settingsWindow(), [workspace] { workspace->setSettingsPresented(false); },
            [start] { start->replayOnboarding(); }, parent);
        dialog->setFixedSize(PanelSettingsView::windowWidth, PanelSettingsView::windowHeight);
        // Escape rejects the dialog without going through the close callback, so the model is told
        // here too. Otherwise its flag would stay set with no dialog on screen.
        QObject::connect(dialog, &QDialog::rejected, &panel_,
                         [workspace] { workspace->setSettingsPresented(false); });
        return dialog;
    };
    const auto onboarding = [this, workspace](QWidget* parent) -> QDialog* {
        // The page can be dereferenced because both onboarding conditions require it to be set.
        auto* sheet = new PanelOnboardingPageSheet(
            *workspace->onboardingPage(), [workspace] { workspace->closeOnboarding(); }, parent);
        QObject::connect(sheet, &QDialog::rejected, &panel_, [workspace] { workspace->closeOnboarding(); });
        return sheet;
    };
    // The settings maker calls this builder, and calling an empty function throws, so without it
    // neither settings dialog is made.
    const bool settingsWindow = static_cast<bool>(builders_.settingsWindow);
    // The outside and inside conditions exclude each other. If the workflow sheet opens while
    // settings are showing, this line removes the dialog over the panel and the next makes one
    // over the sheet.
    present(settingsOutside_, workspace->showsSettingsOutside() && settingsWindow, &panel_, settings);
    present(settingsInside_, workspace->showsSettingsInside() && settingsWindow, sheet_, settings);
    present(onboardingOutside_, workspace->showsOnboardingOutside(), &panel_, onboarding);
    present(onboardingInside_, workspace->showsOnboardingInside(), sheet_, onboarding);
}

} // namespace kadro
