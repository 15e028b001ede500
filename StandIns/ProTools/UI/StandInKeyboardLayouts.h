#pragma once
// The two keyboard layouts the stand-in offers: a US layout, and a French one whose digits need Shift,
// whose "é" is a key of its own and whose circumflex is a dead key.
#include "KadroShared/Core/Protocols/InputBackend.h"

namespace standin {

struct StandInKeyboardLayouts {
    static kadro::KeyboardLayout us();
    static kadro::KeyboardLayout french();
};

} // namespace standin
