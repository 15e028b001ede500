#pragma once
// Synthetic keyboard and mouse input of the desktop, with the platform's virtual key codes and event
// flags, the hold-back of the user's own input while synthetic events are posted, and the current
// keyboard layout's characters. Every call is a short, bounded request awaited on the caller's executor.
#include "KadroShared/Core/Protocols/AccessibilityBackend.h"

#include <asio/awaitable.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace kadro {

// Modifier flags of an event.
namespace EventFlags {
inline constexpr std::uint64_t none = 0;
inline constexpr std::uint64_t shift = 0x20000;
inline constexpr std::uint64_t control = 0x40000;
inline constexpr std::uint64_t option = 0x80000;
inline constexpr std::uint64_t command = 0x100000;
} // namespace EventFlags

struct KeyEvent {
    std::uint16_t keyCode = 0;
    bool down = true;
    std::uint64_t flags = EventFlags::none;
    // The characters the event carries in place of the key's own (UTF-16), when not empty.
    std::u16string characters;

    bool operator==(const KeyEvent&) const = default;
};

struct MouseEvent {
    enum class Type { leftDown, leftUp, rightDown, rightUp };

    Type type = Type::leftDown;
    AXPoint point;
    std::int64_t button = 0;
    std::uint64_t flags = EventFlags::none;

    bool operator==(const MouseEvent&) const = default;
};

// What each of the key codes 0 to 127 types in the current layout, without and with Shift, with
// dead keys processed from a fresh state (a dead key types nothing by itself).
struct KeyboardLayout {
    std::array<std::u16string, 128> plain;
    std::array<std::u16string, 128> shifted;
};

class InputBackend {
public:
    // Which local events a hold-back lets through (mouse, keyboard and system-defined events).
    static constexpr std::uint32_t permitAllLocalEvents = 7;
    static constexpr std::uint32_t permitNoLocalEvents = 0;

    virtual ~InputBackend() = default;

    // Whether synthetic events have a source of their own (the hold-back works on it).
    virtual asio::awaitable<bool> hasEventSource() = 0;
    // Posts at the system's input level, reaching the application in front, or to one process. False
    // when the event could not be made.
    virtual asio::awaitable<bool> postKey(KeyEvent event, std::optional<std::int32_t> processIdentifier) = 0;
    virtual asio::awaitable<bool> postMouse(MouseEvent event) = 0;

    // The event source's hold-back of the user's own input: which local events pass while it is in
    // force, and how long each synthetic event puts it in force.
    virtual asio::awaitable<void> setLocalEventsFilterDuringSuppression(std::uint32_t filter) = 0;
    virtual asio::awaitable<void> setLocalEventsSuppressionInterval(std::chrono::nanoseconds interval) = 0;

    // None when no layout can be read.
    virtual asio::awaitable<std::optional<KeyboardLayout>> currentKeyboardLayout() = 0;
};

} // namespace kadro
