#pragma once
#include <string>

namespace kadro {

// One memory location of the open session, any kind of it.
struct ProToolsMarker {
    std::string name;
    std::string startTime; // as Pro Tools reports it

    bool operator==(const ProToolsMarker&) const = default;
};

} // namespace kadro
