#pragma once
#include "NorviProToolsKit/Client/PTSLWire.h"

#include <cstdint>
#include <memory>
#include <string>

namespace norvi::protools {
class GRPCPTSLCalls;
}

namespace norvi::protools {

// Plaintext HTTP/2 to the scripting service on a channel of its own, made at the first call and kept
// (it reconnects by itself when the host returns), with one network thread and replies of up to
// 256 MiB.
class GRPCPTSLWire final : public PTSLWire {
public:
    static constexpr std::int32_t largestReplyBytes = 256 * 1024 * 1024;

    GRPCPTSLWire(std::string host, std::int64_t port);
    ~GRPCPTSLWire() override;

    asio::awaitable<ptsl::Response> send(ptsl::Request request, kadro::Duration timeout) override;
    kadro::AsyncQueue<ptsl::Response> stream(ptsl::Request request) override;

private:
    std::unique_ptr<GRPCPTSLCalls> calls_;
};

} // namespace norvi::protools
