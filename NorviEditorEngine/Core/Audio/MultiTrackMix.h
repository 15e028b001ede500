#pragma once
#include "KadroShared/Core/Coding/Uuid.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace norvi::editor {

// Turns fader levels, normalisation gains, mutes and solos into the mix player's lane gains.
struct MultiTrackMix {
    static std::unordered_map<kadro::Uuid, float> gains(const std::vector<kadro::Uuid>& trackIDs,
                                                        const std::unordered_map<kadro::Uuid, float>& faderDB,
                                                        const std::unordered_map<kadro::Uuid, float>& normalizeGain,
                                                        const std::unordered_set<kadro::Uuid>& muted,
                                                        const std::unordered_set<kadro::Uuid>& soloed);
};

} // namespace norvi::editor
