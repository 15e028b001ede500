#pragma once
// Which of the tracks a job made may be deleted, and in what order: a folder holding a track that stays
// (any track of the session not to go) stays, with every folder above it; members go before their folders.
#include "KadroShared/Core/Protocols/ProToolsTrackInfo.h"

#include <string>
#include <vector>

namespace kadro {

struct TrackRemovalOrder {
    // The names of `doomed` that may go, those deepest in folders first; `tracks` is the session's list.
    static std::vector<std::string> of(const std::vector<std::string>& doomed,
                                       const std::vector<ProToolsTrackInfo>& tracks);
};

} // namespace kadro
