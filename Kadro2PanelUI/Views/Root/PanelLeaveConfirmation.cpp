#include "Kadro2PanelUI/Views/Root/PanelLeaveConfirmation.h"

#include "Kadro2PanelUI/Components/Dialog/KadroDialogModifier.h"
#include "Kadro2PanelUI/Views/Root/PanelLeave.h"

namespace kadro {

std::vector<KadroDialogButton> PanelLeaveConfirmation::buttons(long long itemCount, std::string_view itemNoun,
                                                               std::function<void()> onLeave) {
    using Role = KadroDialogButton::Role;
    return {
        {QString::fromStdString(PanelLeave::leaveLabel(itemCount, itemNoun)), Role::destructive, true, std::move(onLeave)},
        {PanelLeave::keepEditing, Role::cancel, false, [] {}},
    };
}

KadroDialogModifier* PanelLeaveConfirmation::present(QWidget& page, PresentationFlag& isPresented, long long itemCount,
                                                     std::string_view itemNoun, std::function<void()> onLeave) {
    return kadroDialog(page, PanelLeave::title, isPresented, QString(PanelLeave::message),
                       buttons(itemCount, itemNoun, std::move(onLeave)));
}

} // namespace kadro
