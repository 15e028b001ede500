/*
 * Lets a test on its own thread drive an asynchronous daemon client whose coroutines run on the
 * harness's event loop thread. A test calls makeClient first, then hands operations to the loop
 * through start, send or run, and receives results or exceptions through futures. The dial and
 * launch counters are atomic because the loop's coroutines change them while the test may be
 * reading. Retries and timeouts that sleep on the manual clock need the test to advance it,
 * whereas the waits for futures are bounded in real time.
 */
#pragma once
// Runs a PanelDaemonClient on an event loop of its own thread, its clock manual: sleeps wait until
// the test advances it.
#include "NorviQuillonKit/Quillon/PanelDaemonClient.h"
#include "NorviQuillonKit/Quillon/PanelUnixClientTransportFactory.h"
#include "NorviQuillonKit/QuillonIdentity/PanelDaemonPackaging.h"

#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Testing/WaitUntil.h"

#include <asio/co_spawn.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/use_future.hpp>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace quillon::testing {

// Counts the dials of a real Unix transport factory, and those that failed.
class CountingTransports final : public PanelClientTransportFactory {
public:
    explicit CountingTransports(std::shared_ptr<kadro::Clock> clock)
        : real_(std::chrono::milliseconds(200), std::move(clock)) {}

    asio::awaitable<std::shared_ptr<PanelClientTransport>>
    connect(const std::filesystem::path& socket) override {
        // Counted before the wait, so a dial still in progress is included: after two failures and
        // one pending dial, dials is 3 and failedDials is 2.
        ++dials;
        try {
            co_return co_await real_.connect(socket);
        } catch (...) {
            ++failedDials;
            // Rethrowing hands the client the original exception, so counting does not change how
            // it sees the failure.
            throw;
        }
    }

    std::atomic<int> dials{0};
    std::atomic<int> failedDials{0};

private:
    PanelUnixClientTransportFactory real_;
};

// A launcher that answers `answer` and counts its calls; `action` runs first when set.
struct CountingLauncher final : PanelHelperStarting {
    explicit CountingLauncher(bool answer = true, std::function<void()> action = {})
        : answer(answer), action(std::move(action)) {}
    asio::awaitable<bool> installAndStart() override {
        // Incremented before the action, so an action that reads the counter already sees its own
        // call.
        ++calls;
        if (action) action();
        co_return answer;
    }
    bool answer;
    std::function<void()> action;
    std::atomic<int> calls{0};
};

struct ClientOptions {
    PanelCapabilities capabilities =
        PanelCapabilities::progress | PanelCapabilities::cancellation | PanelCapabilities::gracefulShutdown;
    // The product is computed as int before widening; 64 MiB is 67108864 and fits, but 2048 MiB
    // would need a 64-bit first factor.
    std::int64_t maximumQueuedBytes = 64 * 1024 * 1024;
    int maximumPendingRequests = 8;
    int reconnectAttempts = 14;
    bool launcherAnswer = true;
    std::function<void()> launcherAction;
};

inline PanelPaths clientTestPaths() {
    return PanelPaths(PanelDaemonPackaging("quillon-test", "Quillon Test", "com.kadro.tests.helper",
                                           "quillon-test", "com.kadro.tests", "quillon-test.sock"));
}

class DaemonClientHarness {
public:
    DaemonClientHarness() : thread_([this] { io.run(); }) {}
    ~DaemonClientHarness() {
        // The close needs a loop that is still turning, so it must finish before the guard is
        // released and the loop stopped. The join comes last, because destroying a joinable thread
        // would terminate the process.
        if (client) run(client->close(false));
        work_.reset();
        io.stop();
        thread_.join();
    }

    // A client dialling `socket`, as this process and user.
    std::shared_ptr<PanelDaemonClient> makeClient(const std::filesystem::path& socket,
                                                  ClientOptions options = {}) {
        // Kept as members so a test can read the counters later. Another makeClient call replaces
        // launcher, transports and client, and the destructor then closes just the latest client.
        launcher = std::make_shared<CountingLauncher>(options.launcherAnswer, options.launcherAction);
        transports = std::make_shared<CountingTransports>(clock);
        PanelDaemonClient::Wiring wiring;
        wiring.transports = transports;
        wiring.socketURL = socket;
        wiring.productBundleIdentifier = PanelBundleIdentifier::make("com.kadro.tests.panel");
        wiring.processIdentifier = static_cast<std::int32_t>(::getpid());
        wiring.expectedUserIdentifier = ::getuid();
        client = PanelDaemonClient::make(
            io.get_executor(), clock, clientTestPaths(), options.capabilities, launcher,
            options.maximumQueuedBytes, options.maximumPendingRequests, options.reconnectAttempts,
            PanelReconnectBackoff::steady(std::chrono::milliseconds(100), std::chrono::milliseconds(800)),
            std::move(wiring));
        return client;
    }

    // Returns without waiting, which lets the test advance the clock while the operation is
    // suspended. An exception leaving the operation is stored in the future.
    template <class T> std::future<T> start(asio::awaitable<T> operation) {
        return asio::co_spawn(io, std::move(operation), asio::use_future);
    }
    template <class T> T run(asio::awaitable<T> operation) { return finished(start(std::move(operation))); }

    // The outcome of an operation that must end within a generous bound.
    template <class T> static T finished(std::future<T> future) {
        // The bound is real time, so it expires even if the manual clock never moves. Calling this
        // on the loop's thread would block the very work it waits for.
        if (future.wait_for(std::chrono::seconds(20)) != std::future_status::ready)
            throw std::runtime_error("the client operation did not end");
        return future.get();
    }

    // Sends `payload` with opcode 0x10 and no progress handler.
    std::future<Bytes> send(Bytes payload, kadro::Duration timeout = std::chrono::seconds(30),
                            PanelDaemonClient::ProgressHandler onProgress = nullptr) {
        return start(
            client->request(PanelOpcode{0x10}, std::move(payload), {}, timeout, std::move(onProgress)));
    }

    // Waits (bounded) until `condition` holds: for events of the client's thread, never for time.
    static bool eventually(const std::function<bool()>& condition) {
        return kadro::testing::waitUntil(condition, std::chrono::seconds(20),
                                         [] { std::this_thread::yield(); });
    }

    asio::io_context io;
    std::shared_ptr<kadro::ManualClock> clock =
        std::make_shared<kadro::ManualClock>(kadro::ManualClock::Sleeps::waitForAdvance);
    std::shared_ptr<CountingLauncher> launcher;
    std::shared_ptr<CountingTransports> transports;
    std::shared_ptr<PanelDaemonClient> client;

private:
    // Keeps io.run() from returning while no work is queued, as between construction and the first
    // operation.
    asio::executor_work_guard<asio::io_context::executor_type> work_ = asio::make_work_guard(io);
    // Declared last because members are initialised in declaration order: the thread uses io at
    // once, so io and the guard must already exist.
    std::thread thread_;
};

// The failure of `future`, as the type the test expects; fails the test otherwise.
template <class E, class T> E failureOf(std::future<T> future) {
    try {
        DaemonClientHarness::finished(std::move(future));
    } catch (const E& error) {
        // An exception derived from E matches too, but is returned as a copy of its E part.
        return error;
    } catch (const std::exception& other) {
        throw std::runtime_error(std::string("unexpected failure: ") + other.what());
    }
    // Outside the try block, so this exception cannot be caught by the handlers above and mistaken
    // for the expected failure.
    throw std::runtime_error("the operation succeeded");
}

} // namespace quillon::testing
