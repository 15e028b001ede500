/*
 * Adapts the transport interface to gRPC: a request becomes a protobuf message, goes out through
 * the one GRPCPTSLCalls object, and its replies are mapped back with the command that asked for
 * them. A unary send lets failures reach its awaiter as exceptions, while a stream reports a
 * PTSLError raised during setup through the queue it returns.
 */
#include "NorviProToolsKit/Client/GRPCChannelPTSLTransport.h"

#include "NorviProToolsKit/Client/GRPCPTSLCalls.h"
#include "NorviProToolsKit/Client/PTSLEnvelopeMapping.h"
#include "NorviProToolsKit/Errors/PTSLError.h"

#include <grpcpp/grpcpp.h>

#include <climits>

namespace norvi::protools {

namespace {

GRPCPTSLChannelSettings typedClientChannel() {
    GRPCPTSLChannelSettings settings;
    // The idle timeout comes to 1,800,000 ms, which is thirty minutes without calls before the
    // channel drops its connection.
    settings.integerArguments = {
        {GRPC_ARG_CLIENT_IDLE_TIMEOUT_MS, 30 * 60 * 1000},
        {GRPC_ARG_KEEPALIVE_TIME_MS, INT_MAX}, // no pings
        {GRPC_ARG_KEEPALIVE_TIMEOUT_MS, 20 * 1000},
        {GRPC_ARG_HTTP2_STREAM_LOOKAHEAD_BYTES, 8 * 1024 * 1024},
        {GRPC_ARG_HTTP2_MAX_FRAME_SIZE, 16384},
    };
    return settings;
}

} // namespace

GRPCChannelPTSLTransport::GRPCChannelPTSLTransport(std::string host, std::int64_t port)
    : calls_(std::make_unique<GRPCPTSLCalls>(std::move(host), port, typedClientChannel())) {}

GRPCChannelPTSLTransport::~GRPCChannelPTSLTransport() = default;

asio::awaitable<PTSLResponse> GRPCChannelPTSLTransport::send(PTSLRequest request) {
    auto message = PTSLEnvelopeMapping::makeRequest(request);
    // No deadline is set, so the call lasts until a reply, a failure or a cancellation.
    auto call = calls_->send(std::move(message), std::nullopt);
    const auto reply = co_await std::move(call);
    co_return PTSLEnvelopeMapping::makeResponse(reply, request.command);
}

kadro::AsyncQueue<PTSLResponse> GRPCChannelPTSLTransport::stream(PTSLRequest request) {
    try {
        const auto message = PTSLEnvelopeMapping::makeRequest(request);
        // The command is captured by value because the mapping runs on the calls' thread, possibly
        // after this function has returned and its request is gone.
        return calls_->stream<PTSLResponse>(message, [command = request.command](const ptsl::Response& r) {
            return PTSLEnvelopeMapping::makeResponse(r, command);
        });
    } catch (const PTSLError& error) {
        kadro::AsyncQueue<PTSLResponse> failed;
        failed.producer().finish(std::make_exception_ptr(error));
        return failed;
    }
}

std::string GRPCChannelPTSLTransport::failureText(int statusCode, const std::string& statusMessage) {
    return GRPCPTSLCalls::failureText(statusCode, statusMessage);
}

} // namespace norvi::protools
