#pragma once
// What a clip is. Declared order is the order of every walk over all categories.
#include "KadroShared/Core/Coding/EnumTexts.h"

#include <string_view>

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

// Ranks categories where weights or scores tie: the lower value wins.
constexpr int tieBreakOrder(ClipCategory c) {
    switch (c) {
    case ClipCategory::speech: return 0;
    case ClipCategory::music: return 1;
    case ClipCategory::sfx: return 2;
    case ClipCategory::unknown: return 3;
    case ClipCategory::others: return 4;
    case ClipCategory::video: return 9;
    }
    return 9;
}

// The category a free label names ("Sound_Effect", "not found", ...): keyword groups tested in order on
// the lower-cased text; `others` when none matches. Never fails.
ClipCategory clipCategoryFromText(std::string_view text);

} // namespace kadro
