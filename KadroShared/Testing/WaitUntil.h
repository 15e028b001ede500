#pragma once
// Test-only: waiting in real time until a condition holds, without a fixed sleep. Between checks a
// turn lets the work go on: a short sleep, a turn of an io_context, or a turn of an event loop.
#include <asio/io_context.hpp>

#include <chrono>
#include <thread>

namespace kadro::testing {

// Checks `done`, calling `turn` between checks, until it holds or `bound` of real time passed;
// whether it held.
template <class Done, class Turn> bool waitUntil(Done&& done, std::chrono::milliseconds bound, Turn&& turn) {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        turn();
    }
    return true;
}

// Sleeps `step` between checks, for work on other threads or in other processes.
template <class Done>
bool waitUntil(Done&& done, std::chrono::milliseconds bound = std::chrono::seconds(30),
               std::chrono::milliseconds step = std::chrono::milliseconds(5)) {
    return waitUntil(done, bound, [step] { std::this_thread::sleep_for(step); });
}

// Turns the event loop of `Application` (a type with Qt's static `processEvents(flags, milliseconds)`)
// between checks, for work posted to the main thread.
template <class Application, class Done>
bool pumpUntil(Done&& done, std::chrono::milliseconds bound = std::chrono::seconds(30)) {
    return waitUntil(done, bound, [] { Application::processEvents({}, 5); });
}

// Turns `io` between checks, for coroutines whose work goes on after they return or that the test
// steers from outside.
template <class Done>
bool runUntil(asio::io_context& io, Done&& done, std::chrono::milliseconds bound = std::chrono::seconds(10)) {
    return waitUntil(done, bound, [&io] {
        io.restart();
        io.run_for(std::chrono::milliseconds(5));
    });
}

} // namespace kadro::testing
