#pragma once
// What a multi-AAF import leaves for the later steps of its job.
#include "KadroApp/Pipeline/MultiAAF/MultiAAFEntryImportPlan.h"
#include "KadroApp/Pipeline/MultiAAF/MultiAAFEntryTiming.h"
#include "KadroShared/Core/Utils/FrameRate.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace kadro {

struct MultiAAFRunState {
    std::map<std::int64_t, MultiAAFEntryImportPlan> plans; // by entry index
    std::set<std::int64_t> failedEntries;
    // Per entry: its AAF's track name to the track that now carries that material.
    std::map<std::int64_t, std::map<std::string, std::string>> consolidations;
    std::optional<FrameRate> sessionRate; // the session's clock, once read
    // Where the host's sample positions start, in real samples from time code zero, as the import saw
    // it: the session start, or 0 for a host that counts from time code zero. None until it was seen.
    std::optional<std::int64_t> hostOrigin;
    bool anyImported = false;
    // Tracks (live names) still holding clips the apply-movements step refused, failed to move or
    // could not clear after spotting; their clips must not be cleaned away with them.
    std::set<std::string> unmovedClipTracks;

    // `plans` with each entry's consolidations laid over its import names (the consolidation wins).
    std::map<std::int64_t, MultiAAFEntryImportPlan> effectivePlans() const;
    // What the session says about timing, for an entry's timing.
    MultiAAFEntryTiming::Session session() const;

    bool operator==(const MultiAAFRunState&) const = default;
};

} // namespace kadro
