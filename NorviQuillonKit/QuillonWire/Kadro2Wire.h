#pragma once
// The daemon's packaging and the paths both ends derive from it, so that panel and daemon meet at the
// same socket. standard() is the process's own; tests may build fresh ones.
#include "NorviQuillonKit/QuillonIdentity/PanelDaemonPackaging.h"
#include "NorviQuillonKit/QuillonWire/PanelPaths.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillon {

class Kadro2Wire {
public:
    // The helper's bundle identifier; the build writes the same into the helper's Info.plist.
    static constexpr std::string_view helperBundleIdentifier = "com.kadro.Kadro2.helper";

    Kadro2Wire();

    static const Kadro2Wire& standard();

    const PanelDaemonPackaging& packaging() const { return packaging_; }
    const PanelPaths& paths() const { return paths_; }
    // Display names of helpers that earlier versions installed under the same bundle identifier.
    const std::vector<std::string>& legacyHelperDisplayNames() const { return legacyHelperDisplayNames_; }

private:
    PanelDaemonPackaging packaging_;
    PanelPaths paths_;
    std::vector<std::string> legacyHelperDisplayNames_{"Kadro2 Panel Helper"};
};

} // namespace quillon
