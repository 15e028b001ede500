#pragma once
// Whether the workstation finds an AAF's media as it imports it: essence in the file itself, else each
// linked file at the very path its link names (a "file://" URL or a plain path).
#include "StandIns/ProTools/AAF/StoredObject.h"

#include <string>

namespace standin {

struct LinkedMediaCheck {
    // True when the file embeds nothing and some link names no file on disk.
    static bool anyMissing(const aaf::StoredObject& header);
    // "/Audio/a b.wav" of "file:///Audio/a%20b.wav"; other text as it stands.
    static std::string pathOf(const std::string& link);
};

} // namespace standin
