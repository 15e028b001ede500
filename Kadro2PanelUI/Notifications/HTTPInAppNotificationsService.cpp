/*
 * Fetches the published notifications and turns each outcome into either a list or a
 * `WebServiceError`. A call asks the list endpoint first and moves to the latest-one endpoint only
 * on a 404, with the same headers. Both routes end in a list, so callers cannot tell which
 * endpoint answered. Decoding errors are caught here and come back as the malformed error.
 */
#include "Kadro2PanelUI/Notifications/HTTPInAppNotificationsService.h"

#include "Kadro2PanelUI/Notifications/PanelNotifications.h"

#include "KadroShared/Core/Coding/DecodingError.h"

namespace kadro {

namespace {

constexpr const char* prefix = "notifications: ";
constexpr const char* notTheContract = "notifications: 200 with a body that is not the contract";

// Ids 7 and 5 give "notifications: 2 online [7 5]"; an empty list gives "notifications: 0 online
// []".
std::string onlineLine(const std::vector<InAppNotification>& list) {
    std::string ids;
    for (const auto& notification : list)
        ids += (ids.empty() ? "" : " ") + std::to_string(notification.id);
    return "notifications: " + std::to_string(list.size()) + " online [" + ids + "]";
}

} // namespace

HTTPInAppNotificationsService::HTTPInAppNotificationsService(std::string baseURL,
                                                             std::optional<std::string> path,
                                                             std::optional<std::string> fallbackPath,
                                                             std::chrono::milliseconds timeout)
    : baseURL_(std::move(baseURL)), path_(std::move(path)), fallbackPath_(std::move(fallbackPath)),
      get_(PanelNotifications::notificationsLog(), prefix, timeout) {}

asio::awaitable<InAppNotificationsResult>
HTTPInAppNotificationsService::recent(std::optional<std::string> accessToken) {
    // Without a list path nothing is requested, not even from the fallback, and the result is an
    // empty list rather than an error.
    if (!path_) co_return std::vector<InAppNotification>{};
    std::vector<std::string> headers;
    // Without a token the request goes out with no authorization header.
    if (accessToken) headers.push_back("Authorization: Bearer " + *accessToken);
    auto answer = co_await get_(baseURL_, *path_, headers);
    if (auto* failure = std::get_if<WebServiceError>(&answer)) {
        // Any failure other than 404 is returned unchanged, as is a 404 when there is no fallback
        // path.
        if (*failure != WebServiceError::refused(404) || !fallbackPath_) co_return *failure;
        PanelNotifications::notificationsLog().notice(
            "notifications: no list endpoint yet, asking for the latest one");
        co_return co_await latest(headers);
    }
    try {
        // Single bad elements are already skipped inside `recent`, so a throw means the body as a
        // whole is wrong.
        auto list = InAppNotification::recent(std::get<std::string>(answer));
        PanelNotifications::notificationsLog().notice(onlineLine(list));
        co_return list;
    } catch (const DecodingError&) {
        PanelNotifications::notificationsLog().error(notTheContract);
    }
    co_return WebServiceError::malformed();
}

// Takes the headers by value, so the coroutine keeps its own copy while it is suspended.
asio::awaitable<InAppNotificationsResult>
HTTPInAppNotificationsService::latest(std::vector<std::string> headers) {
    // Dereferences the fallback path unchecked; `recent` calls this only after testing it.
    auto answer = co_await get_(baseURL_, *fallbackPath_, headers);
    if (auto* failure = std::get_if<WebServiceError>(&answer)) co_return *failure;
    try {
        std::vector<InAppNotification> list;
        // A null or rejected notification leaves the list empty, which counts as success.
        if (auto notification = InAppNotification::latest(std::get<std::string>(answer)))
            list.push_back(std::move(*notification));
        co_return list;
    } catch (const DecodingError&) {
        PanelNotifications::notificationsLog().error(notTheContract);
    }
    co_return WebServiceError::malformed();
}

} // namespace kadro
