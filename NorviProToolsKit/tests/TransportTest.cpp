// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "NorviProToolsKit/Client/UnavailablePTSLTransport.h"
#include "StandIns/ProTools/StandInTesting/StandInFixture.h"

#include <asio/ip/tcp.hpp>

#include <chrono>
#include <thread>

using namespace norvi::protools;
using namespace norvi::protools::testing;
using namespace std::chrono_literals;

namespace {

PTSLRequest request(PTSLCommand command, std::int64_t taskId = 1) {
    return {taskId, command, "", "", PTSLHeaderVersion::current()};
}

// A loopback port with nobody listening on it.
std::uint16_t freePort() {
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
    return acceptor.local_endpoint().port();
}

asio::awaitable<std::vector<PTSLResponse>> readAll(kadro::AsyncQueue<PTSLResponse> stream) {
    std::vector<PTSLResponse> out;
    while (auto response = co_await stream.next())
        out.push_back(std::move(*response));
    co_return out;
}

using Transport = StandInFixture;

} // namespace

TEST_F(Transport, ConnectsOnTheFirstCallAndReusesTheConnection) {
    // Nothing connects before a call: a listener on the transport's port sees no one.
    asio::io_context raw;
    asio::ip::tcp::acceptor listener(raw, {asio::ip::make_address("127.0.0.1"), 0});
    listener.non_blocking(true);
    auto idle = transportTo(listener.local_endpoint().port());
    for (int i = 0; i < 20; ++i) {
        asio::error_code ec;
        asio::ip::tcp::socket socket(raw);
        listener.accept(socket, ec);
        ASSERT_EQ(ec, asio::error::would_block) << "a transport connected before its first call";
        std::this_thread::sleep_for(10ms);
    }

    script(ptsl::CId_Cut, {});
    script(ptsl::CId_Paste, {});
    auto transport = transportTo(standIn.port());
    run(transport->send(request(PTSLCommand::cut)));
    run(transport->send(request(PTSLCommand::paste)));
    auto other = transportTo(standIn.port());
    script(ptsl::CId_Cut, {});
    run(other->send(request(PTSLCommand::cut)));

    const auto seen = requests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].peer, seen[1].peer) << "the second call opened another connection";
    EXPECT_NE(seen[0].peer, seen[2].peer) << "two transports shared a connection";
}

TEST_F(Transport, RepliesAreCarriedUnchanged) {
    standin::ScriptedReply reply;
    reply.status = 5;
    reply.body = R"({"session_name":"Reel 1"})";
    reply.errorJSON = R"({"errors":[]})";
    script(ptsl::CId_GetSessionName, reply);
    auto transport = transportTo(standIn.port());
    const auto response =
        run(transport->send({9, PTSLCommand::getSessionName, "abc", "", PTSLHeaderVersion::legacy(5)}));
    EXPECT_EQ(response.bodyJSON, reply.body);
    EXPECT_EQ(response.errorJSON, reply.errorJSON);
    EXPECT_EQ(response.status, PTSLTaskStatus::waitingForUserInput);
    EXPECT_EQ(response.hostVersion, (PTSLVersion{2025, 10, 0}));

    const auto seen = requests().at(0);
    EXPECT_EQ(seen.taskId, "9");
    EXPECT_EQ(seen.command, ptsl::CId_GetSessionName);
    EXPECT_EQ(seen.sessionId, "abc");
    EXPECT_EQ(seen.version, 5);
}

TEST_F(Transport, GrpcFailuresBecomeConnectionFailures) {
    const std::pair<standin::GrpcFailure, std::string> cases[] = {
        {{14, ""}, "gRPC status unavailable (14)"},
        {{13, "host exploded"}, "host exploded"},
    };
    auto transport = transportTo(standIn.port());
    for (const auto& [scripted, text] : cases) {
        standin::ScriptedReply reply;
        reply.failure = scripted;
        script(ptsl::CId_Cut, reply);
        EXPECT_EQ(failure(transport->send(request(PTSLCommand::cut))), PTSLError::connectionFailed(text));
    }
}

TEST_F(Transport, ReplyOverFourMebibytesFailsItsCall) {
    standin::ScriptedReply large;
    large.padBodyTo = 4 * 1024 * 1024 + 1;
    script(ptsl::CId_ExportSessionInfoAsText, large);
    standin::ScriptedReply fits;
    fits.padBodyTo = 4 * 1024 * 1024 - 64;
    script(ptsl::CId_ExportSessionInfoAsText, fits);

    auto transport = transportTo(standIn.port());
    const auto error = failure(transport->send(request(PTSLCommand::exportSessionInfoAsText)));
    EXPECT_EQ(error.kind(), PTSLError::Kind::connectionFailed);
    EXPECT_NE(error.message().find("larger than max"), std::string::npos) << error.message();
    // The channel stays usable.
    EXPECT_EQ(run(transport->send(request(PTSLCommand::exportSessionInfoAsText))).bodyJSON.size(),
              fits.padBodyTo);
}

TEST_F(Transport, StreamDeliversEveryReplyThenEnds) {
    standin::StreamScript stream;
    for (int i = 0; i < 3; ++i) {
        standin::ScriptedReply reply;
        reply.status = i < 2 ? 2 : 3;
        reply.body = R"({"n":)" + std::to_string(i) + "}";
        stream.replies.push_back(reply);
    }
    standIn.host().scriptStream(ptsl::CId_PollEvents, stream);
    auto transport = transportTo(standIn.port());
    const auto responses = run(readAll(transport->stream(request(PTSLCommand::pollEvents))));
    ASSERT_EQ(responses.size(), 3u);
    EXPECT_EQ(responses[0].bodyJSON, R"({"n":0})");
    EXPECT_EQ(responses[2].status, PTSLTaskStatus::completed);
    EXPECT_TRUE(requests().at(0).streaming);
}

TEST_F(Transport, StreamEndsWithTheCallsFailure) {
    standin::StreamScript stream;
    stream.replies.resize(2);
    stream.replies[1].failure = standin::GrpcFailure{14, ""};
    standIn.host().scriptStream(ptsl::CId_PollEvents, stream);
    auto transport = transportTo(standIn.port());
    auto queue = transport->stream(request(PTSLCommand::pollEvents));
    EXPECT_TRUE(run(queue.next()).has_value());
    EXPECT_EQ(failure(queue.next()), PTSLError::connectionFailed("gRPC status unavailable (14)"));
}

TEST_F(Transport, ConsumerThatStopsReadingCancelsTheCall) {
    standin::StreamScript stream;
    stream.replies.resize(1);
    stream.keepOpen = true;
    standIn.host().scriptStream(ptsl::CId_PollEvents, stream);
    auto transport = transportTo(standIn.port());
    auto queue = std::make_unique<kadro::AsyncQueue<PTSLResponse>>(
        transport->stream(request(PTSLCommand::pollEvents)));
    EXPECT_TRUE(run(queue->next()).has_value());
    EXPECT_FALSE(requests().at(0).cancelled);
    queue.reset(); // the consumer drops the stream
    EXPECT_TRUE(standIn.host().waitForCancelledCall(10s)) << "the stand-in never saw the call cancelled";
}

TEST_F(Transport, AbsentHostFailsAtOnceAndTheSameClientWorksOnceItListens) {
    const auto port = freePort();
    auto client =
        GRPCPTSLClient::make("127.0.0.1", port, transportTo(port), "test", PTSLHeaderVersion::current());
    // Fails rather than waiting for a host that is not there.
    const auto error = failure(client->connect("Co", "App"));
    EXPECT_EQ(error.kind(), PTSLError::Kind::connectionFailed);
    EXPECT_NE(error.message().find("connect"), std::string::npos) << error.message();

    standin::ProToolsStandIn late;
    late.start(port);
    // The channel retries with gRPC's own back-off; calls fail fast until then.
    bool connected = false;
    for (int attempt = 0; attempt < 100 && !connected; ++attempt) {
        try {
            run(client->connect("Co", "App"));
            connected = true;
        } catch (const PTSLError&) {
            std::this_thread::sleep_for(100ms);
        }
    }
    EXPECT_TRUE(connected);
    EXPECT_EQ(late.host().connectionCount(), 1u);
}

TEST(UnavailableTransport, FailsEveryCall) {
    asio::io_context io;
    UnavailablePTSLTransport transport;
    auto sent = asio::co_spawn(io, transport.send(request(PTSLCommand::cut)), asio::use_future);
    auto stream = transport.stream(request(PTSLCommand::pollEvents));
    auto next = asio::co_spawn(io, stream.next(), asio::use_future);
    io.run();
    EXPECT_THROW(sent.get(), PTSLError);
    try {
        next.get();
        ADD_FAILURE() << "the stream did not end with an error";
    } catch (const PTSLError& error) {
        EXPECT_EQ(error, PTSLError::notConnected());
    }
}
