/*
 * Hands out track names that are unique within the pool, adding a numbered suffix when a name is
 * taken.
 */
#include "KadroApp/Pipeline/MultiAAF/MultiAAFNamePool.h"

#include "KadroShared/Core/Utils/CheckedMath.h"

namespace kadro {

std::string MultiAAFNamePool::uniquify(const std::string& requested) {
    if (usedNames.insert(requested).second) return requested;
    auto found = nextSuffix.find(requested);
    std::int64_t k = found == nextSuffix.end() ? 1 : found->second;
    std::string candidate = requested + "." + std::to_string(k);
    while (usedNames.contains(candidate)) {
        k = CheckedArithmetic::add(k, 1);
        candidate = requested + "." + std::to_string(k);
    }
    // Remembering the next number spares a new search from 1: repeated requests for "Audio" give
    // "Audio", "Audio.1", "Audio.2".
    nextSuffix[requested] = CheckedArithmetic::add(k, 1);
    usedNames.insert(candidate);
    return candidate;
}

} // namespace kadro
