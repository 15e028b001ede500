#pragma once
// Built-in sample notifications served without any network, for trying the views; the panel's own
// wiring does not use it.
#include "Kadro2PanelUI/Notifications/InAppNotificationsFetching.h"

namespace kadro {

class FixtureInAppNotificationsService final : public InAppNotificationsFetching {
public:
    enum class Fixture {
        standard,
        standardLong,
        standardPopup,
        standardBare,
        customHTML,
        customMarkdown,
        several,
        bellOnly
    };

    static const std::vector<Fixture>& allFixtures();
    static const char* text(Fixture fixture);
    static std::vector<InAppNotification> notifications(Fixture fixture);
    // The single notification of a one-notification fixture; the first of the others.
    static InAppNotification notification(Fixture fixture) { return notifications(fixture).front(); }

    explicit FixtureInAppNotificationsService(Fixture fixture) : fixture_(fixture) {}

    asio::awaitable<InAppNotificationsResult> recent(std::optional<std::string> accessToken) override;

private:
    Fixture fixture_;
};

} // namespace kadro
