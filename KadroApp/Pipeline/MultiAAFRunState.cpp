/*
 * Derives the session's timing and the import names now in force from the recorded state.
 */
#include "KadroApp/Pipeline/MultiAAFRunState.h"

namespace kadro {

MultiAAFEntryTiming::Session MultiAAFRunState::session() const {
    if (!sessionRate) return {};
    return {sessionRate->value(), sessionRate->dropFrame};
}

std::map<std::int64_t, MultiAAFEntryImportPlan> MultiAAFRunState::effectivePlans() const {
    auto out = plans;
    for (auto& [entry, plan] : out) {
        auto found = consolidations.find(entry);
        if (found == consolidations.end()) continue;
        // Assignment replaces an import name or adds a missing one; consolidations of an entry
        // without a plan are ignored.
        for (const auto& [original, carrier] : found->second) plan.importNameByOriginalTrack[original] = carrier;
    }
    return out;
}

} // namespace kadro
