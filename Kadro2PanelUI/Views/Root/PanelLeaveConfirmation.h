#pragma once
// "Leave the editor?", saying how much work leaving clears: a destructive default button that clears
// the held work and leaves, and "Keep Editing". Shown over the page while the caller's flag is true; either button clears the flag first.
#include "Kadro2PanelUI/Components/Dialog/KadroDialogButton.h"
#include "Kadro2PanelUI/Components/Support/PresentationFlag.h"

#include <QString>

#include <functional>
#include <string_view>
#include <vector>

class QWidget;

namespace kadro {

class KadroDialogModifier;

class PanelLeaveConfirmation {
public:
    PanelLeaveConfirmation() = delete;

    static std::vector<KadroDialogButton> buttons(std::function<void()> onLeave);

    // The card over `page`, a child of it; make it anew when the count or the noun changes.
    static KadroDialogModifier* present(QWidget& page, PresentationFlag& isPresented, long long itemCount,
                                        std::string_view itemNoun, std::function<void()> onLeave);
};

} // namespace kadro
