#pragma once
// Mouse clicks as synthetic events at the system's input level.
#include "KadroShared/Core/Protocols/InputBackend.h"

#include <asio/awaitable.hpp>

#include <memory>
#include <optional>
#include <utility>

namespace kadro {

class MouseEvents {
public:
    enum class Button : std::int64_t { left = 0, right = 1, center = 2 };

    // Right-button events for the right button; left-button events carrying the button's number for
    // any other. Both get exactly `modifiers`.
    static std::optional<std::pair<MouseEvent, MouseEvent>> clickEvents(AXPoint at, Button button,
                                                                        std::uint64_t modifiers);
    // A left click, down then up; an error line when it cannot be posted.
    static asio::awaitable<void> click(std::shared_ptr<InputBackend> input, AXPoint at, std::uint64_t modifiers);
};

} // namespace kadro
