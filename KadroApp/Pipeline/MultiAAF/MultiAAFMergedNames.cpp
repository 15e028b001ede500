#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFNamePools.h"

#include "KadroShared/Core/Utils/StereoSuffix.h"
#include "KadroShared/Models/Project/TrackNameDedupe.h"

#include <cctype>
#include <charconv>

namespace kadro {
namespace {

bool isSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// A name without its stereo suffix, and that suffix as written (empty when it has none).
std::pair<std::string, std::string> splitStereoSuffix(const std::string& name) {
    const auto side = StereoSuffix::of(name);
    if (!side) return {name, ""};
    return {std::string(side->base), std::string(side->suffix)};
}

// The display base of a family and number: the family alone for 1.
std::string numbered(const std::string& family, std::int64_t number) {
    return number == 1 ? family : family + " " + std::to_string(number);
}

} // namespace

std::pair<std::string, std::int64_t> MultiAAFNamePools::splitTrailingNumber(const std::string& name) {
    std::size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
    std::size_t family = digits;
    while (family > 0 && isSpace(name[family - 1])) --family;
    if (digits == name.size() || family == digits || family == 0) return {name, 1};
    std::int64_t number = 0;
    auto [end, error] = std::from_chars(name.data() + digits, name.data() + name.size(), number);
    if (error != std::errc() || number < 2) return {name, 1};
    return {name.substr(0, family), number};
}

std::string MultiAAFNamePools::resolveBase(const std::string& base, EntryCache& cache) {
    if (auto found = cache.proToolsBase.find(base); found != cache.proToolsBase.end()) return found->second;
    return cache.proToolsBase[base] = proTools_.uniquify(base);
}

std::string MultiAAFNamePools::resolveDisplayBase(const std::string& base, EntryCache& cache) {
    if (auto found = cache.displayBase.find(base); found != cache.displayBase.end()) return found->second;
    auto [family, number] = splitTrailingNumber(base);
    std::string resolved = numbered(family, number);
    // "Unknown 1" is the first of the Unknown family: the next is "Unknown 2", not "Unknown 1 2".
    if (number == 1 && family.size() > 2 && family.ends_with(" 1")) family.resize(family.size() - 2);
    if (displayBases_.contains(resolved))
        resolved =
            TrackNameDedupe::firstFree(TrackNameDedupe::counting(family, 2),
                                       [&](const std::string& c) { return !displayBases_.contains(c); });
    displayBases_.insert(resolved);
    return cache.displayBase[base] = resolved;
}

std::string MultiAAFNamePools::proToolsName(const std::string& source, EntryCache& cache) {
    auto [base, suffix] = splitStereoSuffix(source);
    return resolveBase(base, cache) + suffix;
}

std::string MultiAAFNamePools::displayName(const std::string& source, bool sameAsProToolsName,
                                           const std::string& finalName, EntryCache& cache) {
    if (sameAsProToolsName) {
        const auto [family, number] = splitTrailingNumber(splitStereoSuffix(finalName).first);
        displayBases_.insert(numbered(family, number));
        return finalName;
    }
    auto [base, suffix] = splitStereoSuffix(source);
    return resolveDisplayBase(base, cache) + suffix;
}

} // namespace kadro
