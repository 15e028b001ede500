// The analytics client against a fake service on loopback.
#include "NorviAnalyticsKit/Analytics.h"
#include "NorviAnalyticsKit/AnalyticsTesting/FakeAnalyticsService.h"

#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

namespace norvi::analytics {
namespace {

using kadro::Json;
using testing::FakeAnalyticsService;

// Without a linger, events leave as soon as the pass runs, and 300 ms bounds the flush when the
// service stays silent.
PostHogTuning quick() {
    return {.maxQueuedEvents = 1000,
            .batchSize = 50,
            .linger = std::chrono::milliseconds(0),
            .requestTimeout = std::chrono::seconds(10),
            .exitFlushTimeout = std::chrono::milliseconds(300)};
}

// Clients and facades live in the test bodies, so they are flushed and gone before the service and
// the defaults they use.
struct ClientFixture : ::testing::Test {
    kadro::testing::ScratchFolder folder;
    kadro::UserDefaults defaults{folder / "client.defaults.json"};
    FakeAnalyticsService service;
};

TEST_F(ClientFixture, EventsCarrySuperPropertiesAndIdentity) {
    kadro::testing::LogCapture log;
    {
        Analytics analytics(defaults, quick());
        analytics.start({"phc_key", service.host(), {{"product", "kadro2"}, {"surface", "panel"}}, false});
        // The second start is ignored apart from one log line, so the key and "product" of the
        // first one must show up below.
        analytics.start({"other", service.host(), {{"product", "second"}}, false});
        // Super properties are merged when an event is queued, so this has to come before the
        // first capture to appear in it.
        analytics.registerProperties({{"onboarding", false}});
        analytics.capture("app_launched", {{"is_first", true}});
        analytics.screen("Start");
        analytics.identify("user-1", "ada@example.com");
        analytics.capture("signup_completed", {{"method", "email"}});
        analytics.reset();
        analytics.capture("after_reset");
        // Two screen and identify events plus three captures make five; reset and
        // registerProperties send nothing themselves.
        ASSERT_EQ(service.waitForEvents(5).size(), 5u);
    }
    const auto requests = service.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].path, "/batch/");
    EXPECT_EQ(requests[0].contentType, "application/json");
    // Shows that the first start's key is in use and not "other".
    EXPECT_EQ(requests[0].body["api_key"], "phc_key");

    const auto events = service.events();
    const std::string anonymous = events[0]["distinct_id"];
    EXPECT_FALSE(anonymous.empty());
    EXPECT_EQ(events[0]["event"], "app_launched");
    EXPECT_EQ(events[0]["properties"],
              Json({{"is_first", true}, {"product", "kadro2"}, {"surface", "panel"}, {"onboarding", false}}));
    EXPECT_TRUE(events[0]["timestamp"].is_string());
    EXPECT_EQ(events[1]["event"], "$screen");
    EXPECT_EQ(events[1]["properties"]["$screen_name"], "Start");
    // The facade registers the screen name before it sends the event, so the name arrives here as
    // well as under "$screen_name".
    EXPECT_EQ(events[1]["properties"]["screen"], "Start");
    EXPECT_EQ(events[2]["event"], "$identify");
    EXPECT_EQ(events[2]["distinct_id"], "user-1");
    EXPECT_EQ(events[2]["properties"]["$set"], Json({{"email", "ada@example.com"}}));
    EXPECT_EQ(events[2]["properties"]["$anon_distinct_id"], anonymous);
    // Events after identify keep the user id until reset.
    EXPECT_EQ(events[3]["distinct_id"], "user-1");
    const std::string fresh = events[4]["distinct_id"];
    EXPECT_NE(fresh, anonymous);
    EXPECT_NE(fresh, "user-1");
    // reset also stores the new id, so a later client would continue with it.
    EXPECT_EQ(defaults.string(PostHogClient::anonymousIdKey), fresh);
    EXPECT_EQ(log.messages("analytics: start called twice", "analytics").size(), 1u);
    for (const auto& line : log.messages("", "analytics"))
        EXPECT_EQ(line.find("ada@example.com"), std::string::npos);
}

TEST_F(ClientFixture, AnonymousIdIsKeptAcrossClients) {
    std::string first;
    {
        PostHogClient client("k", *AnalyticsHost::parse(service.host()), defaults, quick());
        // The constructor has stored the id by now; no event is needed for that.
        first = client.distinctId();
    }
    PostHogClient again("k", *AnalyticsHost::parse(service.host()), defaults, quick());
    EXPECT_EQ(again.distinctId(), first);
}

TEST_F(ClientFixture, AFullBatchEndsTheLingerAndTheExitSendsWhatLingers) {
    auto tuning = quick();
    tuning.batchSize = 2;
    // With an hour to wait, only a full batch or the exit can bring an event out in time.
    tuning.linger = std::chrono::hours(1);
    tuning.exitFlushTimeout = std::chrono::seconds(10);
    {
        PostHogClient client("k", *AnalyticsHost::parse(service.host()), defaults, tuning);
        client.capture("one", {});
        // Reaches the batch size of 2, so enqueue ends the linger.
        client.capture("two", {});
        ASSERT_EQ(service.waitForEvents(2).size(), 2u); // not held for the hour
        // One event is no full batch, so it waits until the destructor flushes it at the end of
        // the scope.
        client.capture("three", {});
    }
    const auto requests = service.requests();
    // Two requests: "one" with "two", then "three" alone.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].body["batch"].size(), 2u);
    EXPECT_EQ(requests[1].body["batch"][0]["event"], "three");
}

// Stopping the facade sends what lingers before it returns; nothing is recorded after it, and a later
// start changes nothing.
TEST_F(ClientFixture, StoppingTheFacadeSendsWhatLingersAndRecordsNothingMore) {
    auto tuning = quick();
    tuning.linger = std::chrono::hours(1);
    tuning.exitFlushTimeout = std::chrono::seconds(10);
    Analytics analytics(defaults, tuning);
    analytics.start({"k", service.host(), {}, false});
    analytics.capture("before");
    analytics.stop();
    // Read without waiting, because stop() returns only after the flush.
    const auto sent = service.events();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["event"], "before");
    analytics.start({"k", service.host(), {}, false});
    analytics.capture("after");
    analytics.stop();
    // Still the one event: neither the second start nor the capture after it had an effect.
    EXPECT_EQ(service.events().size(), 1u);
}

TEST_F(ClientFixture, FailedDeliveryLogsItsKindOnly) {
    kadro::testing::LogCapture log;
    service.setStatus(503);
    {
        PostHogClient client("k", *AnalyticsHost::parse(service.host()), defaults, quick());
        client.capture("signup_completed", {{"email", "ada@example.com"}});
        // The service records the event although it answers 503, so the wait succeeds.
        ASSERT_EQ(service.waitForEvents(1).size(), 1u);
    }
    // The client is gone by now, so its pass has ended and the line is written. There is one line
    // because the failed batch is not sent again, and it carries the status but nothing of the
    // event.
    EXPECT_EQ(log.messages("[Analytics] Delivery failed", "analytics"),
              std::vector<std::string>{"[Analytics] Delivery failed: HTTP 503"});
}

TEST_F(ClientFixture, SilentServiceBlocksNeitherCaptureNorExit) {
    service.setSilent(true);
    auto tuning = quick();
    tuning.maxQueuedEvents = 10;
    {
        PostHogClient client("k", *AnalyticsHost::parse(service.host()), defaults, tuning);
        client.capture("first", {});
        // Once "first" is in flight it has left the queue and no longer counts toward the bound.
        ASSERT_EQ(service.waitForEvents(1).size(), 1u); // the worker now waits on the silent service
        for (int i = 0; i < 100; ++i)
            client.capture("more", {});
        // Of the 100 captures 10 stay queued, which leaves 90 dropped.
        EXPECT_EQ(client.droppedCount(), 90u); // oldest dropped beyond the bound
    }                                          // the exit flush gives up at its deadline
    service.setSilent(false);
}

TEST_F(ClientFixture, DownServiceBlocksNeitherCaptureNorExit) {
    kadro::testing::LogCapture log;
    // Nothing listens on this port, so connecting fails instead of hanging.
    const auto host =
        AnalyticsHost::parse("http://127.0.0.1:" + std::to_string(testing::unusedLoopbackPort()));
    {
        PostHogClient client("k", *host, defaults, quick());
        for (int i = 0; i < 5; ++i)
            client.capture("lost", {});
    }
    // How many lines there are depends on how the five events fell into batches, so only their
    // text is checked.
    for (const auto& line : log.messages("[Analytics] Delivery failed", "analytics"))
        EXPECT_EQ(line, "[Analytics] Delivery failed: Couldn't connect to server");
}

} // namespace
} // namespace norvi::analytics
