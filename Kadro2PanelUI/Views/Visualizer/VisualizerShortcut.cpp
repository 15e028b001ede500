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

std::optional<VisualizerAction> VisualizerShortcut::action(const VisualizerKey& key) {
    using Kind = VisualizerAction::Kind;
    using Mods = VisualizerKey::Modifiers;
    const bool shift = key.modifiers.contains(Mods::shift);
    const bool onlyShift = key.modifiers.rawValue == Mods::shift;
    if (key.character == "l") return VisualizerAction::of(Kind::toggleLoop);
    if (key.character == "e") return VisualizerAction::of(Kind::toggleMoveMode);
    if (key.character == "s" && onlyShift) return VisualizerAction::of(Kind::toggleSolo);
    if (key.character == "m" && onlyShift) return VisualizerAction::of(Kind::toggleMute);
    if (key.character == "t") return VisualizerAction::of(Kind::zoomIn);
    if (key.character == "r") return VisualizerAction::of(Kind::zoomOut);
    const bool optionControl = key.modifiers.contains(Mods::option | Mods::control);
    switch (key.keyCode) {
    case VisualizerKey::leftArrow: return shift ? VisualizerAction::of(Kind::previousClip) : VisualizerAction::nudge(-1.0);
    case VisualizerKey::rightArrow: return shift ? VisualizerAction::of(Kind::nextClip) : VisualizerAction::nudge(1.0);
    case VisualizerKey::upArrow:
        return optionControl ? VisualizerAction::of(Kind::lanesShorter) : VisualizerAction::selectTrack(-1);
    case VisualizerKey::downArrow:
        return optionControl ? VisualizerAction::of(Kind::lanesTaller) : VisualizerAction::selectTrack(1);
    case VisualizerKey::returnKey:
    case VisualizerKey::keypadEnter: return VisualizerAction::of(Kind::returnToStart);
    case VisualizerKey::tab: return VisualizerAction::of(shift ? Kind::previousClip : Kind::nextClip);
    case VisualizerKey::space: return VisualizerAction::of(Kind::playPause);
    default: return std::nullopt;
    }
}

} // namespace kadro
