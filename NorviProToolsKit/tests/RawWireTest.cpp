// The raw client's gRPC wire against the stand-in: one kept channel, time limits, stream endings and
// the call cancelled when its stream is dropped.
#include "NorviProToolsKit/Client/GRPCPTSLWire.h"

#include "StandIns/ProTools/StandInTesting/StandInFixture.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using norvi::protools::GRPCPTSLWire;

class GRPCPTSLWireTest : public norvi::protools::testing::StandInFixture {
protected:
    void SetUp() override {
        StandInFixture::SetUp();
        wire = std::make_unique<GRPCPTSLWire>("127.0.0.1", standIn.port());
    }

    static ptsl::Request request(ptsl::CommandId command) {
        ptsl::Request r;
        r.mutable_header()->set_command(command);
        return r;
    }

    static standin::ScriptedReply progress(int value) {
        standin::ScriptedReply r;
        r.status = 2;
        r.progress = value;
        return r;
    }

    // The progress of every reply of a stream, and the text of its error (empty when it ended normally).
    std::pair<std::vector<int>, std::string> drain(AsyncQueue<ptsl::Response> stream) {
        // Declared outside the try block so that the replies read before a failure are still
        // returned with the error text.
        std::vector<int> seen;
        try {
            for (;;) {
                auto next = run(stream.next());
                if (!next) return {seen, ""};
                seen.push_back(next->header().progress());
            }
        } catch (const std::exception& error) {
            return {seen, error.what()};
        }
    }

    std::unique_ptr<GRPCPTSLWire> wire;
};

TEST_F(GRPCPTSLWireTest, CallsShareOneChannel) {
    run(wire->send(request(ptsl::CId_RegisterConnection), std::chrono::seconds(30)));
    run(wire->send(request(ptsl::CId_HostReadyCheck), std::chrono::seconds(30)));
    const auto received = requests();
    // Asserted, not expected, because the next line indexes both entries. A second connection
    // would come from another client port, so equal peers show that the channel was kept.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].peer, received[1].peer);
}

TEST_F(GRPCPTSLWireTest, PassedTimeLimitSaysDeadline) {
    standin::ScriptedReply slow;
    // The reply comes after 5 seconds and the limit is 50 milliseconds, so the call can end in
    // time only by its limit.
    slow.delay = std::chrono::seconds(5);
    script(ptsl::CId_HostReadyCheck, slow);
    try {
        run(wire->send(request(ptsl::CId_HostReadyCheck), std::chrono::milliseconds(50)));
        ADD_FAILURE() << "the call should pass its time limit";
    } catch (const std::exception& error) {
        // Leaving out the first letter matches both "Deadline" and "deadline".
        EXPECT_NE(std::string(error.what()).find("eadline"), std::string::npos) << error.what();
    }
}

TEST_F(GRPCPTSLWireTest, StreamsEndWithTheCallsStatus) {
    standIn.host().scriptStream(ptsl::CId_Import, {{progress(10), progress(20), progress(30)}, false});
    EXPECT_EQ(drain(wire->stream(request(ptsl::CId_Import))),
              std::pair(std::vector{10, 20, 30}, std::string()));

    // The failure follows one good reply: the reader must get 10 first and the error text
    // afterwards, instead of losing the reply.
    standin::ScriptedReply broken;
    broken.failure = standin::GrpcFailure{13, "stream broke"};
    standIn.host().scriptStream(ptsl::CId_Import, {{progress(10), broken}, false});
    EXPECT_EQ(drain(wire->stream(request(ptsl::CId_Import))),
              std::pair(std::vector{10}, std::string("stream broke")));
}

TEST_F(GRPCPTSLWireTest, DroppingTheStreamCancelsTheCall) {
    // The inner scope destroys the stream after one reply, and that alone must cancel the call.
    // The host then has up to 5 seconds to notice it.
    standIn.host().scriptStream(ptsl::CId_Import, {{progress(10)}, true});
    {
        auto stream = wire->stream(request(ptsl::CId_Import));
        EXPECT_EQ(run(stream.next())->header().progress(), 10);
    }
    EXPECT_TRUE(standIn.host().waitForCancelledCall(std::chrono::seconds(5)));
}

TEST_F(GRPCPTSLWireTest, LargeRepliesArrive) {
    standin::ScriptedReply large;
    // This is 8 MiB, above gRPC's default receive limit of 4 MiB, so the reply arrives only if the
    // client's channel allows larger messages.
    large.padBodyTo = 8 * 1024 * 1024;
    script(ptsl::CId_ExportSessionInfoAsText, large);
    const auto reply = run(wire->send(request(ptsl::CId_ExportSessionInfoAsText), std::chrono::seconds(30)));
    EXPECT_GE(reply.response_body_json().size(), 8u * 1024 * 1024);
}

} // namespace
} // namespace kadro
