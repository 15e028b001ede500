#pragma once
// What a clip is. Declared order is the order of every walk over all categories.
#include "KadroShared/Core/Coding/EnumTexts.h"

namespace kadro {

enum class ClipCategory { video, others, unknown, sfx, music, speech };

template <> struct EnumTexts<ClipCategory> {
    static constexpr auto table = textTable<ClipCategory>({
        {ClipCategory::video, "video"},
        {ClipCategory::others, "others"},
        {ClipCategory::unknown, "unknown"},
        {ClipCategory::sfx, "sfx"},
        {ClipCategory::music, "music"},
        {ClipCategory::speech, "speech"},
    });
};

} // namespace kadro
