#pragma once
// Shortcut texts written with the modifier signs ⇧ ⌘ ⌥ ⌃ as this platform names its keys: unchanged on
// the Mac; elsewhere "Shift", "Ctrl", "Alt" and "Meta" (the keys Qt reports as Shift, Control, Alt and
// Meta), each followed by "+" within a shortcut.
#include <string>
#include <string_view>

namespace kadro {

struct KeySigns {
    // Every sign in `text` in this platform's words: "Show original session (⇧ ⌘ G)" reads
    // "Show original session (Shift+Ctrl+G)"; a space after a sign goes with it.
    static std::string native(std::string_view text, bool mac = onMac);

#ifdef __APPLE__
    static constexpr bool onMac = true;
#else
    static constexpr bool onMac = false;
#endif
};

} // namespace kadro
