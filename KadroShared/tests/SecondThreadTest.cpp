// The second thread runs one caller's job at a time, beside the caller, and is free again once the
// caller lets go of it.
#include "KadroShared/Core/Utils/SecondThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace kadro {

TEST(SecondThread, RunsOneCallersJobBesideItAndIsFreeOnceLetGo) {
    auto& second = SecondThread::shared();
    std::atomic<bool> release{false};
    std::thread::id ranOn;
    {
        auto running = second.tryRun([&]() noexcept {
            ranOn = std::this_thread::get_id();
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        ASSERT_TRUE(running);
        EXPECT_TRUE(second.busy());
        EXPECT_FALSE(second.tryRun([]() noexcept {})) << "a second caller's job taken while held";
        release = true;
        running->wait();
        EXPECT_NE(ranOn, std::this_thread::get_id());
        EXPECT_TRUE(second.busy()) << "let go before its holder let go";
    }
    EXPECT_FALSE(second.busy());
    bool ran = false;
    second.tryRun([&]() noexcept { ran = true; }); // destroyed at once: waits for the job
    EXPECT_TRUE(ran);
}

} // namespace kadro
