/*
 * Builds the one notification store on first use and gives the views a link action that works on
 * that same store.
 */
#include "Kadro2PanelUI/Notifications/PanelNotifications.h"

#include "Kadro2PanelUI/Notifications/HTTPInAppNotificationsService.h"
#include "Kadro2PanelUI/Platform/DesktopHandOff.h"
#include "Kadro2PanelUI/Platform/PanelDefaults.h"
#include "Kadro2PanelUI/Platform/PanelWebBase.h"

#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Utils/ProductIdentifier.h"

namespace kadro {

InAppNotificationStore& PanelNotifications::store() {
    MainExecutor::require("PanelNotifications::store");
    // The base address loses its trailing slash because both paths begin with one. The token
    // callback yields no value, so it supplies no access token.
    static InAppNotificationStore shared(
        std::make_shared<HTTPInAppNotificationsService>(
            PanelWebBase::address().toString(QUrl::StripTrailingSlash).toStdString(), listPath, latestPath),
        []() -> asio::awaitable<std::optional<std::string>> { co_return std::nullopt; },
        std::shared_ptr<QSettings>(PanelDefaults::open(std::string(kProductIdentifier))),
        ContinuousClock::shared());
    return shared;
}

// Going through store() puts this under the same main-thread requirement, and makes the store if
// nothing has used it yet.
void PanelNotifications::openLink(const QUrl& url) {
    store().dismissPopup();
    DesktopHandOff::open(url);
}

const LogChannel& PanelNotifications::notificationsLog() {
    static const LogChannel channel("notifications");
    return channel;
}

} // namespace kadro
