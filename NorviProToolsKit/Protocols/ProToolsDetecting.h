#pragma once
#include <asio/awaitable.hpp>

namespace norvi::protools {

// Whether Pro Tools is running. Never fails.
class ProToolsDetecting {
public:
    virtual ~ProToolsDetecting() = default;
    virtual asio::awaitable<bool> isProToolsRunning() = 0;
};

} // namespace norvi::protools
