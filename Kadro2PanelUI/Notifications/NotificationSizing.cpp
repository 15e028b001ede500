/*
 * Turns a custom page's declared or measured size, and the room on offer, into the shown size and
 * its zoom.
 */
#include "Kadro2PanelUI/Notifications/NotificationSizing.h"

#include <algorithm>

namespace kadro {

NotificationSizing::CustomFit NotificationSizing::fit(const InAppNotification::Custom& custom,
                                                      std::optional<double> contentHeight, QSizeF available) {
    // Written so that NaN fails each test.
    if (!(custom.width > 0) || !(available.width() > 0) || !(available.height() > 0)) return {0, 0, 1};
    const double width = std::min(available.width(), custom.width);
    // A page 800 wide and 480 high in a 300 by 500 room gets width 300, zoom 300/360 and height
    // 400.
    const double layoutWidth = std::min(custom.width, narrowestLayoutWidth);
    const double zoom = width / std::max(width, layoutWidth);
    const double height = std::min(available.height(), contentHeight.value_or(custom.height) * zoom);
    return {width, height, zoom};
}

} // namespace kadro
