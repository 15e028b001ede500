#pragma once
// The browser sign-in's one-shot HTTP listener on 127.0.0.1. The sign-in page sends the browser to
// "/signin?token=...&state=..." on its port; the listener checks the state (in constant time), shows a
// short result page and hands the token, or why there is none, to everyone who waits. A request with
// a wrong or missing state gets the failure page but ends nothing, so no other local process can
// abort a sign-in. After the outcome the port closes; the outcome never changes.
//
// Each connection must send a GET request's head (at most 16 KiB) within `requestTimeout`. Socket work
// runs on a strand of the executor given; wait() and cancel() may be called from any thread.
#include "Kadro2PanelDaemon/Account/AuthError.h"

#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Async/OneShot.h"
#include "KadroShared/Core/Async/TaskGroup.h"

#include <asio/ip/tcp.hpp>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace kadro {

struct LoopbackSignInOptions {
    std::shared_ptr<Clock> clock; // the real continuous clock when empty
    Duration requestTimeout = std::chrono::seconds(5);
};

class LoopbackSignInListener : public std::enable_shared_from_this<LoopbackSignInListener> {
public:
    struct Return {
        std::string refreshToken;
        bool operator==(const Return&) const = default;
    };

    using Failure = BrowserSignInFailure;

    using Options = LoopbackSignInOptions;

    static std::shared_ptr<LoopbackSignInListener> make(std::string product, Executor executor,
                                                        Options options = {});

    // 48 lower-case hexadecimal digits from the system's secure random source.
    const std::string& state() const { return state_; }

    // Starts listening; gives the port. Throws AuthError::browserSignIn(cannotListen).
    asio::awaitable<std::uint16_t> start();
    // The one outcome; at once when it is already there. The time running out ends the sign-in for
    // every waiter with `timedOut`. Throws AuthError::browserSignIn.
    asio::awaitable<Return> wait(Duration timeout);
    // Ends the sign-in with `cancelled` unless it already has an outcome.
    void cancel();

    static std::string page(const std::string& product, bool signedIn);

private:
    using Outcome = std::variant<Return, Failure>;

    LoopbackSignInListener(std::string product, Executor executor, Options options);

    void finish(const Outcome& outcome);
    std::optional<Outcome> storedOutcome() const;
    asio::awaitable<void> acceptConnections();
    asio::awaitable<void> serve(asio::ip::tcp::socket socket);
    // The status and page for a request head; an outcome when it ends the sign-in.
    std::string answer(const std::string& head, std::optional<Outcome>& outcome) const;

    const std::string state_;
    const std::string product_;
    const Strand strand_;
    const Options options_;
    asio::ip::tcp::acceptor acceptor_; // touched on the strand, or before accepting starts
    TaskGroup connections_; // the accept loop, the connections and the closing; each holds the listener

    mutable std::mutex mutex_; // guards what follows
    std::optional<Outcome> outcome_;
    std::vector<OneShot<Outcome>::Promise> waiters_;
    bool listening_ = false;
};

} // namespace kadro
