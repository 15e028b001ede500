/*
 * Finds the category of a free label by searching it for keywords, the first hit deciding.
 */
#include "KadroShared/Models/Classification/ClipCategory.h"

#include "KadroShared/Core/Utils/UnicodeText.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace kadro {

ClipCategory clipCategoryFromText(std::string_view text) {
    using Group = std::pair<std::vector<std::string_view>, ClipCategory>;
    // Group order settles labels with several keywords: "music with voice" is speech. Keywords
    // match inside words too, so "voiceover" is speech. No group yields video: the label "video"
    // ends as others.
    static const std::array<Group, 4> groups{{
        {{"speech", "voice", "dialogue"}, ClipCategory::speech},
        {{"music"}, ClipCategory::music},
        {{"sound_effect", "sfx", "effect"}, ClipCategory::sfx},
        {{"other", "not found", "not_found", "unknown"}, ClipCategory::unknown},
    }};
    const std::string lower = UnicodeText::lowerCased(text);
    for (const auto& [keywords, category] : groups)
        for (auto keyword : keywords)
            if (lower.find(keyword) != std::string::npos) return category;
    return ClipCategory::others;
}

} // namespace kadro
