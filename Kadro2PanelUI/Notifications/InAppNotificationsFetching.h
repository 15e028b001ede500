#pragma once
#include "Kadro2PanelUI/Notifications/InAppNotification.h"
#include "Kadro2PanelUI/Platform/WebServiceError.h"

#include <asio/awaitable.hpp>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kadro {

using InAppNotificationsError = WebServiceError;
// The notifications, newest first, or why there are none; a fetch never throws.
using InAppNotificationsResult = std::variant<std::vector<InAppNotification>, InAppNotificationsError>;

// Where the notification store gets its list. Awaited on the main thread, which stays free meanwhile.
class InAppNotificationsFetching {
public:
    virtual ~InAppNotificationsFetching() = default;
    virtual asio::awaitable<InAppNotificationsResult> recent(std::optional<std::string> accessToken) = 0;
};

} // namespace kadro
