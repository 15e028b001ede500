#pragma once
// The keys the automation presses, by the platform's virtual key code (a physical key position).
#include <array>
#include <cstdint>
#include <optional>

namespace kadro {

enum class KeyboardKey : std::uint16_t {
    a = 0,
    w = 13,
    p = 35,
    semicolon = 41,
    returnKey = 36,
    period = 47,
    tab = 48,
    deleteKey = 51,
    escape = 53,
    enter = 76,
    right = 124,
    down = 125,
    up = 126,
};

inline constexpr std::array<KeyboardKey, 13> allKeyboardKeys = {
    KeyboardKey::a,         KeyboardKey::w,      KeyboardKey::p,     KeyboardKey::semicolon,
    KeyboardKey::returnKey, KeyboardKey::period, KeyboardKey::tab,   KeyboardKey::deleteKey,
    KeyboardKey::escape,    KeyboardKey::enter,  KeyboardKey::right, KeyboardKey::down,
    KeyboardKey::up};

constexpr std::uint16_t keyCode(KeyboardKey key) {
    return static_cast<std::uint16_t>(key);
}

// The named key of a code; none for any other code.
constexpr std::optional<KeyboardKey> keyboardKey(std::uint16_t code) {
    for (KeyboardKey key : allKeyboardKeys)
        if (keyCode(key) == code) return key;
    return std::nullopt;
}

} // namespace kadro
