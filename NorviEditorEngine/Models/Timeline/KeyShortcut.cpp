/*
 * Turns Qt key presses into comparable key combinations and shows them as text. A press is looked
 * up in a table of special keys first, then read from its text, then from its key code. Whichever
 * way it is found, the constructor normalises it, so a press and a binding written in code compare
 * and hash alike. The same table supplies the glyphs for display.
 */
#include "NorviEditorEngine/Models/Timeline/KeyShortcut.h"

#include "KadroShared/Core/Utils/UnicodeText.h"
#include "KadroShared/Models/Project/Hashing.h"

#include <QKeyEvent>
#include <QString>
#include <algorithm>
#include <array>

namespace norvi::editor {

const std::string KeyShortcut::Key::returnKey = "\r";
const std::string KeyShortcut::Key::tab = "\t";
const std::string KeyShortcut::Key::space = " ";
const std::string KeyShortcut::Key::deleteKey = "\x7f";
const std::string KeyShortcut::Key::escape = "\x1b";
const std::string KeyShortcut::Key::home = "\uF729";
const std::string KeyShortcut::Key::forwardDelete = "\uF728";
const std::string KeyShortcut::Key::end = "\uF72B";
const std::string KeyShortcut::Key::leftArrow = "\uF702";
const std::string KeyShortcut::Key::rightArrow = "\uF703";
const std::string KeyShortcut::Key::downArrow = "\uF701";
const std::string KeyShortcut::Key::upArrow = "\uF700";

namespace {

// The keypad Enter key's own character: it is not Return.
const std::string enterCharacter = "\x03";

// Ties a Qt key to the character stored in a shortcut and the glyph shown for it. The character is
// a reference, so it must name a string that outlives the table, as the static Key strings do.
struct SpecialKey {
    int qtKey;
    const std::string& character;
    const char* glyph;
};

// Built on the first call and shared afterwards. Both lookups take the first match: from()
// searches by Qt key, displayString() by character, so the two Tab rows that share a character
// must also share a glyph.
const std::array<SpecialKey, 13>& specialKeys() {
    using K = KeyShortcut::Key;
    static const std::array<SpecialKey, 13> keys{{
        {Qt::Key_Return, K::returnKey, "Return"},
        {Qt::Key_Tab, K::tab, "⇥"},
        {Qt::Key_Backtab, K::tab, "⇥"}, // Shift-Tab
        {Qt::Key_Space, K::space, "Space"},
        {Qt::Key_Backspace, K::deleteKey, "⌫"},
        {Qt::Key_Escape, K::escape, "⎋"},
        {Qt::Key_Home, K::home, "↖"},
        {Qt::Key_Delete, K::forwardDelete, "⌦"},
        {Qt::Key_End, K::end, "↘"},
        {Qt::Key_Left, K::leftArrow, "←"},
        {Qt::Key_Right, K::rightArrow, "→"},
        {Qt::Key_Down, K::downArrow, "↓"},
        {Qt::Key_Up, K::upArrow, "↑"},
    }};
    return keys;
}

std::string firstLowerCased(const std::string& text) {
    return kadro::UnicodeText::lowerCased(
        std::string_view(text).substr(0, kadro::UnicodeText::firstCharacterLength(text)));
}

// Looks at the first UTF-16 unit, so the text must not be empty; from() checks that before each
// call.
bool isControlCharacter(const QString& text) {
    const auto c = text.at(0).unicode();
    return c < 0x20 || c == 0x7f;
}

// The character a key stands for when its text does not say.
QString keyText(int qtKey) {
    // Qt numbers its non-character keys above the Unicode range, and surrogates are no characters
    // by themselves; both give an empty string.
    if (qtKey < 0x20 || qtKey > 0x10ffff || (qtKey >= 0xd800 && qtKey <= 0xdfff)) return {};
    const char32_t scalar = char32_t(qtKey);
    return QString::fromUcs4(&scalar, 1);
}

} // namespace

KeyShortcut::KeyShortcut(const std::string& key, const Modifiers& given) : character(firstLowerCased(key)) {
    // Caps Lock, keypad, help and function flags are dropped here, so they cannot stop a press
    // from equalling its binding.
    for (const auto m : {Modifier::command, Modifier::option, Modifier::control, Modifier::shift})
        if (given.contains(m)) modifiers.insert(m);
}

std::optional<KeyShortcut> KeyShortcut::from(int qtKey, const QString& text, std::uint32_t qtModifiers) {
    Modifiers modifiers;
    if (qtModifiers & Qt::ControlModifier) modifiers.insert(Modifier::command);
    if (qtModifiers & Qt::AltModifier) modifiers.insert(Modifier::option);
    if (qtModifiers & Qt::MetaModifier) modifiers.insert(Modifier::control);
    if (qtModifiers & Qt::ShiftModifier) modifiers.insert(Modifier::shift);
    const auto& keys = specialKeys();
    const auto special =
        std::find_if(keys.begin(), keys.end(), [&](const SpecialKey& k) { return k.qtKey == qtKey; });
    // Must come before the text is read: Return, Tab and Escape carry control characters, which
    // the code below would discard.
    if (special != keys.end()) return KeyShortcut(special->character, modifiers);
    // Kept out of the table, so keypad Enter does not trigger a binding on Return.
    if (qtKey == Qt::Key_Enter) return KeyShortcut(enterCharacter, modifiers);
    // With Ctrl held, the text may be a control character. Ctrl+E can arrive as 0x05; the key code
    // 0x45 then gives "E", which the constructor lower-cases to "e".
    const QString typed = !text.isEmpty() && !isControlCharacter(text) ? text : keyText(qtKey);
    if (typed.isEmpty() || isControlCharacter(typed)) return std::nullopt;
    return KeyShortcut(typed.toStdString(), modifiers);
}

std::optional<KeyShortcut> KeyShortcut::from(const QKeyEvent& event) {
    return from(event.key(), event.text(), std::uint32_t(event.modifiers()));
}

std::string KeyShortcut::displayString() const {
    std::string out;
    // The display order is spelled out because the set iterates in enum order. Command, option and
    // shift with "l" show as ⌥⇧⌘L.
    const std::array<std::pair<Modifier, const char*>, 4> glyphs{{{Modifier::control, "⌃"},
                                                                  {Modifier::option, "⌥"},
                                                                  {Modifier::shift, "⇧"},
                                                                  {Modifier::command, "⌘"}}};
    for (const auto& [modifier, glyph] : glyphs)
        if (modifiers.contains(modifier)) out += glyph;
    const auto& keys = specialKeys();
    const auto special =
        std::find_if(keys.begin(), keys.end(), [&](const SpecialKey& k) { return k.character == character; });
    return out +
           (special != keys.end() ? std::string(special->glyph) : kadro::UnicodeText::upperCased(character));
}

} // namespace norvi::editor

std::size_t
std::hash<norvi::editor::KeyShortcut>::operator()(const norvi::editor::KeyShortcut& shortcut) const noexcept {
    std::size_t seed = std::hash<std::string>{}(shortcut.character);
    // The set is sorted, so equal combinations mix their modifiers in the same order whatever the
    // order of insertion.
    for (const auto m : shortcut.modifiers)
        kadro::hashCombine(seed, std::size_t(m) + 1);
    return seed;
}
