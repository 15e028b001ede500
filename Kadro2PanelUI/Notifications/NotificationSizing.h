#pragma once
// How big a custom page is shown in the room a caller has: its own width when there is room, reflowed
// down to 360 (or its own width when smaller) at natural size, and zoomed out below that.
#include "Kadro2PanelUI/Notifications/InAppNotification.h"

#include <QSizeF>

namespace kadro {

class NotificationSizing {
public:
    static constexpr double narrowestLayoutWidth = 360;

    struct CustomFit {
        double width = 0;
        double height = 0;
        double zoom = 1; // at most 1
        friend bool operator==(const CustomFit&, const CustomFit&) = default;
    };

    // `contentHeight` is the page's measured height, in place of its declared one once known.
    static CustomFit fit(const InAppNotification::Custom& custom, std::optional<double> contentHeight,
                         QSizeF available);
};

} // namespace kadro
