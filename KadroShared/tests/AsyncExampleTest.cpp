// The intended style of the async layer, in one place: an actor whose state lives on a strand, a
// task whose sleep is cancelled, and a stream whose consumer drops it.
#include "KadroShared/Core/Async/AsyncQueue.h"
#include "KadroShared/Core/Async/Isolated.h"
#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Core/Async/TaskHandle.h"

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/use_future.hpp>
#include <gtest/gtest.h>

using namespace kadro;
using namespace std::chrono_literals;

namespace {

// An actor: `count_` is touched only on its strand, and re-read after every co_await.
class ImportCounter {
public:
    explicit ImportCounter(Executor background) : strand_(asio::make_strand(background)) {}

    asio::awaitable<int> add(int n, Clock& clock) { return isolated(strand_, addOnStrand(n, clock)); }

private:
    asio::awaitable<int> addOnStrand(int n, Clock& clock) {
        count_ += n;
        co_await clock.sleep(1s); // other calls may run here
        co_return count_;
    }

    Strand strand_;
    int count_ = 0;
};

} // namespace

TEST(AsyncExample, ActorOnAStrandCancelledSleepAndDroppedStream) {
    asio::io_context io;
    ManualClock clock(ManualClock::Sleeps::waitForAdvance);

    // An operation on a strand: two calls interleave at the sleep and both see the latest state.
    ImportCounter counter(io.get_executor());
    auto first = asio::co_spawn(io, counter.add(1, clock), asio::use_future);
    auto second = asio::co_spawn(io, counter.add(2, clock), asio::use_future);
    io.poll();
    clock.advance(1s);
    io.run();
    EXPECT_EQ(first.get(), 3);
    EXPECT_EQ(second.get(), 3);

    // A cancelled sleep: the task stops waiting and ends on its own terms.
    bool sawCancel = false;
    auto task = spawn(
        io.get_executor(),
        [](Clock& c, bool& saw) -> asio::awaitable<void> {
            co_await c.sleep(1h);
            saw = isCancelled(co_await asio::this_coro::cancellation_state);
        }(clock, sawCancel),
        "example sleeper");
    io.restart();
    io.poll();
    task.cancel();
    io.run();
    EXPECT_TRUE(sawCancel);

    // A stream whose consumer drops it: the producer hears of it and stops.
    auto stream = std::make_unique<AsyncQueue<std::string>>();
    auto producer = stream->producer();
    bool producerStopped = false;
    producer.onTermination(
        [&](QueueTermination why) { producerStopped = why == QueueTermination::cancelled; });
    producer.push("clip 1");
    stream.reset();
    EXPECT_TRUE(producerStopped);
    EXPECT_FALSE(producer.push("clip 2"));
}
