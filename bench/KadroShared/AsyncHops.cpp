// The cost of the async layer's steps against a plain post: a hop onto a strand and back through
// `isolated`, and a wait under `withTimeout` on the continuous clock for an operation that ends at
// once. Each iteration runs 1,000 steps on one thread.
#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/Isolated.h"
#include "KadroShared/Core/Async/TaskGroup.h"
#include "KadroShared/Core/Async/WithTimeout.h"

#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <benchmark/benchmark.h>

namespace {

using namespace std::chrono_literals;
constexpr int steps = 1000;

asio::awaitable<void> plainPost() {
    co_await asio::post(co_await asio::this_coro::executor, asio::use_awaitable);
}

asio::awaitable<void> posts() {
    for (int i = 0; i < steps; ++i)
        co_await plainPost();
}

asio::awaitable<void> strandHops(kadro::Strand strand) {
    for (int i = 0; i < steps; ++i) {
        auto body = []() -> asio::awaitable<int> { co_return 1; };
        co_await kadro::isolated(strand, body());
    }
}

asio::awaitable<void> timedWaits() {
    auto& clock = *kadro::ContinuousClock::shared();
    for (int i = 0; i < steps; ++i) {
        auto operation = plainPost();
        co_await kadro::withTimeout(clock, 1h, std::move(operation));
    }
}

template <class Make> void run(benchmark::State& state, Make make) {
    for (auto _ : state) {
        asio::io_context io;
        kadro::TaskGroup tasks(io.get_executor());
        tasks.spawn(make(io), "async hops");
        io.run();
    }
    state.SetItemsProcessed(state.iterations() * steps);
}

void PlainPost(benchmark::State& state) {
    run(state, [](asio::io_context&) { return posts(); });
}

void StrandHop(benchmark::State& state) {
    run(state, [](asio::io_context& io) { return strandHops(asio::make_strand(kadro::Executor(io.get_executor()))); });
}

void TimedWait(benchmark::State& state) {
    run(state, [](asio::io_context&) { return timedWaits(); });
}

} // namespace

BENCHMARK(PlainPost)->Unit(benchmark::kMicrosecond);
BENCHMARK(StrandHop)->Unit(benchmark::kMicrosecond);
BENCHMARK(TimedWait)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
