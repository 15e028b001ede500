/*
 * Hands out names that are unique within one instance. usedNames decides whether a name is free;
 * nextSuffix only saves counting again from 1. The static tests look at the text alone.
 */
#include "KadroShared/Core/Utils/NumberedCopyNames.h"

#include "KadroShared/Core/Utils/CheckedMath.h"

#include <algorithm>

namespace kadro {

namespace {

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::string NumberedCopyNames::uniquify(const std::string& requested) {
    return usedNames.insert(requested).second ? requested : copyOf(requested);
}

std::string NumberedCopyNames::copyOf(const std::string& name) {
    const auto found = nextSuffix.find(name);
    std::int64_t k = found == nextSuffix.end() ? 1 : found->second;
    std::string candidate = name + "." + std::to_string(k);
    // The candidate may have been taken directly: with "FX" and "FX.1" in use, a second "FX"
    // becomes "FX.2" and the next try starts at 3.
    while (usedNames.contains(candidate)) {
        k = CheckedArithmetic::add(k, 1);
        candidate = name + "." + std::to_string(k);
    }
    nextSuffix[name] = CheckedArithmetic::add(k, 1);
    usedNames.insert(candidate);
    return candidate;
}

bool NumberedCopyNames::isNumbered(std::string_view name) {
    const auto dot = name.rfind('.');
    return dot != std::string_view::npos && allDigits(name.substr(dot + 1));
}

bool NumberedCopyNames::isCopyOf(std::string_view name, std::string_view of) {
    // The length test comes first: it makes the index valid and demands a digit after the dot.
    return name.size() > of.size() + 1 && name.starts_with(of) && name[of.size()] == '.' &&
           allDigits(name.substr(of.size() + 1));
}

} // namespace kadro
