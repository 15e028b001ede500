/*
 * Keeps two dialogs in step with the import run by comparing what the model holds with what was
 * last drawn. Each refresh returns early when nothing changed, so it can be called often; on a
 * change it deletes the old dialog before building another. Closing the refusal travels back
 * through the presentation flag, whose observer clears the refusal in the model.
 */
#include "Kadro2PanelUI/Views/Root/PanelRunDialogs.h"

#include "Kadro2PanelUI/Components/Dialog/KadroDialogModifier.h"
#include "Kadro2PanelUI/Components/Support/PresentationFlag.h"
#include "Kadro2PanelUI/Views/Root/PanelImportRunModel.h"
#include "Kadro2PanelUI/Views/Root/PanelRunConfirmation.h"

#include <QDialog>
#include <QMetaObject>

namespace kadro {

PanelRunDialogs::PanelRunDialogs(PanelImportRunModel& run, QWidget& panel, QDialog& sheet)
    : run_(run), panel_(panel), sheet_(sheet), refusalFlag_(std::make_unique<PresentationFlag>()) {
    // The flag is read when the queued call runs, not when it changed, so a flag lowered and
    // raised again in between clears nothing.
    refusalFlag_->observe([this] {
        QMetaObject::invokeMethod(
            &panel_,
            [this] {
                if (!refusalFlag_->isPresented()) run_.clearRefusal();
            },
            Qt::QueuedConnection);
    });
}

PanelRunDialogs::~PanelRunDialogs() {
    delete refusalDialog_.data();
}

void PanelRunDialogs::refreshRefusal() {
    const auto refusal = run_.refusal();
    if (refusal == drawnRefusal_) return;
    // The guarded pointer is null if the dialog is already gone, and deleting null does nothing.
    delete refusalDialog_.data();
    if (refusal) {
        refusalFlag_->set(true);
        refusalDialog_ = kadroDialog(panel_, refusalTitle, *refusalFlag_, QString::fromStdString(*refusal),
                                     {KadroDialogButton{"OK", KadroDialogButton::Role::cancel, true, [] {}}});
    } else {
        refusalFlag_->set(false);
    }
    drawnRefusal_ = refusal;
}

void PanelRunDialogs::refreshConfirmation(bool sheetShowsScreen) {
    if (run_.runConfirmation() == drawnConfirmation_) return;
    // A card's content is fixed when it is built, so a changed confirmation replaces the card.
    delete card_.data();
    if (const auto& confirmation = run_.runConfirmation(); confirmation && sheetShowsScreen)
        card_ = PanelRunConfirmation::presentOver(
            sheet_, *confirmation, [run = &run_] { run->confirmRun(); }, [run = &run_] { run->cancelRun(); });
    drawnConfirmation_ = run_.runConfirmation();
}

} // namespace kadro
