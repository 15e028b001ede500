// The daemon's analytics against a fake analytics service on loopback.
#include "Kadro2PanelDaemon/Analytics/DaemonAnalytics.h"

#include "NorviAnalyticsKit/AnalyticsTesting/FakeAnalyticsService.h"

#include "KadroShared/Core/Coding/PropertyList.h"
#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using norvi::analytics::Analytics;
using norvi::analytics::PostHogTuning;
using norvi::analytics::testing::FakeAnalyticsService;

// The defaults belong to the fixture and not to a daemon run, so what one run stores is seen by
// the next. That is how the tests below imitate restarts.
struct DaemonAnalyticsFixture : ::testing::Test {
    testing::ScratchFolder folder;
    UserDefaults defaults{folder / "com.kadro.Kadro2.helper.defaults.json"};
    // Points at a folder that is not there, which is why the events below report the app version
    // as "unknown".
    AppBundle bundle{folder / "no-bundle"};
    FakeAnalyticsService service;

    static PostHogTuning quick() {
        return {.linger = std::chrono::milliseconds(0), .exitFlushTimeout = std::chrono::milliseconds(500)};
    }
    // One daemon process: its own analytics over the shared defaults, ended (and flushed) by the scope.
    template <class F> void daemon(F&& body) {
        // Declared first so that it is destroyed last: DaemonAnalytics holds on to it and must go
        // before it does. Events are flushed by the time this function returns.
        Analytics analytics(defaults, quick());
        DaemonAnalytics daemonAnalytics(analytics, defaults, bundle, "12.0.0");
        body(daemonAnalytics);
    }
};

TEST_F(DaemonAnalyticsFixture, NoKeyOrHostOrAnInsecureHostSendsNothing) {
    testing::LogCapture log;
    // A missing host, an empty host, and a host that is given but uses plain http.
    const AppConfig::Values environments[] = {
        {{"POSTHOG_API_KEY", "phc_key"}},
        {{"POSTHOG_API_KEY", "phc_key"}, {"POSTHOG_HOST", ""}},
        {{"POSTHOG_API_KEY", "phc_key"}, {"POSTHOG_HOST", "http://analytics.example.com"}},
    };
    for (const auto& environment : environments)
        daemon([&](DaemonAnalytics& analytics) {
            analytics.start(environment, {});
            analytics.handle(PanelAnalyticsRequest::panelOpened);
            analytics.accessibilityDenied(defaults);
        });
    EXPECT_TRUE(service.requests().empty());
    // Three starts but two lines: the missing and the empty host count as not configured, while
    // the http host does not produce this message.
    EXPECT_EQ(log.messages("[Analytics] No PostHog key in this helper: not reporting").size(), 2u);
    // The empty filter takes in the whole analytics category, so the key must not appear in any of
    // its lines.
    for (const auto& line : log.messages("", "analytics"))
        EXPECT_EQ(line.find("phc_key"), std::string::npos);
}

TEST_F(DaemonAnalyticsFixture, EmptyEnvironmentKeyFallsBackToSecretsAndPanelOpeningsCount) {
    testing::ScratchFolder::write(
        folder / "Secrets.plist",
        plist::toXml({{"POSTHOG_API_KEY", "phc_from_secrets"}, {"POSTHOG_HOST", service.host()}}));
    const auto secrets = AppConfig::readSecrets(folder / "Secrets.plist");
    const Date first = Date::fromUnixSeconds(1'800'000'000);
    daemon([&](DaemonAnalytics& analytics) {
        // An empty key counts as absent, so it does not hide the one in the secrets. The host is
        // not in the environment either and comes from the secrets too.
        analytics.start({{"POSTHOG_API_KEY", ""}}, secrets);
        analytics.handle(PanelAnalyticsRequest::panelOpened, first);
        // 36 hours later is one and a half days, which must be reported as the whole number 1 in
        // days_since_last.
        analytics.handle(PanelAnalyticsRequest::panelOpened,
                         Date::fromUnixSeconds(first.unixSeconds() + 36 * 3600));
        ASSERT_EQ(service.waitForEvents(2).size(), 2u);
    });
    const auto requests = service.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].body["api_key"], "phc_from_secrets");
    const auto events = service.events();
    // The properties that both events share. The comparisons below are for the whole object, so an
    // extra or missing property fails them too.
    const Json super = {{"product", "kadro2"},
                        {"surface", "panel"},
                        {"app_version", "unknown"},
                        {"os_version", "12.0.0"},
                        {"onboarding", false}};
    Json firstProperties = super;
    // The first opening has no earlier one to count from, so days_since_last must be absent here
    // rather than 0.
    firstProperties["is_first"] = true;
    Json secondProperties = super;
    secondProperties["is_first"] = false;
    secondProperties["days_since_last"] = 1;
    EXPECT_EQ(events[0]["event"], "app_launched");
    EXPECT_EQ(events[0]["properties"], firstProperties);
    EXPECT_EQ(events[1]["properties"], secondProperties);
}

TEST_F(DaemonAnalyticsFixture, TwoStartsWithoutPermissionSendOneBlockedEvent) {
    // Each pass builds new analytics objects, so only the flag kept in the shared defaults can
    // hold back the second event.
    for (int start = 0; start < 2; ++start)
        daemon([&](DaemonAnalytics& analytics) {
            analytics.start({{"POSTHOG_API_KEY", "k"}, {"POSTHOG_HOST", service.host()}}, {});
            analytics.accessibilityDenied(defaults);
        });
    // No wait is needed, because both runs have ended and flushed their events.
    const auto events = service.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "onboarding_blocked");
    EXPECT_EQ(events[0]["properties"]["reason"], "accessibility_denied");
    // The stored flag is what a later start finds; without it each start would report the block
    // again.
    EXPECT_TRUE(defaults.boolean(DaemonAnalytics::accessibilityDeniedReportedKey));
}

} // namespace
} // namespace kadro
