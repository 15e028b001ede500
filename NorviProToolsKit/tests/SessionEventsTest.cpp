// The session event stream against the stand-in: subscribed events on newer hosts, polling on older ones.
// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "StandIns/ProTools/StandInTesting/TypedClientFixture.h"

#include "KadroShared/Core/Async/ManualClock.h"

#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>

#include <thread>

using namespace norvi::protools;
using namespace norvi::protools::testing;

namespace {

using Event = ProToolsSessionEvent;
using Events = std::vector<Event>;
using EventStream = kadro::AsyncQueue<Event>;

class SessionEvents : public TypedClientFixture {
protected:
    // Gives way on the main executor until `condition` holds, so replies keep arriving meanwhile.
    static asio::awaitable<void> until(std::function<bool()> condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                throw std::runtime_error("the stand-in never got there");
            auto executor = co_await asio::this_coro::executor;
            auto yielding = asio::post(executor, asio::use_awaitable);
            co_await std::move(yielding);
        }
    }

    // The next event of `stream`, appended to `seen`.
    static asio::awaitable<void> take(EventStream& stream, Events& seen) {
        auto next = nextOf(stream);
        seen.push_back(co_await std::move(next));
    }

    static asio::awaitable<void> waitUntil(std::function<bool()> condition) {
        auto waiting = until(std::move(condition));
        co_await std::move(waiting);
    }

    static asio::awaitable<Event> nextOf(EventStream& stream) {
        auto next = stream.next();
        auto event = co_await std::move(next);
        if (!event) throw std::runtime_error("the stream ended");
        co_return *event;
    }

    static asio::awaitable<Event> firstOf(EventStream stream) {
        auto next = nextOf(stream);
        co_return co_await std::move(next);
    }

    // The subscription, then the events of opening A, creating B and closing it once the feed is open.
    asio::awaitable<Events> watchSubscribedFeed(EventStream events) {
        Events seen;
        auto first = take(events, seen);
        co_await std::move(first);
        auto feedOpen = waitUntil([this] { return standIn.host().openEventFeeds() == 1; });
        co_await std::move(feedOpen);
        changeSessions([](standin::SessionStore& store) {
            store.open(named("A"));
            store.create(named("B"));
            store.close(false);
        });
        for (int i = 0; i < 4; ++i) {
            auto next = take(events, seen);
            co_await std::move(next);
        }
        co_return seen;
    }

    // Until two more polls have been answered since the call: one of them saw a change made before it.
    asio::awaitable<void> settlePolls() {
        const auto from = requestCount(PTSLCommand::getSessionName);
        auto waiting =
            waitUntil([this, from] { return requestCount(PTSLCommand::getSessionName) >= from + 2; });
        co_await std::move(waiting);
    }

    // The events of opening A, then B, then closing, each made once the polls have settled.
    asio::awaitable<Events> watchPolledNames(EventStream events) {
        Events seen;
        auto first = take(events, seen);
        co_await std::move(first);
        auto settling = settlePolls();
        co_await std::move(settling);
        const std::function<void(standin::SessionStore&)> changes[] = {
            [](standin::SessionStore& store) { store.open(named("A")); },
            // Straight from A to B between two polls: only the opening is reported.
            [](standin::SessionStore& store) { store.open(named("B")); },
            [](standin::SessionStore& store) { store.close(false); },
        };
        for (const auto& change : changes) {
            changeSessions(change);
            auto next = take(events, seen);
            co_await std::move(next);
        }
        auto settled = settlePolls();
        co_await std::move(settled);
        co_return seen;
    }

    void changeSessions(const std::function<void(standin::SessionStore&)>& change) {
        standIn.host().withSessions([&](standin::SessionStore& store) { change(store); });
    }

    static standin::StandInSession named(const std::string& name) {
        standin::StandInSession s;
        s.name = name;
        s.path = "/Sessions/" + name + ".ptx";
        return s;
    }

    std::size_t requestCount(PTSLCommand command) { return requestsOf(wireId(command)).size(); }

    // The count once no new request has reached the stand-in for 300 ms (at most 10 s).
    std::size_t quietRequestCount(PTSLCommand command) {
        auto count = requestCount(command);
        for (int quiet = 0, waited = 0; quiet < 6 && waited < 200; ++waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const auto now = requestCount(command);
            quiet = now == count ? quiet + 1 : 0;
            count = now;
        }
        return count;
    }
};

} // namespace

TEST(SessionEventDecoding, MessagesAndSubscriptionRefusals) {
    const std::pair<std::string, std::optional<Event>> messages[] = {
        {R"({"event": {"event_id": "EId_SessionOpened"}})", Event::opened},
        {R"({"event": {"event_id": "EId_SessionCreated", "event_data_json": "{}"}})", Event::created},
        {R"({"event": {"event_id": "EId_SessionClosed"}})", Event::closed},
        {R"({"event": {"event_id": "EId_TrackAdded"}})", std::nullopt},
        {R"({"event": {"event_id": "eid_sessionopened"}})", std::nullopt},
        {R"({"event": "EId_SessionOpened"})", std::nullopt},
        {R"({"event_id": "EId_SessionOpened"})", std::nullopt},
        {"not JSON", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [body, event] : messages)
        EXPECT_EQ(GRPCPTSLClient::decodeSessionEvent(body), event) << body;

    const auto entry = [](std::optional<std::string> type, std::optional<std::string> message,
                          bool warning = false) {
        return PTSLCommandError{std::move(type), std::move(message), warning};
    };
    const std::pair<std::vector<PTSLCommandError>, bool> lists[] = {
        {{entry("PT_X", "Event is ALREADY Subscribed")}, true},
        {{entry("PT_X", "already subscribed"), entry("PT_X", "No events were successfully subscribed")},
         true},
        {{entry("PT_X", "already subscribed"), entry("PT_X", "disk full")}, false},
        {{entry("PT_X", "already subscribed"), entry("PT_X", "disk full", true),
          entry("PT_Info", std::nullopt)},
         true},
        {{entry("PT_X", "No events were successfully subscribed")}, false},
        {{entry("PT_X", "disk full", true), entry("PT_X", "already subscribed", true)}, true},
        {{}, false},
    };
    for (const auto& [errors, tolerated] : lists)
        EXPECT_EQ(GRPCPTSLClient::isAlreadySubscribed(errors), tolerated) << errors.size();
}

TEST_F(SessionEvents, NewerHostsDeliverSubscribedEventsUntilTheStreamIsDropped) {
    auto client = clientOf();
    EXPECT_EQ(run(watchSubscribedFeed(client->sessionEventStream())),
              (Events{Event::subscribed, Event::opened, Event::closed, Event::created, Event::closed}));
    // Dropping the stream cancelled the event call; the client is still registered.
    EXPECT_TRUE(standIn.host().waitForCancelledCall(std::chrono::seconds(10)));
    EXPECT_EQ(sent(PTSLCommand::subscribeToEvents).at(0),
              kadro::Json::parse(R"({"events": [{"event_id": "EId_SessionOpened", "event_data_json": "{}"},
                                               {"event_id": "EId_SessionCreated", "event_data_json": "{}"},
                                               {"event_id": "EId_SessionClosed", "event_data_json": "{}"}]})"));
    const auto registrations = requestCount(PTSLCommand::registerConnection);

    // A second stream subscribes again; the host's "already subscribed" refusal is tolerated.
    EXPECT_EQ(run(firstOf(client->sessionEventStream())), Event::subscribed);
    EXPECT_EQ(requestCount(PTSLCommand::subscribeToEvents), 2u);
    EXPECT_EQ(requestCount(PTSLCommand::registerConnection), registrations);
}

TEST_F(SessionEvents, EventCallsAreReadInOrderAndEndWithTheCall) {
    auto client = clientOf();
    standin::StreamScript call;
    for (const char* body :
         {R"({"event": {"event_id": "EId_SessionOpened"}})", R"({"event": {"event_id": "EId_Other"}})",
          "not JSON", R"({"event": {"event_id": "EId_SessionCreated"}})"}) {
        call.replies.push_back({});
        call.replies.back().body = body;
    }
    standIn.host().scriptStream(ptsl::CId_PollEvents, call);
    auto drain = [](EventStream events) -> asio::awaitable<Events> {
        Events seen;
        for (;;) {
            auto next = events.next();
            auto event = co_await std::move(next);
            if (!event) co_return seen;
            seen.push_back(*event);
        }
    };
    EXPECT_EQ(run(drain(client->sessionEventStream())),
              (Events{Event::subscribed, Event::opened, Event::created}));

    // A refusal that is not only "already subscribed" ends the stream with the command's error.
    standin::ScriptedReply refused;
    refused.status = 4;
    refused.errorJSON =
        R"({"errors": [{"command_error_type": "PT_X", "command_error_message": "already subscribed"},
                                      {"command_error_type": "PT_X", "command_error_message": "disk full"}]})";
    script(ptsl::CId_SubscribeToEvents, refused);
    EXPECT_EQ(failure(drain(client->sessionEventStream())).kind(), PTSLError::Kind::commandFailed);
    EXPECT_EQ(requestCount(PTSLCommand::pollEvents), 1u);
}

TEST_F(SessionEvents, OlderHostsArePolledForTheSessionName) {
    auto clock = std::make_shared<kadro::ManualClock>();
    auto client = clientOf(std::nullopt);
    client->useClock(clock);
    EXPECT_EQ(run(watchPolledNames(client->sessionEventStream())),
              (Events{Event::subscribed, Event::opened, Event::opened, Event::closed}));
    EXPECT_EQ(requestCount(PTSLCommand::subscribeToEvents), 0u);
    EXPECT_EQ(requestCount(PTSLCommand::pollEvents), 0u);
    // The producer is gone: nothing is polled any more. A poll sent before it stopped may still be
    // on its way to the stand-in, so each count is taken once the stand-in has gone quiet.
    const auto polls = quietRequestCount(PTSLCommand::getSessionName);
    EXPECT_GT(clock->sleeps().size(), 2u);
    EXPECT_EQ(clock->sleeps().front(), std::chrono::seconds(2));
    io.restart();
    io.poll();
    EXPECT_EQ(quietRequestCount(PTSLCommand::getSessionName), polls);
}

TEST_F(SessionEvents, FailuresEndTheStreamAfterSubscribed) {
    auto client = clientOf(standin::ServiceVersion{2025, 5, 0});
    client->useClock(std::make_shared<kadro::ManualClock>());
    standin::ScriptedReply broken;
    broken.failure = standin::GrpcFailure{14, "connection reset"};
    script(wireId(PTSLCommand::getSessionName), broken);
    auto watch = [](EventStream events) -> asio::awaitable<Events> {
        Events seen;
        for (int i = 0; i < 2; ++i) {
            auto next = take(events, seen);
            co_await std::move(next);
        }
        co_return seen;
    };
    EXPECT_EQ(failure(watch(client->sessionEventStream())), PTSLError::connectionFailed("connection reset"));

    // A stream whose client is already gone ends at once, without registering.
    auto gone = makeClient();
    EventStream orphan;
    std::thread([&] { orphan = gone->sessionEventStream(); }).join();
    gone.reset();
    auto drain = [](EventStream events) -> asio::awaitable<bool> {
        auto next = events.next();
        co_return !(co_await std::move(next)).has_value();
    };
    const auto registrations = requestCount(PTSLCommand::registerConnection);
    EXPECT_TRUE(run(drain(std::move(orphan))));
    EXPECT_EQ(requestCount(PTSLCommand::registerConnection), registrations);
}
