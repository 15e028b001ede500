#pragma once
// Checks a multi-AAF arrangement before anything is imported: rates finite and usable, raw track indexes
// in range and unique, and every position and frame count the import computes within 64 bits.
#include "KadroShared/Models/MultiAAF/MultiAAFManifest.h"
#include "KadroShared/Models/Project/Project.h"

#include <optional>
#include <string>

namespace kadro {

class MultiAAFManifestCheck {
public:
    // The first problem, naming the entry and the field; none when the arrangement can be imported.
    static std::optional<std::string> problem(const MultiAAFManifest& manifest, const Project& merged);
};

} // namespace kadro
