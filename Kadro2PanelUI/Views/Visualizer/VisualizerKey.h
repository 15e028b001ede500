#pragma once
// One key-down as the visualiser's shortcuts read it: the hardware key code of the host's keyboard
// layout, the unmodified character lower-cased, and the four modifiers.
#include <cstdint>
#include <string>

class QKeyEvent;

namespace kadro {

struct VisualizerKey {
    struct Modifiers {
        std::uint8_t rawValue = 0;

        static constexpr std::uint8_t shift = 1, command = 2, option = 4, control = 8;

        bool contains(std::uint8_t flags) const { return (rawValue & flags) == flags; }
        bool operator==(const Modifiers&) const = default;
    };

    // The key codes the shortcuts test.
    static constexpr std::uint16_t returnKey = 36, tab = 48, space = 49, keypadEnter = 76, leftArrow = 123,
                                   rightArrow = 124, downArrow = 125, upArrow = 126;

    std::uint16_t keyCode = 0;
    std::string character;
    Modifiers modifiers;

    bool operator==(const VisualizerKey&) const = default;

    // Ctrl is command, Alt option, Meta control; the keypad's Enter is its own key.
    static VisualizerKey from(const QKeyEvent& event);
    // The key code of a Qt key; 0xFFFF for a key without one.
    static std::uint16_t codeOf(int qtKey, bool keypad);
    // The character of a Qt key without modifiers, lower-cased; empty for keys without one.
    static std::string characterOf(int qtKey);
};

} // namespace kadro
