// Timeline shortcut dispatch of MultiTrackEngine.
#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"

#include <cmath>

namespace norvi::editor {

// Maps a shortcut to an engine call. The nudge is the distance the playhead steps, and only the
// two nudge shortcuts read it.
void MultiTrackEngine::perform(TimelineShortcut shortcut, double nudge) {
    using S = TimelineShortcut;
    const auto playhead = [this] { return player_->currentTime(); };
    // The playing state is read back from the player after the seek, so the published field
    // follows whatever the seek did to playback.
    const auto seekTo = [this](double t) {
        player_->seek(t);
        assign(isPlaying, player_->isPlaying());
    };
    // Without a selected clip the clip shortcuts do nothing.
    const auto onSelectedClip = [this](auto&& operation) {
        if (const auto id = selectedClipID()) operation(*id);
    };
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a newly added shortcut.
    switch (shortcut) {
    case S::playPause:
        return isPlaying() ? pause() : play();
    case S::stop:
        return stop();
    case S::goToStart:
        return seekTo(0);
    case S::goToEnd:
        return seekTo(timelineDuration());
    case S::nudgeBackward: {
        // Stops at the start: a playhead at 0.3 nudged back by 1 gives -0.7, which becomes 0.
        const double t = playhead() - nudge;
        return seekTo(t >= 0 ? t : 0); // NaN too
    }
    case S::nudgeForward:
        return seekTo(playhead() + nudge);
    case S::deleteClip:
        // Removes the selected clip or, without one, the selected lanes.
        return deleteSelection();
    case S::splitAtPlayhead:
        return onSelectedClip([&](const kadro::Uuid& id) { splitClip(id, playhead()); });
    case S::trimLeadingSilence:
        return onSelectedClip([&](const kadro::Uuid& id) { trimLeadingSilence(id); });
    case S::trimTrailingSilence:
        return onSelectedClip([&](const kadro::Uuid& id) { trimTrailingSilence(id); });
    case S::addMarker:
        return addMarker(playhead());
    case S::nextMarker:
        // With no marker ahead the playhead stays where it is, and the previous-marker case does
        // likewise.
        if (const auto t = nextMarkerTime(playhead())) seekTo(*t);
        return;
    case S::previousMarker:
        if (const auto t = previousMarkerTime(playhead())) seekTo(*t);
        return;
    case S::deleteNearestMarker:
        return removeNearestMarker(playhead());
    case S::toggleFollow:
        return transport_.toggleFollowPlayhead();
    case S::toggleLoop:
        return toggleLooping();
    case S::zoomIn:
    case S::zoomOut:
    case S::zoomToSelection:
    case S::verticalZoomIn:
    case S::verticalZoomOut:
        return; // the views zoom
    case S::clearSelection:
        return clearSelection();
    case S::soloSelection:
        return mix_.toggleSoloForSelection();
    case S::toggleSnap:
        return toggleSnap();
    }
}

} // namespace norvi::editor
