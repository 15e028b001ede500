// The update service against a fake web service, and the update store on a manual clock.
#include "Kadro2PanelUI/Updates/PanelUpdateStore.h"
#include "Kadro2PanelUI/Updates/HTTPPanelUpdateService.h"
#include "Kadro2PanelUI/tests/DaemonClientTestSupport.h"
#include "Kadro2PanelUI/tests/FakeWebService.h"

#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Testing/LogCapture.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace kadro;
using namespace kadro::testing;
using namespace std::chrono_literals;

namespace {

// Drives the update check from the HTTP answer up to what the store offers. The service turns one
// GET into a PanelUpdateResult and a log line; the store adds the comparison with the installed
// version, the throttle, the merging of simultaneous checks and the change notices. Routes are set
// on the fake web service before a refresh, coroutines are run through runOnMain, and the count of
// requests received shows whether a refresh really went out. Time for the throttle comes from a
// manual clock, while the request timeout runs in real time.
constexpr const char* updatePath = "/api/downloads/panel";

// The version goes into the JSON unescaped, so it must hold no quotes or backslashes.
std::string publishedBody(const std::string& version, bool mandatory = false) {
    return std::string(R"({"products": [{"product": "kadro", "version": ")") + version +
           R"(", "mandatory": )" + (mandatory ? "true" : "false") + R"(, "platforms": {")" +
           PanelUpdate::platformKey() + R"(": "https://kadro.app/dl"}}]})";
}

// Members are built in this order because the service needs the address of the running web
// service. The 500 ms timeout keeps the slow case short and still leaves room for the 300 ms delay
// used further down.
struct UpdateService {
    FakeWebService web;
    LogCapture log;
    std::shared_ptr<HTTPPanelUpdateService> service =
        std::make_shared<HTTPPanelUpdateService>(web.baseURL(), "kadro", 500ms);
    std::vector<std::string> lines() const { return log.messages("panel update: ", "updates"); }
};

} // namespace

// Each route is answered by one result, one log line and one request. Any status other than 200
// listed here counts as refused, even 204, which HTTP itself calls a success.
TEST(PanelUpdateService, OutcomesAndTheirLines) {
    struct Case {
        const char* name;
        FakeWebService::Route route;
        std::function<bool(const PanelUpdateResult&)> check;
        std::string line;
    };
    // Captures the expected error by value, since the returned check runs after this call has
    // ended.
    const auto failure = [](PanelUpdateError e) {
        return [e](const PanelUpdateResult& r) { return r == PanelUpdateResult(e); };
    };
    const std::vector<Case> cases{
        {"published",
         {200, publishedBody("2.5.0", true)},
         [](const PanelUpdateResult& r) {
             // Two layers to open: the variant holds either an error or an optional update, and
             // that optional is empty when nothing is published.
             auto* u = std::get_if<std::optional<PanelUpdate>>(&r);
             return u && *u && (*u)->version == "2.5.0" && (*u)->isMandatory;
         },
         "panel update: published 2.5.0 (mandatory)"},
        {"nothing",
         {200, R"({"products": []})"},
         [](const PanelUpdateResult& r) { return r == PanelUpdateResult(std::optional<PanelUpdate>()); },
         "panel update: published nothing"},
        {"304",
         {304, ""},
         failure(PanelUpdateError::refused(304)),
         "panel update: /api/downloads/panel refused with 304"},
        {"204",
         {204, ""},
         failure(PanelUpdateError::refused(204)),
         "panel update: /api/downloads/panel refused with 204"},
        {"malformed",
         {200, R"({"products": [{"product": "kadro", "mandatory": "yes", "platforms": {}}]})"},
         failure(PanelUpdateError::malformed()),
         "panel update: 200 with a body that is not the contract"},
        {"slow",
         {200, "{}", 3s},
         failure(PanelUpdateError::unreachable()),
         "panel update: unreachable \xE2\x80\x94 "},
        {"dropped",
         {200, "", 0ms, true},
         failure(PanelUpdateError::unreachable()),
         "panel update: unreachable \xE2\x80\x94 "},
    };
    // A new service per case starts the log and the request list empty, so the counts of 1 below
    // belong to this case alone.
    for (const auto& c : cases) {
        UpdateService s;
        s.web.set(updatePath, c.route);
        EXPECT_TRUE(c.check(runOnMain(s.service->latest()))) << c.name;
        const auto lines = s.lines();
        ASSERT_EQ(lines.size(), 1u) << c.name;
        // Compares the beginning only, because the unreachable lines go on with a reason that is
        // not fixed here.
        EXPECT_TRUE(lines[0].starts_with(c.line)) << c.name << ": " << lines[0];
        const auto requests = s.web.requests();
        ASSERT_EQ(requests.size(), 1u) << c.name;
        EXPECT_EQ(requests[0].target, updatePath);
        EXPECT_EQ(requests[0].header("Accept"), "application/json");
        EXPECT_FALSE(requests[0].has("Authorization"));
    }
}

// The bracket of the IPv6 host is never closed, so the base address does not parse. The result is
// the same as for a dead network, but no line is logged.
TEST(PanelUpdateService, AnAddressThatIsNoURLMakesNoRequest) {
    LogCapture log;
    HTTPPanelUpdateService service("http://[::1", "kadro");
    EXPECT_EQ(runOnMain(service.latest()), PanelUpdateResult(PanelUpdateError::unreachable()));
    EXPECT_TRUE(log.messages("panel update: ", "updates").empty());
}

TEST(PanelUpdateStore, ComparesWithTheInstalledVersion) {
    const auto offer = [](const char* version, bool mandatory = false) {
        return std::optional<PanelUpdate>(
            PanelUpdate{version, std::nullopt, mandatory, QUrl("https://kadro.app/dl")});
    };
    EXPECT_FALSE(PanelUpdateStore::newer(offer("2.4"), "2.4.0"));
    EXPECT_FALSE(PanelUpdateStore::newer(offer("2.4.0.0"), "2.4.0"));
    EXPECT_FALSE(PanelUpdateStore::newer(offer("2.3.9", true), "2.4.0"));
    EXPECT_FALSE(PanelUpdateStore::newer(offer("soon"), "2.4.0"));
    EXPECT_FALSE(PanelUpdateStore::newer(offer("9.0"), "Unknown"));
    EXPECT_FALSE(PanelUpdateStore::newer(std::nullopt, "2.4.0"));
    EXPECT_EQ(PanelUpdateStore::newer(offer("2.5.0", true), "2.4.0"), offer("2.5.0", true));
}

// A successful check blocks further requests for 900 seconds; a failed one blocks nothing and
// leaves the offer in place. Observers hear of a change in the offer, not of each check.
TEST(PanelUpdateStore, ChecksThrottlesAndKeepsWhatItHadOnFailure) {
    UpdateService s;
    auto clock = std::make_shared<ManualClock>();
    PanelUpdateStore store(s.service, "2.4.0", clock);
    int changes = 0;
    store.observe([&] { ++changes; });
    const auto refresh = [&] { runOnMain(store.refresh()); };

    s.web.set(updatePath, {200, publishedBody("2.5.0")});
    refresh();
    ASSERT_TRUE(store.available());
    EXPECT_EQ(store.available()->version, "2.5.0");
    // One second short of the pause, so this refresh sends nothing; the extra second below reaches
    // 900 and lets the second request out.
    clock->advance(899s);
    refresh();
    EXPECT_EQ(s.web.requests().size(), 1u);
    clock->advance(1s);
    refresh(); // the same release again: no change notice
    EXPECT_EQ(s.web.requests().size(), 2u);
    EXPECT_EQ(changes, 1);

    // The pause after the second success is over, so the 500 is really received. One second later
    // the next refresh asks again, which makes four requests.
    clock->advance(900s);
    s.web.set(updatePath, {500, ""});
    refresh();
    clock->advance(1s);
    refresh(); // failures are not throttled
    EXPECT_EQ(s.web.requests().size(), 4u);
    EXPECT_TRUE(store.available());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(s.lines().back(), "panel update: keeping what is on screen after refused(status: 500)");

    // An answer that is no newer than the installed 2.4.0 clears the offer, where a failure would
    // have kept it; that is the second change.
    s.web.set(updatePath, {200, publishedBody("2.4")}); // withdrawn
    refresh();
    EXPECT_FALSE(store.available());
    EXPECT_EQ(changes, 2);
}

// The 300 ms delay holds the first request open while the second refresh arrives, so the second
// has to share it instead of sending its own.
TEST(PanelUpdateStore, TwoTriggersWhileARequestIsPendingMakeOneRequest) {
    UpdateService s;
    s.web.set(updatePath, {200, publishedBody("3.0", true), 300ms});
    auto clock = std::make_shared<ManualClock>();
    PanelUpdateStore store(s.service, "2.4.0", clock);
    auto first = asio::co_spawn(MainExecutor::get(), store.refresh(), asio::use_future);
    runOnMain(store.refresh());
    // Waits by running the event loop: blocking on the future here would stop the main thread that
    // the first refresh needs to finish.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.wait_for(0s) == std::future_status::ready; }, 10000));
    EXPECT_EQ(s.web.requests().size(), 1u);
    ASSERT_TRUE(store.available());
    EXPECT_TRUE(store.available()->isMandatory);
}

TEST(PanelUpdateStore, AnInstalledVersionThatIsNoVersionNeverOffers) {
    UpdateService s;
    s.web.set(updatePath, {200, publishedBody("99.0", true)});
    PanelUpdateStore store(s.service, "Unknown", std::make_shared<ManualClock>());
    runOnMain(store.refresh());
    EXPECT_FALSE(store.available());
}
