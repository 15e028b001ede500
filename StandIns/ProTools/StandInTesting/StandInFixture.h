#pragma once
// Tests against the stand-in over real gRPC: the test thread runs the main executor.
#include "NorviProToolsKit/Client/GRPCChannelPTSLTransport.h"
#include "NorviProToolsKit/Client/GRPCPTSLClient.h"
#include "NorviProToolsKit/Errors/PTSLError.h"
#include "NorviProToolsKit/Errors/PTSLExtensionError.h"

#include "StandIns/ProTools/ProToolsStandIn.h"

#include "KadroShared/Testing/RunToEnd.h"
#include "KadroShared/Testing/ScopedMainExecutor.h"

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/use_future.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace norvi::protools::testing {

class StandInFixture : public ::testing::Test {
protected:
    void SetUp() override {
        mainScope.emplace(io.get_executor());
        standIn.start();
    }

    std::unique_ptr<GRPCChannelPTSLTransport> transportTo(std::uint16_t port) {
        return std::make_unique<GRPCChannelPTSLTransport>("127.0.0.1", port);
    }

    std::shared_ptr<GRPCPTSLClient> makeClient(PTSLHeaderVersion preferred = PTSLHeaderVersion::current()) {
        return GRPCPTSLClient::make("127.0.0.1", standIn.port(), transportTo(standIn.port()), "test",
                                    preferred);
    }

    // Runs `work` on the main executor until it ends; rethrows its error.
    template <class T> T run(asio::awaitable<T> work) {
        if constexpr (std::is_void_v<T> || std::is_default_constructible_v<T>) {
            return kadro::testing::runToEnd(io, std::move(work));
        } else {
            // A future needs a value to stand in until the result arrives.
            auto held = [](asio::awaitable<T> w) -> asio::awaitable<std::optional<T>> {
                co_return co_await std::move(w);
            };
            return std::move(*run(held(std::move(work))));
        }
    }

    // The `Error` that `work` fails with; when it succeeds, fails the test expecting `expected` and gives
    // `otherwise`.
    template <class T, class Error>
    Error failureAs(asio::awaitable<T> work, Error otherwise, const char* expected) {
        try {
            run(std::move(work));
        } catch (const Error& error) {
            return error;
        }
        ADD_FAILURE() << "expected " << expected;
        return otherwise;
    }

    // The error `work` fails with; fails the test when it succeeds.
    template <class T> PTSLError failure(asio::awaitable<T> work) {
        return failureAs(std::move(work), PTSLError::commandFailed("no error"), "a PTSLError");
    }
    // The same for the extension client.
    template <class T> PTSLExtensionError extensionFailure(asio::awaitable<T> work) {
        return failureAs(std::move(work), PTSLExtensionError::notConnected(), "a PTSLExtensionError");
    }

    asio::awaitable<PTSLResponse> perform(GRPCPTSLClient& client, PTSLCommand command,
                                          bool allowingRecovery = true,
                                          GRPCPTSLClient::Tolerance tolerating = nullptr) {
        return client.perform(command, {}, std::move(tolerating), allowingRecovery);
    }

    std::vector<standin::ReceivedRequest> requests() { return standIn.host().requests(); }

    // The requests of one command, in arrival order.
    std::vector<standin::ReceivedRequest> requestsOf(ptsl::CommandId command) {
        std::vector<standin::ReceivedRequest> out;
        for (auto& r : requests())
            if (r.command == command) out.push_back(r);
        return out;
    }

    void script(ptsl::CommandId command, standin::ScriptedReply reply) {
        standIn.host().script(command, std::move(reply));
    }

    asio::io_context io;
    // The test's main executor until the fixture goes, the one before it after.
    std::optional<kadro::testing::ScopedMainExecutor> mainScope;
    standin::ProToolsStandIn standIn;
};

} // namespace norvi::protools::testing
