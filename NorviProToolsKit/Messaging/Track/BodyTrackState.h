#pragma once
#include "NorviProToolsKit/Messaging/BodyEncoding.h"

#include <string>
#include <vector>

namespace norvi::protools {

// SetTrackSoloState, SetTrackMuteState and SetTrackOpenState: the command says which state `enabled` sets.
struct BodyTrackState {
    std::vector<std::string> track_names;
    bool enabled;

    static constexpr std::tuple keys{BodyKey{"track_names", &BodyTrackState::track_names},
                                     BodyKey{"enabled", &BodyTrackState::enabled}};
};

} // namespace norvi::protools
