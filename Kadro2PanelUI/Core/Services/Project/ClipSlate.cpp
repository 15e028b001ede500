/*
 * Copies a clip and passes both slate keys through one helper, so scene and take follow the same
 * rule.
 */
#include "Kadro2PanelUI/Core/Services/Project/ClipSlate.h"

#include "KadroShared/Core/Utils/UnicodeText.h"

namespace kadro {
namespace {

void setSlateValue(Clip& clip, const std::string& key, const std::optional<std::string>& value) {
    // For example, " 12A " is stored as "12A", while "   " trims to nothing and erases the key.
    const std::string_view trimmed = value ? UnicodeText::trimmed(*value) : std::string_view();
    if (trimmed.empty())
        clip.metadata.erase(key);
    else
        clip.metadata[key] = std::string(trimmed);
}

} // namespace

Clip withSlate(const Clip& clip, const std::optional<std::string>& scene,
               const std::optional<std::string>& take) {
    Clip out = clip;
    setSlateValue(out, "SCENE", scene);
    setSlateValue(out, "TAKE", take);
    return out;
}

} // namespace kadro
