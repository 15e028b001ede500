// The HTTP notification fetcher against a fake web service on loopback: requests, results, log lines.
#include "Kadro2PanelUI/Notifications/FixtureInAppNotificationsService.h"
#include "Kadro2PanelUI/Notifications/HTTPInAppNotificationsService.h"
#include "Kadro2PanelUI/tests/DaemonClientTestSupport.h"
#include "Kadro2PanelUI/tests/FakeWebService.h"

#include "KadroShared/Testing/LogCapture.h"

#include <gtest/gtest.h>

using namespace kadro;
using namespace kadro::testing;
using namespace std::chrono_literals;

namespace {

// The same string keys the route on the fake web service, is passed to the fetcher and is expected
// in the refusal log lines, query included. A changed parameter therefore has to change here, or
// the route is no longer hit.
constexpr const char* listPath = "/api/app/notifications?product=kadro&surface=panel&limit=10";
constexpr const char* latestPath = "/api/app/notifications/latest?product=kadro&surface=panel";
// A bare notification object without its envelope. Tests splice it into the array of a list answer
// or into the single slot of a latest answer, and recognise it afterwards by id 5.
const std::string oneStandard = R"({"id": 5, "delivery": "bell", "type": "standard", "title": "T"})";

// Holds one web service and one log capture for a whole test. Requests and lines add up over
// repeated runs, so a test that compares exact lists needs a Fetch of its own or has to count all
// of its runs.
struct Fetch {
    FakeWebService web;
    LogCapture log;

    // Builds a new fetcher for each call and blocks until its answer is there, so the local
    // service outlives the coroutine it started. Without a base the address is that of the fake
    // web service; without a token the optional stays empty, which is different from an empty
    // string.
    InAppNotificationsResult run(std::optional<std::string> path = listPath,
                                 std::optional<std::string> fallback = latestPath,
                                 std::optional<std::string> token = std::nullopt,
                                 std::chrono::milliseconds timeout = 12s,
                                 std::optional<std::string> base = std::nullopt) {
        HTTPInAppNotificationsService service(base.value_or(web.baseURL()), path, fallback, timeout);
        return runOnMain(service.recent(token));
    }
    std::vector<std::string> lines() const { return log.messages("notifications: ", "notifications"); }
    std::vector<std::string> targets() const {
        std::vector<std::string> out;
        for (const auto& r : web.requests())
            out.push_back(r.target);
        return out;
    }
};

// Keeps the order of the result. If the result holds an error instead of a list, std::get throws
// and the test fails there, so callers need no check of their own.
std::vector<std::int64_t> fetchedIds(const InAppNotificationsResult& result) {
    std::vector<std::int64_t> ids;
    for (const auto& n : std::get<std::vector<InAppNotification>>(result))
        ids.push_back(n.id);
    return ids;
}

std::string refusal(const char* path, int status) {
    return std::string("notifications: ") + path + " refused with " + std::to_string(status);
}

} // namespace

TEST(NotificationFetcher, ListEndpointAnswersWithTheListAndAnOnlineLine) {
    Fetch f;
    // Three entries come in as 5, 8 and 9. Entry 9 has neither delivery nor type and is dropped
    // without spoiling the rest, and the others come out with the higher id first, hence 8 before
    // 5.
    f.web.set(listPath,
              {200, R"({"notifications": [)" + oneStandard +
                        R"(, {"id": 8, "delivery": "popup", "type": "standard", "body": "B"}, {"id": 9}]})"});
    const auto result = f.run();
    EXPECT_EQ(fetchedIds(result), (std::vector<std::int64_t>{8, 5}));
    EXPECT_EQ(f.lines(), (std::vector<std::string>{"notifications: 2 online [8 5]"}));
    const auto requests = f.web.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("Accept"), "application/json");
    EXPECT_FALSE(requests[0].has("Authorization"));
}

// Only a 404 on the list path leads to a second request. A 500, a 204 or an unreadable page is
// final even when a fallback is configured, which the request count of 1 pins down.
TEST(NotificationFetcher, FallbackRoads) {
    struct Case {
        const char* name;
        FakeWebService::Route list, latest;
        bool withFallback;
        // Compared as a whole with the result, except in the case "404 then one", where the empty
        // list is a filler and the ids are checked instead.
        InAppNotificationsResult expected;
        std::vector<std::string> lines;
        std::size_t requests;
    };
    // Expected only where a fallback path is given: the case without one logs its refusal and
    // stops. After a latest answer that can be read, no "online" line follows.
    const std::string notice = "notifications: no list endpoint yet, asking for the latest one";
    // When both requests fail, the error is that of the second one. An answer whose entries are
    // all rejected is still a valid, empty list with the line "0 online []", not a malformed one.
    const std::vector<Case> cases{
        {"404 then null",
         {404, ""},
         {200, R"({"notification": null})"},
         true,
         std::vector<InAppNotification>{},
         {refusal(listPath, 404), notice},
         2},
        {"404 then one",
         {404, ""},
         {200, R"({"notification": )" + oneStandard + "}"},
         true,
         std::vector<InAppNotification>{},
         {refusal(listPath, 404), notice},
         2},
        {"404 twice",
         {404, ""},
         {404, ""},
         true,
         WebServiceError::refused(404),
         {refusal(listPath, 404), notice, refusal(latestPath, 404)},
         2},
        {"404 then malformed",
         {404, ""},
         {200, "{}"},
         true,
         WebServiceError::malformed(),
         {refusal(listPath, 404), notice, "notifications: 200 with a body that is not the contract"},
         2},
        {"404 without fallback",
         {404, ""},
         {},
         false,
         WebServiceError::refused(404),
         {refusal(listPath, 404)},
         1},
        {"500", {500, ""}, {}, true, WebServiceError::refused(500), {refusal(listPath, 500)}, 1},
        {"204", {204, ""}, {}, true, WebServiceError::refused(204), {refusal(listPath, 204)}, 1},
        {"HTML page",
         {200, "<html>error</html>"},
         {},
         true,
         WebServiceError::malformed(),
         {"notifications: 200 with a body that is not the contract"},
         1},
        {"all rejected",
         {200, R"({"notifications": [{"id": 1, "delivery": "mail", "type": "standard", "title": "T"}]})"},
         {},
         true,
         std::vector<InAppNotification>{},
         {"notifications: 0 online []"},
         1},
    };
    for (const auto& c : cases) {
        // A new Fetch per case starts with no requests and no lines, so the counts of one case
        // cannot leak into the next.
        Fetch f;
        f.web.set(listPath, c.list);
        if (c.withFallback) f.web.set(latestPath, c.latest);
        const auto result =
            f.run(listPath, c.withFallback ? std::optional<std::string>(latestPath) : std::nullopt);
        if (std::string(c.name) == "404 then one") {
            EXPECT_EQ(fetchedIds(result), (std::vector<std::int64_t>{5})) << c.name;
        } else {
            EXPECT_EQ(result, c.expected) << c.name;
        }
        EXPECT_EQ(f.lines(), c.lines) << c.name;
        EXPECT_EQ(f.web.requests().size(), c.requests) << c.name;
    }
}

TEST(NotificationFetcher, NoRequestWithoutAPathOrWithAnAddressThatIsNoURL) {
    Fetch f;
    // Without a list path the answer is an empty list and not an error, and the fallback path is
    // not tried either.
    EXPECT_EQ(f.run(std::nullopt, latestPath), InAppNotificationsResult(std::vector<InAppNotification>{}));
    // No address can be made from this path, so it counts as unreachable. As with the missing
    // path, it leaves no request and no log line.
    EXPECT_EQ(f.run("/path with space%zz"), InAppNotificationsResult(WebServiceError::unreachable()));
    EXPECT_TRUE(f.web.requests().empty());
    EXPECT_TRUE(f.lines().empty());
}

TEST(NotificationFetcher, TransferFailuresAreUnreachable) {
    Fetch f;
    // The route answers after 3 s and the fetch allows 300 ms, so the time limit ends it first.
    f.web.set(listPath, {200, "{}", 3s});
    EXPECT_EQ(f.run(listPath, latestPath, std::nullopt, 300ms),
              InAppNotificationsResult(WebServiceError::unreachable()));
    f.web.set(listPath, {200, "", 0ms, true});
    EXPECT_EQ(f.run(), InAppNotificationsResult(WebServiceError::unreachable()));
    // http is for loopback only: another host is never contacted.
    EXPECT_EQ(f.run(listPath, latestPath, std::nullopt, 12s, "http://example.test"),
              InAppNotificationsResult(WebServiceError::unreachable()));
    // One line for each of the three failed runs. The refused host logs too, although it is turned
    // down before any contact.
    const auto lines = f.lines();
    ASSERT_EQ(lines.size(), 3u);
    // Only the prefix is compared, as the wording after it may differ with the cause.
    for (const auto& line : lines)
        EXPECT_TRUE(line.starts_with("notifications: unreachable \xE2\x80\x94 ")) << line;
}

TEST(NotificationFetcher, AnEmptyTokenStillSendsTheHeader) {
    Fetch f;
    f.web.set(listPath, {200, R"({"notifications": []})"});
    // An empty string is still a token, so the header goes out with the bare scheme, "Bearer".
    // Only an absent token leaves the header out, as the list test checks.
    f.run(listPath, latestPath, std::string());
    f.run(listPath, latestPath, std::string("abc"));
    const auto requests = f.web.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[0].has("Authorization"));
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer");
    EXPECT_EQ(requests[1].header("Authorization"), "Bearer abc");
}

TEST(NotificationFetcher, FixturesServeTheirListWhateverTheToken) {
    using Fixture = FixtureInAppNotificationsService::Fixture;
    FixtureInAppNotificationsService several(Fixture::several);
    // The token changes nothing here, and the ids are in descending order like those of a fetched
    // list.
    EXPECT_EQ(fetchedIds(runOnMain(several.recent(std::string("t")))),
              (std::vector<std::int64_t>{9014, 9013, 9012, 9004, 9001}));
    // Adding or removing a fixture has to change this count.
    EXPECT_EQ(FixtureInAppNotificationsService::allFixtures().size(), 8u);
    EXPECT_STREQ(FixtureInAppNotificationsService::text(Fixture::standardLong), "standard-long");
    EXPECT_EQ(FixtureInAppNotificationsService::notification(Fixture::customMarkdown).custom()->width, 420);
}
