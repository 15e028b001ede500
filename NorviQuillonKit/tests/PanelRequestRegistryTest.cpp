#include "NorviQuillonKit/QuillonWire/PanelRequestRegistry.h"
#include "NorviQuillonKit/QuillonWire/PanelCodec.h"
#include "NorviQuillonKit/tests/QuillonWireErrorPrinting.h"

#include "KadroShared/Core/Async/ManualClock.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <gtest/gtest.h>

using namespace quillon;
using namespace std::chrono_literals;
using Error = QuillonWireError;

namespace {

// The outcome of one coroutine driven by the test.
template <class T> struct Pending {
    bool done = false;
    std::optional<T> value;
    std::exception_ptr error;

    Error failure() const {
        EXPECT_TRUE(done && error) << "expected a failure";
        try {
            if (error) std::rethrow_exception(error);
        } catch (const Error& e) {
            return e;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "unexpected error " << e.what();
        }
        return Error::disconnected();
    }
};

class PanelRequestRegistryTest : public ::testing::Test {
protected:
    asio::io_context context;
    std::shared_ptr<kadro::ManualClock> clock =
        std::make_shared<kadro::ManualClock>(kadro::ManualClock::Sleeps::waitForAdvance);
    std::shared_ptr<PanelRequestRegistry> registry =
        PanelRequestRegistry::make(context.get_executor(), clock, 8);

    void drain() {
        context.restart();
        while (context.poll() > 0) {
        }
    }

    template <class T>
    std::shared_ptr<Pending<T>> start(asio::awaitable<T> a, asio::cancellation_slot slot = {}) {
        auto p = std::make_shared<Pending<T>>();
        auto handler = [p](std::exception_ptr e, auto... v) {
            p->done = true;
            p->error = e;
            if constexpr (sizeof...(v) == 1)
                if (!e) p->value.emplace(std::move(v)...);
        };
        if (slot.is_connected())
            asio::co_spawn(context, std::move(a), asio::bind_cancellation_slot(slot, handler));
        else
            asio::co_spawn(context, std::move(a), handler);
        drain();
        return p;
    }
    std::shared_ptr<Pending<bool>> start(asio::awaitable<void> a) {
        return start([](asio::awaitable<void> a) -> asio::awaitable<bool> {
            co_await std::move(a);
            co_return true;
        }(std::move(a)));
    }

    template <class T> T now(asio::awaitable<T> a) {
        auto p = start(std::move(a));
        EXPECT_TRUE(p->done);
        if (p->error) std::rethrow_exception(p->error);
        return std::move(*p->value);
    }
    void now(asio::awaitable<void> a) {
        auto p = start(std::move(a));
        EXPECT_TRUE(p->done);
        if (p->error) std::rethrow_exception(p->error);
    }

    std::uint64_t begin(kadro::Duration timeout = 10s) { return now(registry->begin(timeout)); }
    void receive(PanelFrame f) { now(registry->receive(std::move(f))); }
    int pending() { return now(registry->pendingCount()); }
    Error failureOf(asio::awaitable<Bytes> a) { return start(std::move(a))->failure(); }

    static PanelFrame progressFrame(std::uint64_t id, std::uint64_t completed, std::uint64_t total) {
        return PanelCodec::frame(PanelOpcode::progress, id, PanelProgress{completed, total, {}});
    }
    static PanelFrame resultFrame(std::uint64_t id, Bytes payload) {
        return PanelFrame(PanelOpcode::result, id, std::move(payload));
    }
};

} // namespace

TEST(PanelRequestRegistryIDs, CountUpSkipUsedAndWrapPastZero) {
    std::uint64_t next = 1;
    auto none = [](std::uint64_t) { return false; };
    EXPECT_EQ(PanelRequestRegistry::allocateID(next, none), 1u);
    EXPECT_EQ(next, 2u);
    EXPECT_EQ(PanelRequestRegistry::allocateID(next, [](std::uint64_t id) { return id < 5; }), 5u);
    next = UINT64_MAX;
    EXPECT_EQ(PanelRequestRegistry::allocateID(next, none), UINT64_MAX);
    EXPECT_EQ(next, 1u);
    next = UINT64_MAX;
    EXPECT_EQ(PanelRequestRegistry::allocateID(next, [](std::uint64_t id) { return id == UINT64_MAX; }), 1u);
    next = 0;
    EXPECT_EQ(PanelRequestRegistry::allocateID(next, none), 1u);
}

TEST_F(PanelRequestRegistryTest, ResultBeforeWaitAndDuplicates) {
    EXPECT_EQ(begin(), 1u);
    EXPECT_EQ(begin(), 2u);
    receive(resultFrame(1, {7, 8}));
    receive(resultFrame(1, {9})); // recorded already: ignored
    EXPECT_EQ(now(registry->waitForResult(1)), (Bytes{7, 8}));
    receive(resultFrame(1, {9})); // collected: no entry
    EXPECT_EQ(failureOf(registry->waitForResult(1)), Error::unexpectedResponse(1, 0x84));

    auto waiter = start(registry->waitForResult(2));
    EXPECT_FALSE(waiter->done);
    receive(resultFrame(2, {}));
    drain();
    ASSERT_TRUE(waiter->done);
    EXPECT_EQ(waiter->value, Bytes{});
    EXPECT_EQ(pending(), 0);
}

TEST_F(PanelRequestRegistryTest, CapacityCountsRecordedOutcomes) {
    for (int i = 0; i < 8; ++i)
        begin();
    receive(resultFrame(3, {1}));
    EXPECT_EQ(start(registry->begin(1s))->failure(), Error::capacityExceeded());
    EXPECT_EQ(pending(), 8);
    now(registry->waitForResult(3));
    EXPECT_EQ(begin(), 9u);
}

TEST_F(PanelRequestRegistryTest, ProgressIsCheckedAndDelivered) {
    auto id = begin();
    std::vector<PanelProgress> seen;
    now(registry->attachProgress([&](const PanelProgress& p) { seen.push_back(p); }, id));
    EXPECT_EQ(start(registry->attachProgress([](const PanelProgress&) {}, id))->failure(),
              Error::progressHandlerAlreadyAttached(id));
    receive(progressFrame(id, 1, 4));
    receive(progressFrame(id, 1, 4)); // equal to the previous one: delivered again
    receive(progressFrame(id, 3, 4));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].completed, 3u);

    auto flagged = [](std::uint64_t id, std::uint8_t flags) {
        auto f = progressFrame(id, 1, 2);
        f.flags = PanelFrameFlags{flags};
        return f;
    };
    std::vector<std::function<PanelFrame(std::uint64_t)>> bad{
        [](std::uint64_t id) { return progressFrame(id, 0, 0); },
        [](std::uint64_t id) { return progressFrame(id, 5, 4); },
        [&](std::uint64_t id) { return flagged(id, 0x01); },
        [&](std::uint64_t id) { return flagged(id, 0x07); },
        [](std::uint64_t id) {
            return PanelFrame(PanelOpcode::progress, id, Bytes{1, 2}, PanelFrameFlags{0x03});
        },
    };
    for (std::size_t i = 0; i < bad.size(); ++i) {
        auto other = begin();
        receive(bad[i](other));
        EXPECT_EQ(failureOf(registry->waitForResult(other)), Error::malformedResponse(other, 0x83)) << i;
    }
    // Going backwards loses the request; the first request is untouched by the others' faults.
    receive(progressFrame(id, 2, 4));
    EXPECT_EQ(failureOf(registry->waitForResult(id)), Error::malformedResponse(id, 0x83));
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(PanelRequestRegistryTest, AnswerFramesAreChecked) {
    auto remote = begin();
    receive(PanelCodec::errorFrame(remote, "routerFailure", "The request failed inside the daemon."));
    EXPECT_EQ(
        failureOf(registry->waitForResult(remote)),
        Error::remote(remote, PanelErrorFrame("routerFailure", "The request failed inside the daemon.")));

    auto errorBody = PanelCodec::encode(PanelErrorFrame("c", "m"));
    const std::vector<std::pair<PanelFrame, std::uint8_t>> cases{
        {PanelFrame(PanelOpcode::error, 0, errorBody, PanelFrameFlags{0x03}), 0x85},      // no isError
        {PanelFrame(PanelOpcode::error, 0, errorBody, PanelFrameFlags{0x05}), 0x85},      // no plist
        {PanelFrame(PanelOpcode::error, 0, Bytes{1, 2, 3}, PanelFrameFlags{0x07}), 0x85}, // undecodable
        {PanelFrame(PanelOpcode::result, 0, errorBody, PanelFrameFlags{0x07}), 0x84}, // result with isError
    };
    for (auto [frame, opcode] : cases) {
        frame.requestId = begin();
        receive(frame);
        EXPECT_EQ(failureOf(registry->waitForResult(frame.requestId)),
                  Error::malformedResponse(frame.requestId, opcode));
    }
    for (auto op : {PanelOpcode::pong, PanelOpcode::state}) {
        auto id = begin();
        receive(PanelFrame(op, id));
        EXPECT_EQ(failureOf(registry->waitForResult(id)), Error::unexpectedResponse(id, op.rawValue));
    }
    receive(resultFrame(999, {1})); // unknown ids are ignored
    EXPECT_EQ(pending(), 0);
}

TEST_F(PanelRequestRegistryTest, CancelAndAttachAfterOutcome) {
    EXPECT_FALSE(now(registry->cancel(42)));

    auto waiting = begin();
    auto waiter = start(registry->waitForResult(waiting));
    EXPECT_TRUE(now(registry->cancel(waiting)));
    drain();
    EXPECT_EQ(waiter->failure(), Error::cancelled(waiting));

    auto early = begin();
    EXPECT_TRUE(now(registry->cancel(early)));
    EXPECT_EQ(failureOf(registry->waitForResult(early)), Error::unexpectedResponse(early, 0x84));

    auto recorded = begin();
    receive(resultFrame(recorded, {1}));
    EXPECT_EQ(start(registry->attachProgress([](const PanelProgress&) {}, recorded))->failure(),
              Error::unexpectedResponse(recorded, 0x83));
    EXPECT_FALSE(now(registry->cancel(recorded))); // discards the recorded outcome
    EXPECT_EQ(pending(), 0);
}

TEST_F(PanelRequestRegistryTest, TimeOuts) {
    // Begun and awaited in one go: the zero time-out reaches the waiter.
    auto waiter = start([](std::shared_ptr<PanelRequestRegistry> r) -> asio::awaitable<Bytes> {
        auto id = co_await r->begin(0s);
        auto result = co_await r->waitForResult(id);
        co_return result;
    }(registry));
    drain();
    EXPECT_EQ(waiter->failure(), Error::timedOut(1));
    begin(0s);
    drain();
    EXPECT_EQ(pending(), 0);

    auto waited = begin(5s);
    auto recorded = begin(5s);
    auto survivor = begin(60s);
    auto w = start(registry->waitForResult(waited));
    receive(resultFrame(recorded, {1}));
    clock->advance(4s);
    drain();
    EXPECT_FALSE(w->done);
    clock->advance(1s);
    drain();
    EXPECT_EQ(w->failure(), Error::timedOut(waited));
    // The uncollected outcome went with its timer.
    EXPECT_EQ(failureOf(registry->waitForResult(recorded)), Error::unexpectedResponse(recorded, 0x84));
    EXPECT_EQ(pending(), 1);

    // A request that ended before its time-out is not disturbed by its timer.
    receive(resultFrame(survivor, {5}));
    EXPECT_EQ(now(registry->waitForResult(survivor)), Bytes{5});
    clock->advance(60s);
    drain();
    EXPECT_EQ(pending(), 0);
}

TEST_F(PanelRequestRegistryTest, ExpiryIsKeptForALateWaiterUntilForgotten) {
    auto late = begin(5s);
    auto cancelled = begin(5s);
    auto tornDown = begin(5s);
    clock->advance(5s);
    drain();
    EXPECT_EQ(pending(), 0); // expired ids are not pending
    EXPECT_EQ(failureOf(registry->waitForResult(late)), Error::timedOut(late));
    EXPECT_EQ(failureOf(registry->waitForResult(late)), Error::unexpectedResponse(late, 0x84));

    EXPECT_FALSE(now(registry->cancel(cancelled)));
    EXPECT_EQ(failureOf(registry->waitForResult(cancelled)), Error::unexpectedResponse(cancelled, 0x84));

    now(registry->tearDown(Error::disconnected()));
    EXPECT_EQ(failureOf(registry->waitForResult(tornDown)), Error::unexpectedResponse(tornDown, 0x84));
}

TEST_F(PanelRequestRegistryTest, TearDownResumesOnlyWaiters) {
    auto waiting = begin();
    auto recorded = begin();
    begin();
    auto w = start(registry->waitForResult(waiting));
    receive(resultFrame(recorded, {1}));
    now(registry->tearDown(Error::disconnected()));
    drain();
    EXPECT_EQ(w->failure(), Error::disconnected());
    EXPECT_EQ(pending(), 0);
    EXPECT_EQ(begin(), 4u); // ids keep counting
}

TEST_F(PanelRequestRegistryTest, OneWaiterPerRequest) {
    auto id = begin();
    auto first = start(registry->waitForResult(id));
    EXPECT_EQ(failureOf(registry->waitForResult(id)), Error::duplicateTerminal(id));
    receive(resultFrame(id, {3}));
    drain();
    EXPECT_EQ(first->value, Bytes{3});
}

TEST_F(PanelRequestRegistryTest, CancellingTheWaitingCoroutineDoesNotEndTheWait) {
    auto id = begin();
    asio::cancellation_signal signal;
    auto waiter = start(registry->waitForResult(id), signal.slot());
    signal.emit(asio::cancellation_type::terminal);
    drain();
    EXPECT_FALSE(waiter->done);
    receive(resultFrame(id, {4}));
    drain();
    EXPECT_EQ(waiter->value, Bytes{4});
}

TEST(PanelRequestRegistryMake, RefusesAZeroLimit) {
    asio::io_context context;
    EXPECT_THROW(
        PanelRequestRegistry::make(context.get_executor(), std::make_shared<kadro::ManualClock>(), 0),
        std::logic_error);
}
