/*
 * Checks that a permit gate serves waiting coroutines in the order they arrived. The fixture
 * starts numbered coroutines on one io_context and polls after each start, so that one has either
 * got its permit or queued before the next arrives. Each grant appends a number to a shared list,
 * which the tests compare with the gate's own counts after every step.
 */
#include "NorviEditorEngine/Core/Engine/TrackDecodeGate.h"

#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <vector>

using namespace norvi::editor;

namespace {

// Acquirers in arrival order; each notes its number once it holds a permit.
class TrackDecodeGateTest : public ::testing::Test {
protected:
    void acquireAll(TrackDecodeGate& gate, int count) {
        for (int i = 0; i < count; ++i) {
            // State comes in as parameters because a coroutine keeps those in its frame; captures
            // would die with the lambda at the end of the loop pass.
            auto body = [](TrackDecodeGate& g, std::vector<int>& order, int n) -> asio::awaitable<void> {
                co_await g.acquire();
                order.push_back(n);
            };
            asio::co_spawn(context, body(gate, holders, i), [](std::exception_ptr) {});
            settle(); // one arrival after the other
        }
    }
    void settle() {
        // poll() leaves the context stopped once it runs out of work, and a stopped context runs
        // nothing more.
        context.restart();
        context.poll();
    }
    // Releases one permit and lets the waiters run: who holds one then.
    const std::vector<int>& releaseOne(TrackDecodeGate& gate) {
        gate.release();
        settle();
        return holders;
    }

    asio::io_context context;
    std::vector<int> holders;
};

} // namespace

TEST_F(TrackDecodeGateTest, OnePermitGoesToTheWaitersFirstInFirstOut) {
    auto gate = std::make_shared<TrackDecodeGate>(context.get_executor(), 1);
    acquireAll(*gate, 3);
    settle();
    EXPECT_EQ(holders, std::vector<int>{0});
    EXPECT_EQ(gate->waiterCount(), 2);
    EXPECT_EQ(releaseOne(*gate), (std::vector<int>{0, 1}));
    EXPECT_EQ(releaseOne(*gate), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(gate->availablePermits(), 0);
}

TEST_F(TrackDecodeGateTest, PermitsPassStraightToAWaiterAndReleasesWithoutOneAddUp) {
    auto gate = std::make_shared<TrackDecodeGate>(context.get_executor(), 2);
    acquireAll(*gate, 3);
    settle();
    EXPECT_EQ(holders, (std::vector<int>{0, 1}));
    EXPECT_EQ(releaseOne(*gate), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(gate->availablePermits(), 0);
    // Nobody is queued now, so three releases count up from 0 to 3, past the initial 2.
    gate->release();
    gate->release();
    gate->release();
    settle();
    EXPECT_EQ(gate->availablePermits(), 3);
}
