/*
 * Turns key codes and text into key-down and key-up events for the InputBackend. Text is checked,
 * cut into user-perceived characters and sent one at a time, either as the key that types it in
 * the layout map or as a key-0 pair carrying the characters. Explicit presses and mapped keys
 * share one routine that reports a pair it could not complete. The layout map is the only state
 * that changes after construction; a mutex guards it.
 */
#include "KadroApp/Automation/KeyboardEvents.h"

#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/NumberText.h"
#include "KadroShared/Core/Utils/UTF8.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

#include <algorithm>

namespace kadro {

using namespace std::chrono_literals;

namespace {

// Expects valid UTF-8, which type ensures beforehand. Scalars from 0x10000 up become a surrogate
// pair: U+1F600 leaves 0xF600 after the subtraction, giving D83D and DE00.
std::u16string utf16(std::string_view utf8) {
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the lead byte. For C3 A9 the length is 2, the mask
        // 0x1F and the lead gives 3; the next byte adds 0x29, making 0xE9.
        char32_t scalar = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            scalar = (scalar << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        if (scalar >= 0x10000) {
            scalar -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (scalar >> 10));
            out += static_cast<char16_t>(0xDC00 + (scalar & 0x3FF));
        } else {
            out += static_cast<char16_t>(scalar);
        }
    }
    return out;
}

// Looking at single bytes is enough, since every byte of a multi-byte UTF-8 character is 0x80 or
// higher.
bool holdsControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

void logUnmadeEvents(std::uint16_t keyCode) {
    Log::automation().error("KeyboardEvents: could not create the events for key code " +
                            decimalText(keyCode));
}

} // namespace

asio::awaitable<bool> KeyboardEvents::post(std::uint16_t keyCode, bool down, std::uint64_t flags,
                                           std::optional<std::int32_t> pid, std::u16string characters) const {
    auto posting = input_->postKey(KeyEvent{keyCode, down, flags, std::move(characters)}, pid);
    co_return co_await std::move(posting);
}

asio::awaitable<void> KeyboardEvents::pressLogged(std::uint16_t keyCode, std::uint64_t flags,
                                                  std::optional<std::int32_t> pid) const {
    const bool down = co_await post(keyCode, true, flags, pid);
    bool up = false;
    // The release is sent only after a successful press, so a failed key-down is not followed by a
    // stray key-up.
    if (down) up = co_await post(keyCode, false, flags, pid);
    if (!up) logUnmadeEvents(keyCode);
}

asio::awaitable<void> KeyboardEvents::press(std::uint16_t keyCode, std::uint64_t modifiers,
                                            std::optional<std::int32_t> pid) const {
    co_await pressLogged(keyCode, modifiers, pid);
}

// The lock is released before the await and taken again to store, so no mutex is held while the
// coroutine is suspended. Two first callers may therefore both read the layout, but both return
// the map that was stored first.
asio::awaitable<std::shared_ptr<const KeyboardEvents::LayoutKeys>> KeyboardEvents::layoutKeyCodes() const {
    {
        std::lock_guard lock(layoutMutex_);
        if (layout_) co_return layout_;
    }
    auto reading = input_->currentKeyboardLayout();
    const auto layout = co_await std::move(reading);
    auto keys = std::make_shared<LayoutKeys>();
    // Unshifted keys go in first and by rising code, and emplace keeps an existing entry, so a
    // character typed by several keys keeps the lowest plain one. With no layout the map stays
    // empty but is still stored.
    for (const bool shift : {false, true}) {
        if (!layout) break;
        const auto& typedBy = shift ? layout->shifted : layout->plain;
        for (std::uint16_t code = 0; code < 128; ++code) {
            const std::u16string& typed = typedBy[code];
            // Keys that type nothing, several units or half of a surrogate pair are left out;
            // their characters take the key-0 route.
            if (typed.size() != 1 || (typed[0] >= 0xD800 && typed[0] <= 0xDFFF)) continue;
            std::string character;
            UTF8::append(character, typed[0]);
            keys->emplace(std::move(character), LayoutKey{code, shift});
        }
    }
    std::lock_guard lock(layoutMutex_);
    if (!layout_) layout_ = std::move(keys); // the first reader's layout stays
    co_return layout_;
}

asio::awaitable<void> KeyboardEvents::typeCharacter(std::string_view character,
                                                    std::optional<std::int32_t> pid) const {
    auto reading = layoutKeyCodes();
    const auto layout = co_await std::move(reading);
    const auto found = layout->find(std::string(character));
    if (found == layout->end()) {
        const std::u16string units = utf16(character);
        const bool down = co_await post(0, true, EventFlags::none, pid, units);
        if (down) co_await post(0, false, EventFlags::none, pid, units);
    } else if (found->second.shift) {
        // Shift is pressed as a key of its own and also set as a flag on the character's events.
        // The pauses keep the three steps apart and, with the closing 12 ms, add up to 20 ms.
        co_await post(leftShiftKeyCode, true, EventFlags::shift, pid);
        co_await clock_->sleep(4ms);
        co_await pressLogged(found->second.code, EventFlags::shift, pid);
        co_await clock_->sleep(4ms);
        co_await post(leftShiftKeyCode, false, EventFlags::none, pid);
    } else {
        co_await pressLogged(found->second.code, EventFlags::none, pid);
    }
    co_await clock_->sleep(12ms);
}

asio::awaitable<void> KeyboardEvents::type(std::string text, std::optional<std::int32_t> pid) const {
    // Checked before the first event, so a refused text is never typed in part.
    if (holdsControlCharacter(text)) {
        Log::automation().error("KeyboardEvents: refusing to type a text holding a control character");
        co_return;
    }
    if (!UTF8::isValid(text)) text = UTF8::repaired(std::move(text));
    std::string_view rest = text;
    while (!rest.empty()) {
        // A length of at least 1 guarantees that the loop advances and ends.
        const std::size_t length = std::max<std::size_t>(1, UnicodeText::firstCharacterLength(rest));
        const std::string_view character = rest.substr(0, length);
        rest.remove_prefix(length);
        co_await typeCharacter(character, pid);
    }
}

} // namespace kadro
