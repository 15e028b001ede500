#pragma once
// How the splitter sends the project's tracks to sessions. Codes as its text form.
#include "KadroShared/Core/Coding/EnumTexts.h"

namespace kadro {

enum class SplitMode { oneSession, byCategory, custom };

template <> struct EnumTexts<SplitMode> {
    static constexpr auto table = textTable<SplitMode>({
        {SplitMode::oneSession, "oneSession"},
        {SplitMode::byCategory, "byCategory"},
        {SplitMode::custom, "custom"},
    });
};

} // namespace kadro
