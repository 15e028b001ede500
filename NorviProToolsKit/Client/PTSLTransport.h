#pragma once
#include "NorviProToolsKit/Envelope/PTSLRequest.h"
#include "NorviProToolsKit/Envelope/PTSLResponse.h"

#include "KadroShared/Core/Async/AsyncQueue.h"

#include <asio/awaitable.hpp>

namespace norvi::protools {

// How the client reaches the scripting service.
class PTSLTransport {
public:
    virtual ~PTSLTransport() = default;

    // One request in, one reply out; fails with PTSLError (connectionFailed, notConnected).
    virtual asio::awaitable<PTSLResponse> send(PTSLRequest request) = 0;

    // Returns at once a stream of the replies, which ends normally or with a PTSLError. When the
    // consumer stops reading (cancelled or dropped), the call is cancelled.
    virtual kadro::AsyncQueue<PTSLResponse> stream(PTSLRequest request) = 0;
};

} // namespace norvi::protools
