#pragma once
// The accessibility interface of the desktop: a tree of user-interface elements of other applications,
// named by ids that stay the same for as long as the element lives. Every call is a short, bounded
// request awaited on the caller's executor; an attribute that cannot be read is absent, an action that
// is refused is false.
#include <asio/awaitable.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kadro {

using AXElementId = std::uint64_t;

struct AXPoint {
    double x = 0;
    double y = 0;
    bool operator==(const AXPoint&) const = default;
};

struct AXSize {
    double width = 0;
    double height = 0;
    bool operator==(const AXSize&) const = default;
};

// The value of one attribute: none, text, a number, a Boolean, an element, a list of elements, a
// point or a size.
using AXValue = std::variant<std::monostate, std::string, double, bool, AXElementId, std::vector<AXElementId>,
                             AXPoint, AXSize>;

class AccessibilityBackend {
public:
    virtual ~AccessibilityBackend() = default;

    // The element of a running application's process; none when there is no such process.
    virtual asio::awaitable<std::optional<AXElementId>>
    applicationElement(std::int32_t processIdentifier) = 0;
    // The element that stands for the whole system (its messaging time-out is every element's default).
    virtual asio::awaitable<AXElementId> systemWideElement() = 0;

    virtual asio::awaitable<AXValue> attribute(AXElementId element, std::string name) = 0;
    // True only when the element took the value.
    virtual asio::awaitable<bool> setAttribute(AXElementId element, std::string name, AXValue value) = 0;
    // True only when the element performed the action.
    virtual asio::awaitable<bool> performAction(AXElementId element, std::string action) = 0;
    // How long calls on `element` may wait for its application from now on.
    virtual asio::awaitable<void> setMessagingTimeout(AXElementId element,
                                                      std::chrono::nanoseconds timeout) = 0;

    // Whether this process may use the accessibility interface; with `prompt`, the system asks the
    // user to allow it when it may not.
    virtual asio::awaitable<bool> isProcessTrusted(bool prompt) = 0;
};

} // namespace kadro
