/*
 * Puts the leave question on a page as a dialog tied to the caller's presentation flag, with its
 * text built from the item count and noun.
 */
#include "Kadro2PanelUI/Views/Root/PanelLeaveConfirmation.h"

#include "Kadro2PanelUI/Components/Dialog/KadroDialogModifier.h"
#include "Kadro2PanelUI/Views/Root/PanelLeave.h"

namespace kadro {

std::vector<KadroDialogButton> PanelLeaveConfirmation::buttons(std::function<void()> onLeave) {
    using Role = KadroDialogButton::Role;
    // Only the destructive button runs onLeave; the cancel button's action is empty, so choosing
    // it leaves the editor's contents alone.
    return {
        {PanelLeave::leaveLabel, Role::destructive, true, std::move(onLeave)},
        {PanelLeave::keepEditing, Role::cancel, false, [] {}},
    };
}

KadroDialogModifier* PanelLeaveConfirmation::present(QWidget& page, PresentationFlag& isPresented, long long itemCount,
                                                     std::string_view itemNoun, std::function<void()> onLeave) {
    return kadroDialog(page, PanelLeave::title, isPresented,
                       QString::fromStdString(PanelLeave::message(itemCount, itemNoun)), buttons(std::move(onLeave)));
}

} // namespace kadro
