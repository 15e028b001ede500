/*
 * Maps raw task type codes to families by searching the list of all families, so a family missing
 * from that list is never recognised.
 */
#include "NorviQuillonKit/Quillon/PanelTaskFamily.h"

namespace quillon {

std::optional<PanelTaskFamily> panelTaskFamily(std::uint32_t rawValue) {
    for (auto family : allPanelTaskFamilies)
        if (static_cast<std::uint32_t>(family) == rawValue) return family;
    return std::nullopt;
}

std::string_view caseName(PanelTaskFamily family) {
    switch (family) {
    case PanelTaskFamily::dropToTrack:
        return "dropToTrack";
    case PanelTaskFamily::dropToTimeline:
        return "dropToTimeline";
    case PanelTaskFamily::dropToHost:
        return "dropToHost";
    case PanelTaskFamily::dropToFile:
        return "dropToFile";
    }
    // Reached only by a value cast from a number outside the enumeration.
    return "unknown";
}

} // namespace quillon
