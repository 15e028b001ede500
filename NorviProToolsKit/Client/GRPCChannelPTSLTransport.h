#pragma once
#include "NorviProToolsKit/Client/PTSLTransport.h"

#include <cstdint>
#include <memory>
#include <string>

namespace norvi::protools {

class GRPCPTSLCalls;

// gRPC over plaintext HTTP/2 to the scripting service. The channel is made on the first call and kept;
// all calls share its one connection. Completions are read on the transport's own thread and resume
// the caller on its executor. Releasing the transport cancels calls still in flight, waits for them,
// and stops the thread; it must not happen on that thread.
class GRPCChannelPTSLTransport final : public PTSLTransport {
public:
    GRPCChannelPTSLTransport(std::string host, std::int64_t port);
    ~GRPCChannelPTSLTransport() override;

    asio::awaitable<PTSLResponse> send(PTSLRequest request) override;
    kadro::AsyncQueue<PTSLResponse> stream(PTSLRequest request) override;

    // The text of a failed call (GRPCPTSLCalls::failureText).
    static std::string failureText(int statusCode, const std::string& statusMessage);

private:
    std::unique_ptr<GRPCPTSLCalls> calls_;
};

} // namespace norvi::protools
