/*
 * Finds the panel's version by walking up from the resource bundle to the enclosing plug-in folder
 * and reading its bundle dictionary. The first call to either accessor does that work, and both
 * then return references into one cached value.
 */
#include "Kadro2PanelUI/PanelVersion.h"

#include "Kadro2PanelUI/Platform/PanelResourceBundle.h"

#include "KadroShared/Core/Config/AppBundle.h"

#include <iterator>

namespace kadro {

namespace {

std::optional<std::filesystem::path> enclosingPlugin(std::filesystem::path location) {
    for (;;) {
        if (location.extension() == ".aaxplugin") return location;
        // A root such as "/" has one component and is its own parent, so without this stop the
        // loop would never end.
        if (std::distance(location.begin(), location.end()) < 2) return std::nullopt;
        location = location.parent_path();
    }
}

const PanelVersion::Values& installed() {
    static const PanelVersion::Values values = PanelVersion::read(PanelResourceBundle::module());
    return values;
}

} // namespace

PanelVersion::Values PanelVersion::read(const std::optional<std::filesystem::path>& start) {
    const auto plugin = start ? enclosingPlugin(*start) : std::nullopt;
    if (!plugin) return {unknown, unknown};
    const AppBundle bundle(*plugin / "Contents");
    Values values;
    values.number = bundle.string("CFBundleShortVersionString").value_or(unknown);
    values.detail = values.number;
    // Short version "2.1" with build "214" gives "2.1 (214)"; with build "2.1" the detail stays
    // "2.1".
    if (auto build = bundle.string("CFBundleVersion"); build && *build != values.number)
        values.detail += " (" + *build + ")";
    return values;
}

const std::string& PanelVersion::number() {
    return installed().number;
}
const std::string& PanelVersion::detail() {
    return installed().detail;
}

} // namespace kadro
