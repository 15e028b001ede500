#pragma once
#include "KadroShared/Core/Coding/EnumTexts.h"

namespace kadro {

// How the panel merged an arrangement of several AAFs; the daemon only carries it.
enum class MultiAAFImportMode { consolidated, preserved };

template <> struct EnumTexts<MultiAAFImportMode> {
    static constexpr auto table = textTable<MultiAAFImportMode>(
        {{MultiAAFImportMode::consolidated, "consolidated"}, {MultiAAFImportMode::preserved, "preserved"}});
};

} // namespace kadro
