// The browser sign-in listener on a real loopback socket, its time-outs on a manual clock.
#include "Kadro2PanelDaemon/Account/LoopbackSignInListener.h"

#include "KadroShared/Core/Async/ManualClock.h"

#include <asio/co_spawn.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/use_future.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <future>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace kadro {
namespace {

using namespace std::chrono_literals;
using Failure = LoopbackSignInListener::Failure;
using Return = LoopbackSignInListener::Return;

// A browser's side of one connection: blocking POSIX calls with a receive time-out.
class BrowserConnection {
public:
    explicit BrowserConnection(std::uint16_t port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        timeval limit{5, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    }
    ~BrowserConnection() { ::close(fd_); }
    bool connected() const { return connected_; }
    void send(const std::string& bytes) {
        ASSERT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
    }
    // Everything until the listener closes the connection.
    std::string receiveAll() {
        std::string out;
        char buffer[4096];
        for (ssize_t n; (n = ::recv(fd_, buffer, sizeof buffer, 0)) > 0;)
            out.append(buffer, static_cast<std::size_t>(n));
        return out;
    }

private:
    int fd_;
    bool connected_ = false;
};

std::string roundTrip(std::uint16_t port, const std::string& request) {
    BrowserConnection browser(port);
    browser.send(request);
    return browser.receiveAll();
}

std::string get(const std::string& target) {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/html\r\n\r\n";
}

std::string expectedResponse(const std::string& status, const std::string& body) {
    return "HTTP/1.1 " + status +
           "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + body;
}

struct ListenerFixture : ::testing::Test {
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
    std::thread runner{[this] { io.run(); }};
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
    std::string product = "Kadro";
    std::shared_ptr<LoopbackSignInListener> listener;
    std::uint16_t port = 0;

    ~ListenerFixture() override {
        if (listener) listener->cancel();
        work.reset();
        io.stop();
        runner.join();
    }
    void startListener() {
        listener = LoopbackSignInListener::make(product, io.get_executor(), {clock, 3s});
        port = asio::co_spawn(io, listener->start(), asio::use_future).get();
    }
    std::future<Return> waiter(Duration timeout = 300s) {
        return asio::co_spawn(io, listener->wait(timeout), asio::use_future);
    }
    static Failure failureOf(std::future<Return>& future) {
        if (future.wait_for(5s) != std::future_status::ready) {
            ADD_FAILURE() << "the wait did not end";
            return Failure::cannotListen;
        }
        try {
            future.get();
        } catch (const AuthError& error) {
            EXPECT_EQ(error.kind(), AuthError::Kind::browserSignIn);
            return error.browserSignInFailure();
        }
        ADD_FAILURE() << "the wait succeeded";
        return Failure::cannotListen;
    }
    // Gives the listener's thread time to take in what was sent so far.
    static void settle() { std::this_thread::sleep_for(50ms); }
    // Until `count` sleeps of the manual clock are parked (waits and connection time-outs).
    void awaitParked(std::size_t count) {
        for (int i = 0; i < 500 && clock->parkedSleeps() < count; ++i)
            std::this_thread::sleep_for(10ms);
        ASSERT_GE(clock->parkedSleeps(), count);
    }
};

TEST_F(ListenerFixture, StateIsFortyEightLowerHexDigitsFreshEachTime) {
    const auto a = LoopbackSignInListener::make("Kadro", io.get_executor());
    const auto b = LoopbackSignInListener::make("Kadro", io.get_executor());
    EXPECT_EQ(a->state().size(), 48u);
    EXPECT_EQ(a->state().find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(a->state(), b->state());
}

TEST_F(ListenerFixture, CallbackReachesEveryWaiterOnceAndClosesThePort) {
    product = "Kadrö Studio";
    startListener();
    auto first = waiter();
    auto second = waiter();
    EXPECT_EQ(roundTrip(port, get("/favicon.ico")), expectedResponse("404 Not Found", ""));
    EXPECT_EQ(first.wait_for(50ms), std::future_status::timeout) << "another path ends nothing";

    const std::string page = LoopbackSignInListener::page(product, true);
    EXPECT_NE(page.find("continue with Kadrö Studio."), std::string::npos);
    const std::string reply =
        roundTrip(port, get("/signin?token=tok%2Bx&token=second&state=" + listener->state()));
    EXPECT_EQ(reply, expectedResponse("200 OK", page));
    EXPECT_NE(reply.find("Content-Length: " + std::to_string(page.size())), std::string::npos);
    const auto characters =
        std::count_if(page.begin(), page.end(), [](char c) { return (c & 0xC0) != 0x80; });
    EXPECT_EQ(page.size(), std::size_t(characters) + 2) << "bytes, not characters: the name is there twice";

    ASSERT_EQ(first.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(first.get(), Return{"tok+x"});
    EXPECT_EQ(second.get(), Return{"tok+x"});
    EXPECT_FALSE(BrowserConnection(port).connected()) << "the port no longer accepts";
    listener->cancel();
    auto later = waiter();
    ASSERT_EQ(later.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(later.get(), Return{"tok+x"}) << "the outcome is kept";
}

TEST_F(ListenerFixture, RequestsThatAreNotTheCallbackEndNothing) {
    startListener();
    auto pending = waiter();
    const std::string failurePage = expectedResponse("200 OK", LoopbackSignInListener::page(product, false));
    const struct {
        const char* what;
        std::string request;
        std::string reply;
    } cases[] = {
        {"wrong state", get("/signin?token=t&state=" + std::string(48, '0')), failurePage},
        {"no state", get("/signin?token=t"), failurePage},
        {"state without a value", get("/signin?token=t&state"), failurePage},
        {"no query", get("/signin"), failurePage},
        {"state in another case", get("/signin?token=t&state=" + std::string(48, 'A')), failurePage},
        {"POST", "POST /signin?token=t&state=" + listener->state() + " HTTP/1.1\r\n\r\n",
         expectedResponse("404 Not Found", "")},
        {"another path", get("/signin/x?token=t&state=" + listener->state()),
         expectedResponse("404 Not Found", "")},
        {"bad escape", get("/signin?token=%zz&state=" + listener->state()),
         expectedResponse("404 Not Found", "")},
        {"one word", "GET\r\n\r\n", expectedResponse("404 Not Found", "")},
        {"head too long", "GET /signin?" + std::string(17 * 1024, 'a'),
         expectedResponse("404 Not Found", "")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundTrip(port, c.request), c.reply) << c.what;
    EXPECT_EQ(pending.wait_for(50ms), std::future_status::timeout);
    EXPECT_EQ(roundTrip(port, get("/signin?token=&state=" + listener->state())), failurePage);
    EXPECT_EQ(failureOf(pending), Failure::noToken);
}

TEST_F(ListenerFixture, IdleConnectionIsDroppedAndSplitRequestIsRead) {
    startListener();
    auto pending = waiter();
    BrowserConnection idle(port);
    BrowserConnection split(port);
    const std::string request = get("/signin?token=abc&state=" + listener->state());
    split.send(request.substr(0, 20));
    settle();
    split.send(request.substr(20));
    EXPECT_NE(split.receiveAll().find("200 OK"), std::string::npos);
    ASSERT_EQ(pending.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(pending.get(), Return{"abc"});

    awaitParked(1);
    clock->advance(3s);
    EXPECT_EQ(idle.receiveAll(), "") << "closed without an answer once its time ran out";
}

TEST_F(ListenerFixture, TimeOutEndsTheSignInForEveryWaiter) {
    startListener();
    auto early = waiter(300s);
    auto late = waiter(600s);
    awaitParked(2);
    clock->advance(300s);
    EXPECT_EQ(failureOf(early), Failure::timedOut);
    EXPECT_EQ(failureOf(late), Failure::timedOut);
    EXPECT_FALSE(BrowserConnection(port).connected());
}

TEST_F(ListenerFixture, CancelEndsTheWaitAndNothingLaterChangesIt) {
    startListener();
    auto pending = waiter();
    awaitParked(1);
    listener->cancel();
    EXPECT_EQ(failureOf(pending), Failure::cancelled);
    EXPECT_FALSE(BrowserConnection(port).connected());
    auto later = waiter();
    EXPECT_EQ(failureOf(later), Failure::cancelled);
    EXPECT_EQ(AuthError::browserSignIn(Failure::cancelled).what(),
              std::string("Google sign-in was cancelled."));

    auto unstarted = LoopbackSignInListener::make(product, io.get_executor());
    unstarted->cancel();
    EXPECT_THROW(asio::co_spawn(io, unstarted->start(), asio::use_future).get(),
                 AuthError);
}

} // namespace
} // namespace kadro
