#pragma once
// The notifications the web service publishes for the panel: its list endpoint, and its latest-one
// endpoint when the list endpoint answers 404. No state between calls; at most two requests a call.
#include "Kadro2PanelUI/Notifications/InAppNotificationsFetching.h"
#include "Kadro2PanelUI/Platform/WebServiceGet.h"

namespace kadro {

class HTTPInAppNotificationsService final : public InAppNotificationsFetching {
public:
    HTTPInAppNotificationsService(std::string baseURL, std::optional<std::string> path,
                                  std::optional<std::string> fallbackPath,
                                  std::chrono::milliseconds timeout = WebServiceGet::defaultTimeout);

    asio::awaitable<InAppNotificationsResult> recent(std::optional<std::string> accessToken) override;

private:
    asio::awaitable<InAppNotificationsResult> latest(std::vector<std::string> headers);

    std::string baseURL_;
    std::optional<std::string> path_;
    std::optional<std::string> fallbackPath_;
    WebServiceGet get_;
};

} // namespace kadro
