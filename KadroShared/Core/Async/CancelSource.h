#pragma once
#include "KadroShared/Core/Async/CancelToken.h"

#include <stop_token>

namespace kadro {

// The side of a cancellation that requests it; hands out tokens that observe it.
class CancelSource {
public:
    CancelToken token() const { return CancelToken(source_.get_token()); }
    // Returns true for the call that actually cancelled.
    bool cancel() noexcept { return source_.request_stop(); }
    bool isCancelled() const noexcept { return source_.stop_requested(); }

private:
    std::stop_source source_;
};

} // namespace kadro
