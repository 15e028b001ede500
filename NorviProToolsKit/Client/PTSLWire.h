#pragma once
// The raw client's channel to the scripting service: envelopes in, envelopes out. It knows nothing of
// commands or bodies. Failures of the channel or of a call (a gRPC status other than OK, a passed time
// limit, whose text then contains "deadline") reach the caller as exceptions with the runtime's text.
#include "KadroShared/Core/Async/AsyncQueue.h"
#include "KadroShared/Core/Async/Clock.h"

#include "Proto/ptsl.pb.h"

#include <asio/awaitable.hpp>

namespace norvi::protools {

class PTSLWire {
public:
    virtual ~PTSLWire() = default;

    // One unary call with a time limit.
    virtual asio::awaitable<ptsl::Response> send(ptsl::Request request, kadro::Duration timeout) = 0;
    // Returns at once the replies of one server-streaming call (no time limit), which end normally or
    // with the call's error. Dropping the stream, or cancelling its reader, cancels the call.
    virtual kadro::AsyncQueue<ptsl::Response> stream(ptsl::Request request) = 0;
};

} // namespace norvi::protools
