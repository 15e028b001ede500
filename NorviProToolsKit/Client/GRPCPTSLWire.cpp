/*
 * Adapts the raw wire interface to the gRPC call layer: it chooses the channel settings, hands
 * each request to calls_ and passes the replies through without judging them.
 */
#include "NorviProToolsKit/Client/GRPCPTSLWire.h"

#include "NorviProToolsKit/Client/GRPCPTSLCalls.h"

#include <grpcpp/grpcpp.h>

namespace norvi::protools {

namespace {

// Reconnection: first wait 0.5 s, longest 2 s, at least 20 s to connect; the runtime's multiplier
// (1.6) and jitter; unlimited attempts.
GRPCPTSLChannelSettings wireChannel() {
    GRPCPTSLChannelSettings settings;
    settings.maxReceiveBytes = GRPCPTSLWire::largestReplyBytes;
    settings.integerArguments = {
        {GRPC_ARG_INITIAL_RECONNECT_BACKOFF_MS, 500},
        {GRPC_ARG_MAX_RECONNECT_BACKOFF_MS, 2000},
        {GRPC_ARG_MIN_RECONNECT_BACKOFF_MS, 20000},
    };
    return settings;
}

} // namespace

GRPCPTSLWire::GRPCPTSLWire(std::string host, std::int64_t port)
    : calls_(std::make_unique<GRPCPTSLCalls>(std::move(host), port, wireChannel())) {}

// Defined here, where GRPCPTSLCalls is a complete type; the header only forward-declares it, and
// unique_ptr cannot delete an incomplete type.
GRPCPTSLWire::~GRPCPTSLWire() = default;

asio::awaitable<ptsl::Response> GRPCPTSLWire::send(ptsl::Request request, kadro::Duration timeout) {
    auto call = calls_->send(std::move(request), timeout);
    // An asio awaitable is move-only and can be awaited once, hence the move.
    co_return co_await std::move(call);
}

kadro::AsyncQueue<ptsl::Response> GRPCPTSLWire::stream(ptsl::Request request) {
    return calls_->stream<ptsl::Response>(request, [](const ptsl::Response& r) { return r; });
}

} // namespace norvi::protools
