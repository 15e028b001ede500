#pragma once
// Key presses and typed text as synthetic key events. Typing goes through the keyboard layout that is
// current on first use (read once): a character that one key types, without or with Shift, is sent
// as that key; any other user-perceived character (dead keys, Option, several scalars) is one key-0
// press carrying its UTF-16 units. Without a layout every character goes that way.
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Protocols/InputBackend.h"

#include <asio/awaitable.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace kadro {

class KeyboardEvents {
public:
    struct LayoutKey {
        std::uint16_t code = 0;
        bool shift = false;
        bool operator==(const LayoutKey&) const = default;
    };

    static constexpr std::uint16_t leftShiftKeyCode = 56;

    KeyboardEvents(std::shared_ptr<InputBackend> input, std::shared_ptr<Clock> clock)
        : input_(std::move(input)), clock_(std::move(clock)) {}

    // One key down and up with exactly these flags; an error line when the events cannot be made.
    asio::awaitable<void> press(std::uint16_t keyCode, std::uint64_t modifiers,
                                std::optional<std::int32_t> pid = std::nullopt) const;
    // Types `text` character by character with the layout's pauses (12 ms, 20 ms with Shift). A text
    // holding a control character (C0 or DEL) is refused with an error line and nothing is sent.
    asio::awaitable<void> type(std::string text, std::optional<std::int32_t> pid = std::nullopt) const;

    // The characters of the current layout (UTF-8) and their keys; the lowest unshifted key wins.
    using LayoutKeys = std::map<std::string, LayoutKey>;
    asio::awaitable<std::shared_ptr<const LayoutKeys>> layoutKeyCodes() const;

    const std::shared_ptr<InputBackend>& input() const { return input_; }

private:
    asio::awaitable<bool> post(std::uint16_t keyCode, bool down, std::uint64_t flags,
                               std::optional<std::int32_t> pid, std::u16string characters = {}) const;
    // Down then up; the error line when either cannot be made.
    asio::awaitable<void> pressLogged(std::uint16_t keyCode, std::uint64_t flags,
                                      std::optional<std::int32_t> pid) const;
    asio::awaitable<void> typeCharacter(std::string_view character, std::optional<std::int32_t> pid) const;

    std::shared_ptr<InputBackend> input_;
    std::shared_ptr<Clock> clock_;
    mutable std::mutex layoutMutex_;
    // Read on first use; a layout that could not be read is not asked for again.
    mutable std::shared_ptr<const LayoutKeys> layout_;
};

} // namespace kadro
