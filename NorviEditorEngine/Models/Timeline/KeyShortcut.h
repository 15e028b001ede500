#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>

class QKeyEvent;
class QString;

namespace norvi::editor {

// A key combination: one lower-case character (a special key's own character) and at most the
// command, option, control and shift modifiers.
struct KeyShortcut {
    enum class Modifier { capsLock, shift, control, option, command, numericPad, help, function };
    using Modifiers = std::set<Modifier>;

    // The characters that stand for the twelve special keys.
    struct Key {
        static const std::string returnKey, tab, space, deleteKey, escape, home, forwardDelete, end,
            leftArrow, rightArrow, downArrow, upArrow;
    };

    std::string character;
    Modifiers modifiers;

    // Keeps the first character of `key`, lower-cased, and the four modifiers a combination may hold.
    KeyShortcut(const std::string& key, const Modifiers& modifiers = {});

    // From a key press: Ctrl plays command, Alt option, Meta control. Special keys are known by their Qt
    // key; other keys by their text, or their key when the text is a control character. Nothing for a
    // key without a character (a dead key).
    static std::optional<KeyShortcut> from(int qtKey, const QString& text, std::uint32_t qtModifiers);
    static std::optional<KeyShortcut> from(const QKeyEvent& event);

    // The modifier glyphs in the order ⌃⌥⇧⌘, then the key's glyph or its upper-cased character.
    std::string displayString() const;

    bool operator==(const KeyShortcut&) const = default;
};

} // namespace norvi::editor

template <> struct std::hash<norvi::editor::KeyShortcut> {
    std::size_t operator()(const norvi::editor::KeyShortcut& shortcut) const noexcept;
};
