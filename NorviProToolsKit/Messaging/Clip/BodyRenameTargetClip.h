/*
 * A rename request whose keys tuple drives the generic encodeFields.
 */
#pragma once
#include "NorviProToolsKit/Messaging/BodyEncoding.h"

#include <string>

namespace norvi::protools {

// RenameTargetClip; `rename_file` is written also when false.
struct BodyRenameTargetClip {
    std::string clip_name;
    std::string new_name;
    bool rename_file;

    // encodeFields walks this tuple and nothing else, so a new field is not sent until it is
    // listed here.
    static constexpr std::tuple keys{
        BodyKey{"clip_name", &BodyRenameTargetClip::clip_name},
        BodyKey{"new_name", &BodyRenameTargetClip::new_name},
        BodyKey{"rename_file", &BodyRenameTargetClip::rename_file},
    };
};

} // namespace norvi::protools
