/*
 * Gives tracks names that do not clash, working on the base name and putting a left or right
 * suffix back at the end. A resolved base is remembered in the caller's EntryCache, so both sides
 * of a pair get the same base, while the same base under another cache is resolved anew against
 * the names already used.
 */
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFNamePools.h"

#include <cctype>
#include <charconv>

namespace kadro {
namespace {

bool isSpace(char c) {
    // Passing a negative char to isspace is undefined, hence the cast.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

// "Drums_L" gives "Drums" and "_L". Case is ignored in the test, but the suffix keeps its own.
std::pair<std::string, std::string> MultiAAFNamePools::splitStereoSuffix(const std::string& name) {
    if (name.size() < 2) return {name, ""};
    std::string tail = name.substr(name.size() - 2);
    std::string lower = tail;
    for (auto& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "_l" || lower == "_r" || lower == ".l" || lower == ".r")
        return {name.substr(0, name.size() - 2), tail};
    return {name, ""};
}

// "Audio 3" gives "Audio" and 3. "Audio3", "7", "Audio 1" and a number too large for 64 bits stay
// whole and count as 1.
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
    auto& used = displayNumbers_[family];
    // A taken number is replaced by the lowest free one from 2 up, so a second "Audio" becomes
    // "Audio 2".
    if (used.contains(number)) {
        number = 2;
        while (used.contains(number)) ++number;
    }
    used.insert(number);
    return cache.displayBase[base] = number == 1 ? family : family + " " + std::to_string(number);
}

std::string MultiAAFNamePools::proToolsName(const std::string& source, EntryCache& cache) {
    auto [base, suffix] = splitStereoSuffix(source);
    return resolveBase(base, cache) + suffix;
}

std::string MultiAAFNamePools::displayName(const std::string& source, bool sameAsProToolsName,
                                           const std::string& finalName, EntryCache& cache) {
    if (sameAsProToolsName) {
        auto [family, number] = splitTrailingNumber(splitStereoSuffix(finalName).first);
        // The name is already final, but its number is recorded so that later display names avoid
        // it.
        displayNumbers_[family].insert(number);
        return finalName;
    }
    auto [base, suffix] = splitStereoSuffix(source);
    return resolveDisplayBase(base, cache) + suffix;
}

} // namespace kadro
