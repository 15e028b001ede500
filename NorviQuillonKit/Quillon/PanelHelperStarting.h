#pragma once
#include <asio/awaitable.hpp>
#include <functional>

namespace quillon {

// Gets the helper application that hosts the daemon installed and started.
class PanelHelperStarting {
public:
    virtual ~PanelHelperStarting() = default;

    // True when the helper is installed where the daemon is expected and has been started; false
    // when that could not be done. Never fails.
    virtual asio::awaitable<bool> installAndStart() = 0;
};

// A launcher given as a function.
struct PanelHelperStart final : PanelHelperStarting {
    std::function<asio::awaitable<bool>()> body;

    explicit PanelHelperStart(std::function<asio::awaitable<bool>()> body) : body(std::move(body)) {}
    asio::awaitable<bool> installAndStart() override { return body(); }
};

} // namespace quillon
