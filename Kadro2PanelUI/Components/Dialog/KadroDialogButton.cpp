/*
 * Finds the default answer in two passes: a marked button wins, even a cancel one, and a list of
 * unmarked cancel buttons has no default.
 */
#include "Kadro2PanelUI/Components/Dialog/KadroDialogButton.h"

#include <algorithm>

namespace kadro {

std::optional<QString> KadroDialogButton::defaultID(const std::vector<KadroDialogButton>& buttons) {
    auto it = std::find_if(buttons.begin(), buttons.end(), [](const auto& b) { return b.isDefault; });
    if (it == buttons.end())
        it = std::find_if(buttons.begin(), buttons.end(), [](const auto& b) { return b.role != Role::cancel; });
    if (it == buttons.end()) return std::nullopt;
    return it->label;
}

} // namespace kadro
