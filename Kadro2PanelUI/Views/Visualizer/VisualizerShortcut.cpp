#include "Kadro2PanelUI/Views/Visualizer/VisualizerShortcut.h"

namespace kadro {

const std::vector<VisualizerShortcut::Group>& VisualizerShortcut::catalogue() {
    static const std::vector<Group> groups = {
        {"Playback", {{"Space", "Play / Pause"}, {"↵ / ⌅", "Return to start"}, {"L", "Toggle loop"}}},
        {"Timeline navigation",
         {{"←", "Move playhead back 1 second"},
          {"→", "Move playhead forward 1 second"},
          {"⇧← / ⇧Tab", "Jump to previous clip"},
          {"⇧→ / Tab", "Jump to next clip"},
          {"↑", "Select previous track"},
          {"↓", "Select next track"},
          {"T", "Zoom in"},
          {"R", "Zoom out"},
          {"⌥⌃↑", "Vertical zoom in"},
          {"⌥⌃↓", "Vertical zoom out"}}},
        {"Tracks",
         {{"⇧S", "Toggle solo"},
          {"⇧M", "Toggle mute"},
          {"⇧⌘S", "Clear all solos"},
          {"⇧⌘M", "Clear all mutes"}}},
        {"Edit",
         {{"⌘Z", "Undo"},
          {"⇧⌘Z", "Redo"},
          {"E", "Toggle move mode"},
          {"⇧⌘G", "Switch between original and classified session"}}},
    };
    return groups;
}

} // namespace kadro
