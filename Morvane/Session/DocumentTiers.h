#pragma once
#include "Morvane/Models/AAFSessionPayload.h"
#include "Morvane/Session/DocumentMarker.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace morvane {

class TextMembers;

// A session document's metadata tiers: the record the panel reads, every tier present, and the
// members only the document holds beside it.
struct DocumentTiers {
    AAFSessionPayload::Metadata record; // tier 2's markers are `markers`' records
    std::vector<DocumentMarker> markers;
    bool audioMetadata = false;    // tier 1: whether any source has an essence descriptor
    std::int64_t timecodeFPS = 25; // tier 1: the timecode rate's fps, a whole number in the document
    std::optional<std::vector<std::string>> sourceFilePaths; // tier 2

    // The record with its markers; none when there are none.
    AAFSessionPayload::Metadata payload() const;
    // The members of the document's "aaf_metadata" object.
    void members(TextMembers& out) const;
};

} // namespace morvane
