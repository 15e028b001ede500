/*
 * Turns the pane's width into a fixed width for the item, or frees the item when there is no pane.
 */
#include "Kadro2PanelUI/Views/Settings/SettingsPaneItem.h"

#include <algorithm>

namespace kadro {

std::optional<int> SettingsPaneItem::contentWidth(std::optional<int> paneWidth) {
    if (!paneWidth) return std::nullopt;
    // A pane of 500 gives 440; a pane of 40 gives 0 instead of -20.
    return std::max(0, *paneWidth - paneInset);
}

void SettingsPaneItem::setPaneWidth(std::optional<int> paneWidth) {
    // An unchanged width causes no new layout pass.
    if (paneWidth == paneWidth_) return;
    paneWidth_ = paneWidth;
    if (auto width = contentWidth(paneWidth))
        setFixedWidth(*width);
    else {
        // setFixedWidth sets both the minimum and the maximum, so both must be reset to free the
        // item.
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

} // namespace kadro
