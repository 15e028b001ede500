#pragma once
// The keyboard a driver types into Pro Tools with, beside the focus query it asks first.
#include "KadroApp/Automation/KeyboardKey.h"
#include "KadroShared/Core/Protocols/AccessibilityBackend.h"

#include <asio/awaitable.hpp>

#include <functional>
#include <string>

namespace kadro {

struct ProToolsKeyboard {
    std::function<asio::awaitable<bool>()> isFrontmost;
    std::function<asio::awaitable<std::string>()> frontmostBundleIdentifier;
    std::function<asio::awaitable<void>(KeyboardKey)> pressKey;
    std::function<asio::awaitable<void>()> selectAll;
    std::function<asio::awaitable<void>(std::string)> type;
    std::function<asio::awaitable<void>(AXPoint)> click;

    // Throws notFrontmost, naming the application in front, unless Pro Tools is in front.
    asio::awaitable<void> requireFront() const;
};

} // namespace kadro
