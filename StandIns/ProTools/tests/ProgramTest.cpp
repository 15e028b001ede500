// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "NorviProToolsKit/Client/GRPCChannelPTSLTransport.h"
#include "NorviProToolsKit/Client/GRPCPTSLClient.h"
#include "NorviProToolsKit/Errors/PTSLError.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/HelperProcess.h"

#include <asio/co_spawn.hpp>
#include <asio/experimental/awaitable_operators.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_future.hpp>
#include <gtest/gtest.h>
#include "KadroShared/Testing/BuildPaths.h"

using namespace std::chrono_literals;
using namespace asio::experimental::awaitable_operators;

namespace {

const std::filesystem::path program = kadro::testing::build::standInProgram;

kadro::HelperProcess::Exited runToEnd(asio::io_context& io, std::vector<std::string> arguments) {
    kadro::HelperProcess process(program, std::move(arguments), {});
    auto outcome = asio::co_spawn(io, process.run(30s), asio::use_future);
    io.run();
    return std::get<kadro::HelperProcess::Exited>(outcome.get());
}

// Registers with the program once it listens; gives up after about ten seconds.
asio::awaitable<bool> registerWith(std::uint16_t port) {
    auto client = norvi::protools::GRPCPTSLClient::make(
        "127.0.0.1", port, std::make_unique<norvi::protools::GRPCChannelPTSLTransport>("127.0.0.1", port),
        "program", norvi::protools::PTSLHeaderVersion::current());
    asio::steady_timer pause(co_await asio::this_coro::executor);
    for (int attempt = 0; attempt < 100; ++attempt) {
        try {
            auto work = client->connect("Co", "App");
            co_await std::move(work);
            co_return client->hostVersion() == norvi::protools::PTSLVersion{2024, 6, 1};
        } catch (const norvi::protools::PTSLError&) {
        }
        pause.expires_after(100ms);
        co_await pause.async_wait(asio::use_awaitable);
    }
    co_return false;
}

} // namespace

TEST(StandInProgram, SaysWhatItIs) {
    asio::io_context io;
    const auto help = runToEnd(io, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.stdout.find("test double of Pro Tools' scripting service"), std::string::npos)
        << help.stdout;
    EXPECT_NE(help.stdout.find("not Pro Tools"), std::string::npos);

    io.restart();
    const auto wrong = runToEnd(io, {"--port", "70000"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.stderr.find("not a port: 70000"), std::string::npos) << wrong.stderr;
}

TEST(StandInProgram, ServesTheScriptingServiceOnItsPort) {
    asio::io_context io;
    kadro::MainExecutor::install(io.get_executor());
    std::uint16_t port = 0;
    {
        asio::ip::tcp::acceptor probe(io, {asio::ip::make_address("127.0.0.1"), 0});
        port = probe.local_endpoint().port();
    }
    kadro::HelperProcess process(program, {"--port", std::to_string(port), "--host-version", "2024.6.1"}, {});
    // The program serves until it is stopped; registering first ends the race and stops it.
    auto both = asio::co_spawn(io, process.run(60s) || registerWith(port), asio::use_future);
    io.run();
    const auto outcome = both.get();
    ASSERT_TRUE(std::holds_alternative<bool>(outcome)) << "the program ended before a client could register";
    EXPECT_TRUE(std::get<bool>(outcome));
}
