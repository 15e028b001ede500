#include "NorviQuillonKit/QuillonDaemon/PanelClosureRouter.h"
#include "NorviQuillonKit/QuillonDaemon/PanelDaemonConfiguration.h"

#include "KadroShared/Core/Async/OneShot.h"

#include <gtest/gtest.h>

#include <asio/bind_cancellation_slot.hpp>
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>

using namespace quillon;

namespace {

asio::awaitable<Bytes> answeredWith(Bytes bytes) {
    co_return bytes;
}

PanelClosureRouter::Handler returning(Bytes bytes) {
    return [bytes](PanelDaemonRequest) { return answeredWith(bytes); };
}

// `reports` outlives the routing.
asio::awaitable<void> recordedIn(std::vector<PanelProgress>& reports, PanelProgress p) {
    reports.push_back(std::move(p));
    co_return;
}

// Finishes with a result whatever happens to the request meanwhile; `calls` and `gate` outlive the routing.
asio::awaitable<Bytes> shieldedAnswer(int& calls, kadro::OneShot<Bytes>& gate) {
    ++calls;
    gate.resume(Bytes{9});
    auto shielded = asio::bind_cancellation_slot(asio::cancellation_slot(), asio::use_awaitable);
    co_return co_await asio::co_spawn(co_await asio::this_coro::executor, gate.wait(), shielded);
}

QuillonDaemonError routerError(std::map<PanelOpcode, PanelClosureRouter::Handler> commands) {
    try {
        PanelClosureRouter(std::move(commands), {}, {});
    } catch (const QuillonDaemonError& e) {
        return e;
    }
    ADD_FAILURE() << "the router was built";
    return QuillonDaemonError::noCommands();
}

// Routes one request on a fresh context; `cancel` emits cancellation once the handler is waiting.
std::variant<Bytes, std::exception_ptr> routeOnce(PanelClosureRouter& router, PanelOpcode opcode,
                                                  PanelDaemonRouter::Progress progress = {},
                                                  asio::cancellation_signal* cancel = nullptr) {
    asio::io_context io;
    std::variant<Bytes, std::exception_ptr> outcome;
    auto done = [&](std::exception_ptr e, Bytes b) {
        outcome = e ? decltype(outcome)(e) : decltype(outcome)(b);
    };
    auto call = router.route(
        opcode, 7, Bytes{1, 2},
        progress ? progress : [](PanelProgress) -> asio::awaitable<void> { co_return; });
    if (cancel)
        asio::co_spawn(io, std::move(call), asio::bind_cancellation_slot(cancel->slot(), done));
    else
        asio::co_spawn(io, std::move(call), done);
    io.run_one();
    if (cancel) cancel->emit(asio::cancellation_type::terminal);
    io.run();
    return outcome;
}

bool isAbort(const std::variant<Bytes, std::exception_ptr>& outcome) {
    try {
        if (auto* e = std::get_if<std::exception_ptr>(&outcome)) std::rethrow_exception(*e);
    } catch (const std::system_error& e) {
        return e.code() == asio::error::operation_aborted;
    } catch (...) {
    }
    return false;
}

} // namespace

TEST(PanelClosureRouter, ItsCommandSetMustBeNonEmptyAndFreeOfKitOpcodes) {
    EXPECT_EQ(routerError({}), QuillonDaemonError::noCommands());
    EXPECT_EQ(routerError({{PanelOpcode{0x82}, returning({})}, {PanelOpcode{0x05}, returning({})}}),
              QuillonDaemonError::reservedOpcode(PanelOpcode{0x05}));
    EXPECT_NO_THROW(
        PanelClosureRouter({{PanelOpcode{0x80}, returning({})}, {PanelOpcode{0x90}, returning({})}}, {}, {}));
}

TEST(PanelClosureRouter, RoutesToItsHandlersAndRefusesTheRest) {
    std::vector<PanelProgress> reports;
    PanelClosureRouter router(PanelOpcode{0x20}, {}, {},
                              [](PanelDaemonRequest request) -> asio::awaitable<Bytes> {
                                  co_await request.report(3, 10);
                                  Bytes echoed = request.payload;
                                  echoed.push_back(static_cast<std::uint8_t>(request.id));
                                  co_return echoed;
                              });
    auto record = [&reports](PanelProgress p) { return recordedIn(reports, std::move(p)); };
    EXPECT_EQ(std::get<Bytes>(routeOnce(router, PanelOpcode{0x20}, record)), (Bytes{1, 2, 7}));
    EXPECT_EQ(reports, (std::vector<PanelProgress>{{3, 10, {}}}));

    try {
        std::rethrow_exception(std::get<std::exception_ptr>(routeOnce(router, PanelOpcode{0x21})));
    } catch (const QuillonDaemonError& failure) {
        EXPECT_EQ(failure,
                  QuillonDaemonError::refused("unhandledOpcode", "no command is bound to this opcode"));
    }
}

TEST(PanelClosureRouter, AResultAfterCancellationIsDiscarded) {
    kadro::OneShot<Bytes> gate;
    int calls = 0;
    PanelClosureRouter router(PanelOpcode{0x20}, {}, {},
                              [&calls, &gate](PanelDaemonRequest) { return shieldedAnswer(calls, gate); });
    asio::cancellation_signal cancel;
    EXPECT_TRUE(isAbort(routeOnce(router, PanelOpcode{0x20}, {}, &cancel)));
    EXPECT_EQ(calls, 1);
}

TEST(PanelDaemonConfiguration, LimitsBelowOneStopTheProcess) {
    const PanelDaemonConfiguration smallest(PanelCapabilities(), 1, 1, "1.0.0", 1);
    EXPECT_EQ(smallest.maximumConnections, 1);
    EXPECT_DEATH(PanelDaemonConfiguration(PanelCapabilities(), 1, 1, "1.0.0", 0), "maximumConnections");
}
