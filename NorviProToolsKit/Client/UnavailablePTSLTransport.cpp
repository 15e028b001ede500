/*
 * Reports the same notConnected error in two ways: thrown inside the awaitable, or as the end of
 * the returned queue.
 */
#include "NorviProToolsKit/Client/UnavailablePTSLTransport.h"

#include "NorviProToolsKit/Errors/PTSLError.h"

namespace norvi::protools {

asio::awaitable<PTSLResponse> UnavailablePTSLTransport::send(PTSLRequest) {
    throw PTSLError::notConnected();
    // Never reached; co_return makes this a coroutine, so the error surfaces when awaited, not at
    // the call.
    co_return PTSLResponse{};
}

kadro::AsyncQueue<PTSLResponse> UnavailablePTSLTransport::stream(PTSLRequest) {
    kadro::AsyncQueue<PTSLResponse> queue;
    queue.producer().finish(std::make_exception_ptr(PTSLError::notConnected()));
    return queue;
}

} // namespace norvi::protools
