#pragma once
// What the apply-movements step moves in a multi-AAF job: the manifest's movements over the effective
// plans, the rebase as the fallback offset, and each clip's expected session position (its rebased
// start, moved by its entry's label-to-real correction).
#include "KadroApp/Pipeline/MultiAAFRunState.h"

#include "KadroShared/Models/Jobs/ImportJob.h"
#include "KadroShared/Models/Project/ClipMovement.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kadro {

struct MultiAAFMovementPlan {
    std::vector<ClipMovement> movements;
    std::optional<std::int64_t> fallbackOffset;
    std::function<std::int64_t(const ClipMovement&)> expectedPosition;

    // None unless the job is a multi-AAF job with a manifest.
    static std::optional<MultiAAFMovementPlan> of(const ImportJob& job, const MultiAAFRunState& state);
};

} // namespace kadro
