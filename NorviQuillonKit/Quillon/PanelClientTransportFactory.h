#pragma once
#include "NorviQuillonKit/Quillon/PanelClientTransport.h"

#include <asio/awaitable.hpp>
#include <filesystem>
#include <memory>

namespace quillon {

// Opens connections to the daemon's socket.
class PanelClientTransportFactory {
public:
    virtual ~PanelClientTransportFactory() = default;

    // A connected transport bound to the calling coroutine's executor.
    // Throws QuillonError::connectFailed.
    virtual asio::awaitable<std::shared_ptr<PanelClientTransport>>
    connect(const std::filesystem::path& socket) = 0;
};

} // namespace quillon
