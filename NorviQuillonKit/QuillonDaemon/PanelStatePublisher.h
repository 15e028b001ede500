#pragma once
#include "NorviQuillonKit/QuillonWire/PanelCodec.h"

#include <asio/awaitable.hpp>
#include <functional>

namespace quillon {

// Pushes state frames to the panels that subscribed. Copies share the sender; it refers to its
// server without keeping it alive, and does nothing once the server is gone or stopped.
class PanelStatePublisher {
public:
    using Send = std::function<asio::awaitable<void>(Bytes)>;

    explicit PanelStatePublisher(Send send) : send_(std::move(send)) {}

    // The bytes become the body of one state frame, unchanged.
    asio::awaitable<void> publish(Bytes payload) const { co_await send_(std::move(payload)); }

    // Encoded as a binary property list; a value that cannot be encoded sends nothing.
    template <class T> asio::awaitable<void> publishValue(const T& value) const {
        Bytes payload;
        try {
            payload = PanelCodec::encode(value);
        } catch (const std::exception&) {
            co_return;
        }
        co_await send_(std::move(payload));
    }

private:
    Send send_;
};

} // namespace quillon
