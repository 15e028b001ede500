#include "KadroApp/Automation/KeyboardEvents.h"

#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/NumberText.h"
#include "KadroShared/Core/Utils/UTF8.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

#include <algorithm>

namespace kadro {

using namespace std::chrono_literals;

namespace {

std::u16string utf16(std::string_view utf8) {
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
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

bool KeyboardEvents::post(std::uint16_t keyCode, bool down, std::uint64_t flags,
                          std::optional<std::int32_t> pid, std::u16string characters) const {
    return input_->postKey(KeyEvent{keyCode, down, flags, std::move(characters)}, pid);
}

void KeyboardEvents::pressLogged(std::uint16_t keyCode, std::uint64_t flags,
                                 std::optional<std::int32_t> pid) const {
    if (!post(keyCode, true, flags, pid) || !post(keyCode, false, flags, pid)) logUnmadeEvents(keyCode);
}

void KeyboardEvents::press(std::uint16_t keyCode, std::uint64_t modifiers,
                           std::optional<std::int32_t> pid) const {
    pressLogged(keyCode, modifiers, pid);
}

const std::map<std::string, KeyboardEvents::LayoutKey>& KeyboardEvents::layoutKeyCodes() const {
    std::call_once(layoutOnce_, [this] {
        const auto layout = input_->currentKeyboardLayout();
        if (!layout) return;
        for (const bool shift : {false, true}) {
            const auto& keys = shift ? layout->shifted : layout->plain;
            for (std::uint16_t code = 0; code < 128; ++code) {
                const std::u16string& typed = keys[code];
                if (typed.size() != 1 || (typed[0] >= 0xD800 && typed[0] <= 0xDFFF)) continue;
                std::string character;
                UTF8::append(character, typed[0]);
                layout_.emplace(std::move(character), LayoutKey{code, shift});
            }
        }
    });
    return layout_;
}

asio::awaitable<void> KeyboardEvents::typeCharacter(std::string_view character,
                                                    std::optional<std::int32_t> pid) const {
    const auto& layout = layoutKeyCodes();
    const auto found = layout.find(std::string(character));
    if (found == layout.end()) {
        const std::u16string units = utf16(character);
        if (post(0, true, EventFlags::none, pid, units)) post(0, false, EventFlags::none, pid, units);
    } else if (found->second.shift) {
        post(leftShiftKeyCode, true, EventFlags::shift, pid);
        co_await clock_->sleep(4ms);
        pressLogged(found->second.code, EventFlags::shift, pid);
        co_await clock_->sleep(4ms);
        post(leftShiftKeyCode, false, EventFlags::none, pid);
    } else {
        pressLogged(found->second.code, EventFlags::none, pid);
    }
    co_await clock_->sleep(12ms);
}

asio::awaitable<void> KeyboardEvents::type(std::string text, std::optional<std::int32_t> pid) const {
    if (holdsControlCharacter(text)) {
        Log::automation().error("KeyboardEvents: refusing to type a text holding a control character");
        co_return;
    }
    if (!UTF8::isValid(text)) text = UTF8::repaired(std::move(text));
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t length = std::max<std::size_t>(1, UnicodeText::firstCharacterLength(rest));
        const std::string_view character = rest.substr(0, length);
        rest.remove_prefix(length);
        co_await typeCharacter(character, pid);
    }
}

} // namespace kadro
