#pragma once
#include "NorviProToolsKit/Messaging/BodyEncoding.h"

#include <string>

namespace norvi::protools {

// RenameTargetTrack.
struct BodyRenameTargetTrack {
    std::string current_name;
    std::string new_name;

    static constexpr std::tuple keys{BodyKey{"current_name", &BodyRenameTargetTrack::current_name},
                                     BodyKey{"new_name", &BodyRenameTargetTrack::new_name}};
};

} // namespace norvi::protools
