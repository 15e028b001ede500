#pragma once
// The process's notifications: one store for every panel window, the link action of the views and the
// notifications log channel.
#include "Kadro2PanelUI/Notifications/InAppNotificationStore.h"

#include "KadroShared/Core/Utils/LogChannel.h"

#include <QUrl>

namespace kadro {

class PanelNotifications {
public:
    static constexpr const char* listPath = "/api/app/notifications?product=kadro&surface=panel&limit=10";
    static constexpr const char* latestPath = "/api/app/notifications/latest?product=kadro&surface=panel";

    // Made on first use (main thread) from the web service's address, no access token, the product's
    // defaults suite and the continuous clock.
    static InAppNotificationStore& store();
    // Closes the presented popup, then hands `url` to the desktop (https and mailto only).
    static void openLink(const QUrl& url);
    // Category "notifications".
    static const LogChannel& notificationsLog();
};

} // namespace kadro
