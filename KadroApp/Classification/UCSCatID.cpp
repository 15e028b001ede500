#include "KadroApp/Classification/UCSCatID.h"

#include "KadroShared/Core/Utils/RegularExpression.h"

#include <algorithm>
#include <array>

namespace kadro {
namespace {

// Voices, crowds and musical instruments: as often dialogue, walla or music as effects.
constexpr std::array<std::string_view, 3> kNotEffects{"VOX", "CRWD", "MUSC"};

} // namespace

std::string_view UCSCatID::categoryOf(std::string_view clipName) {
    static const RegularExpression id(R"(^([A-Z]{2,5})[A-Z][a-z]+(?:-[^_]*)?_[^_]+_[^_]+_[^_])");
    auto match = id.firstMatch(clipName);
    if (!match) return {};
    return clipName.substr(0, match->group(1).size());
}

bool UCSCatID::namesAnEffect(std::string_view clipName) {
    const auto category = categoryOf(clipName);
    return !category.empty() &&
           std::find(kNotEffects.begin(), kNotEffects.end(), category) == kNotEffects.end();
}

} // namespace kadro
