/*
 * Gathers what is needed to move a multi-AAF job's clips: the movements themselves, and two ways
 * to find a clip in the session.
 */
#include "KadroApp/Pipeline/MultiAAF/MultiAAFMovementPlan.h"

#include "KadroApp/Pipeline/MultiAAF/MultiAAFMovements.h"
#include "KadroApp/Pipeline/MultiAAF/MultiAAFEntryTiming.h"

namespace kadro {

std::optional<MultiAAFMovementPlan> MultiAAFMovementPlan::of(const ImportJob& job,
                                                             const MultiAAFRunState& state) {
    if (job.kind != ImportJob::Kind::multiAAF || !job.multiAAFManifest) return std::nullopt;
    const auto& m = *job.multiAAFManifest;
    MultiAAFMovementPlan plan;
    plan.movements = MultiAAFMovements::movements(job.edited, m, state.effectivePlans(), state.failedEntries);
    // Positions on the target timeline count from time code zero, the host's from where it starts.
    const std::int64_t hostOrigin = state.hostOrigin.value_or(0);
    plan.fallbackOffset = m.rebaseBaseSamples - hostOrigin;
    // The lambda holds its own copies of the manifest, session and origin, so it stays valid after
    // the job and state are gone. With start 48000, base 1000000 and host origin 900000, p is
    // 148000; a label of 1000 whose real position is 1001 makes it 148001.
    plan.expectedPosition = [m, session = state.session(), hostOrigin](const ClipMovement& x) {
        const std::int64_t p = x.startSample + m.rebaseBaseSamples - hostOrigin;
        const auto origin = m.origin(x.clipID);
        if (!origin) return p;
        const std::int64_t label = m.entries[static_cast<std::size_t>(origin->entryIndex)].startSampleTarget;
        return p + (MultiAAFEntryTiming::realSamples(label, m, session) - label);
    };
    return plan;
}

} // namespace kadro
