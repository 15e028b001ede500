#pragma once

namespace norvi::editor {

// When the timeline scrolls to keep the playhead in view: past `triggerFraction` of the visible width
// (or left of `minFraction`) it scrolls so the playhead sits at `recenterFraction`, animated over
// `animationDuration` seconds.
struct PlayheadFollowConfiguration {
    double triggerFraction = 0.82;
    double recenterFraction = 0.3;
    double minFraction = 0.05;
    double animationDuration = 0.25;

    static PlayheadFollowConfiguration defaultConfiguration() { return {}; }

    bool operator==(const PlayheadFollowConfiguration&) const = default;
};

} // namespace norvi::editor
