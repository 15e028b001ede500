/*
 * Holds the menu paths the automation uses and renders a path for messages, as in "Track ›
 * Delete".
 */
#include "KadroApp/Automation/MenuPath.h"

#include "KadroApp/Automation/AutomationText.h"

namespace kadro {

std::string MenuPath::text() const {
    return AutomationText::joined(components, " \u203A ");
}

// These hold vectors filled at run time, so static initialisers in other source files must not
// rely on them.
const MenuPath MenuPath::deleteTrack{{"Track", "Delete"}};
// The title ends in the single character U+2026, not three full stops.
const MenuPath MenuPath::deleteTrackEllipsis{{"Track", "Delete\u2026"}};
const MenuPath MenuPath::duplicateTracks{{"Track", "Duplicate\u2026"}};
const MenuPath MenuPath::changeTrackWidthToMono{{"Track", "Change Track Width", "Mono"}};
const MenuPath MenuPath::changeTrackWidthToStereo{{"Track", "Change Track Width", "Stereo"}};
const MenuPath MenuPath::colorPaletteWindow{{"Window", "Color Palette"}};
const MenuPath MenuPath::linkTrackAndEditSelection{{"Options", "Link Track and Edit Selection"}};
const MenuPath MenuPath::linkTimelineAndEditSelection{{"Options", "Link Timeline and Edit Selection"}};
const MenuPath MenuPath::videoWindow{{"Window", "Video"}};

} // namespace kadro
