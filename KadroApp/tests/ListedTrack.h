#pragma once
// A track as the session's track list reports it: its name, kind and parent folder.
#include "KadroShared/Core/Protocols/ProToolsTrackInfo.h"

#include <string>
#include <utility>

namespace kadro::testing {

inline ProToolsTrackInfo listedTrack(std::string name,
                                     ProToolsTrackInfo::Kind kind = ProToolsTrackInfo::Kind::audio,
                                     std::string parent = {}) {
    ProToolsTrackInfo t;
    t.name = std::move(name);
    t.kind = kind;
    t.parentFolder = std::move(parent);
    return t;
}

} // namespace kadro::testing
