/*
 * Checks the Analytics facade and the address rules. A recording sink turns calls into text lines,
 * so forwarding, order and the replacement of one sink by another compare as plain vectors. The
 * configuration tests look at isRecording() and at the log messages that a refused start leaves
 * behind. Each test gets its own defaults file, and the short time limits keep teardown quick once
 * a real client has been started.
 */
#include "NorviAnalyticsKit/Analytics.h"

#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

namespace norvi::analytics {
namespace {

using kadro::Json;

// Records every call as one line; optional hook runs inside capture.
class RecordingSink final : public AnalyticsSink {
public:
    std::vector<std::string> calls;
    std::function<void()> onCapture;

    void capture(const std::string& event, const AnalyticsProperties& p) override {
        calls.push_back("capture " + event + " " + text(p));
        // Runs after the line is recorded, so an outer call stands before whatever the hook
        // triggers.
        if (onCapture) onCapture();
    }
    void screen(const std::string& name, const AnalyticsProperties& p) override {
        calls.push_back("screen " + name + " " + text(p));
    }
    void identify(const std::string& user, const AnalyticsProperties& p) override {
        calls.push_back("identify " + user + " " + text(p));
    }
    void reset() override { calls.push_back("reset"); }
    void registerProperties(const AnalyticsProperties& p) override { calls.push_back("register " + text(p)); }

private:
    static std::string text(const AnalyticsProperties& p) {
        Json j = Json::object();
        for (const auto& [k, v] : p)
            j[k] = v;
        // The expected lines spell out this compact form, with "{}" for no properties.
        return j.dump();
    }
};

struct FacadeFixture : ::testing::Test {
    // Members are destroyed in reverse order, so the facade goes first, while the defaults and
    // their folder still exist.
    kadro::testing::ScratchFolder folder;
    kadro::UserDefaults defaults{folder / "test.defaults.json"};
    Analytics analytics{defaults, PostHogTuning{.linger = std::chrono::milliseconds(0),
                                                .exitFlushTimeout = std::chrono::milliseconds(200)}};
};

TEST_F(FacadeFixture, StartWithoutKeyOrHostStaysOff) {
    kadro::testing::LogCapture log;
    // Missing and empty are treated alike, for the key as for the host.
    const AnalyticsConfiguration configurations[] = {
        {std::nullopt, "https://eu.example.com", {}, false},
        {"", "https://eu.example.com", {}, false},
        {"key", std::nullopt, {}, false},
        {"key", "", {}, false},
    };
    for (const auto& configuration : configurations)
        analytics.start(configuration);
    EXPECT_FALSE(analytics.isRecording());
    // One message for each of the four refused starts.
    EXPECT_EQ(log.messages("analytics: no API key/host", "analytics").size(), 4u);
    analytics.capture("app_launched"); // the no-op sink drops it
}

TEST_F(FacadeFixture, OnlyHttpsOrLoopbackHostsStart) {
    kadro::testing::LogCapture log;
    for (const char* host : {"http://eu.example.com", "ftp://127.0.0.1", "http://127.evil.example",
                             "https://user:pw@eu.example.com", "not a url"})
        analytics.start({"key", host, {}, false});
    EXPECT_FALSE(analytics.isRecording());
    EXPECT_EQ(log.messages("analytics: the host is not an https address", "analytics").size(), 5u);
}

TEST(AnalyticsHost, Policy) {
    const struct {
        const char* text;
        std::optional<std::string> batch;
    } cases[] = {
        {"https://eu.example.com", "https://eu.example.com/batch/"},
        {"https://eu.example.com/", "https://eu.example.com/batch/"},
        {"http://127.0.0.1:8000", "http://127.0.0.1:8000/batch/"},
        {"http://localhost:9", "http://localhost:9/batch/"},
        {"http://[::1]:9", "http://[::1]:9/batch/"},
        {"http://10.0.0.1", std::nullopt},
        {"https://eu.example.com?x=1", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto host = AnalyticsHost::parse(c.text);
        // A refused address becomes nullopt, so accepted and refused cases share one comparison.
        EXPECT_EQ(host ? std::optional(host->batchURL()) : std::nullopt, c.batch) << c.text;
    }
}

TEST_F(FacadeFixture, StartWithSinkNeverMarksStarted) {
    auto early = std::make_shared<RecordingSink>();
    analytics.start(early);
    // A sink handed in directly does not count as a start, which is why the configuration below is
    // still accepted.
    EXPECT_FALSE(analytics.isRecording());
    analytics.capture("before");
    analytics.start({"key", "http://127.0.0.1:9", {}, false}); // adopted: nothing had started
    EXPECT_TRUE(analytics.isRecording());
    analytics.capture("after");
    // "after" went to the client that replaced this sink, so the list has not grown.
    EXPECT_EQ(early->calls, (std::vector<std::string>{"capture before {}"}));

    auto late = std::make_shared<RecordingSink>();
    analytics.start(late);
    // Stays true from the earlier configuration, although events now go to the late sink.
    EXPECT_TRUE(analytics.isRecording());
    analytics.capture("later");
    EXPECT_EQ(late->calls, (std::vector<std::string>{"capture later {}"}));
}

TEST_F(FacadeFixture, ScreenAndIdentifyForwarding) {
    auto sink = std::make_shared<RecordingSink>();
    analytics.start(sink);
    // One screen call reaches the sink as two: the name is registered as a property first, then
    // the screen is sent.
    analytics.screen("Start");
    analytics.screen("Settings", "Categories");
    // The email argument wins over the "email" entry in the properties, and "plan" passes through.
    analytics.identify("u1", "new@example.com", {{"email", "old@example.com"}, {"plan", "pro"}});
    analytics.identify("u2", std::nullopt);
    analytics.reset();
    EXPECT_EQ(sink->calls, (std::vector<std::string>{
                               R"(register {"screen":"Start"})",
                               "screen Start {}",
                               R"(register {"screen":"Settings"})",
                               R"(screen Settings {"pane":"Categories"})",
                               R"(identify u1 {"email":"new@example.com","plan":"pro"})",
                               "identify u2 {}",
                               "reset",
                           }));
}

TEST_F(FacadeFixture, SinkCallingTheFacadeBackDoesNotDeadlock) {
    auto sink = std::make_shared<RecordingSink>();
    sink->onCapture = [&] {
        analytics.registerProperties({{"nested", analytics.isRecording()}});
        // Would hang if the facade held a plain mutex while it calls the sink.
        analytics.start(std::make_shared<RecordingSink>()); // swaps the sink while this one runs
    };
    analytics.start(sink);
    analytics.capture("outer");
    // The nested register still reaches this sink because it comes before the swap, and its value
    // is false because only a sink was started.
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"capture outer {}", R"(register {"nested":false})"}));
}

} // namespace
} // namespace norvi::analytics
