// Transport, loop, follow and snap switches of MultiTrackEngine.
#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"

#include <algorithm>
#include <cmath>

namespace norvi::editor {

void MultiTrackEngine::play() {
    player_->play();
    // Announced only when it changes: a play that starts tells nothing new.
    if (auto failure = player_->isPlaying() ? std::nullopt : player_->outputFailure(); failure != outputFailure())
        assign(outputFailure, std::move(failure));
    assign(isPlaying, player_->isPlaying());
}

void MultiTrackEngine::pause() {
    player_->pause();
    assign(isPlaying, player_->isPlaying());
}

void MultiTrackEngine::stop() {
    player_->stop();
    assign(isPlaying, player_->isPlaying());
}

void MultiTrackEngine::seek(double toTime) {
    player_->seek(toTime);
    assign(isPlaying, player_->isPlaying());
}

void MultiTrackEngine::seekBy(double delta) {
    if (!std::isfinite(delta)) return;
    const double t = std::max(player_->currentTime() + delta, 0.0);
    player_->seek(std::min(t, timelineDuration()));
    assign(isPlaying, player_->isPlaying());
}

void MultiTrackEngine::toggleLooping() {
    assign(isLooping, !isLooping());
}

std::optional<TimeRange> MultiTrackEngine::loopRange() const {
    return isLooping() ? selection() : std::nullopt;
}

void MultiTrackEngine::toggleFollowPlayhead() {
    assign(isFollowingPlayhead, !isFollowingPlayhead());
}

void MultiTrackEngine::setFollowingPlayhead(bool following) {
    assign(isFollowingPlayhead, following);
}

void MultiTrackEngine::setSnapInterval(double seconds) {
    assign(snapInterval, seconds >= 0 ? seconds : 0.0); // NaN fails the test too
}

void MultiTrackEngine::toggleSnap() {
    assign(isSnapEnabled, !isSnapEnabled());
}

void MultiTrackEngine::setSnapEnabled(bool enabled) {
    assign(isSnapEnabled, enabled);
}

void MultiTrackEngine::setOutputDevice(const std::optional<std::string>& uid) {
    player_->setOutputDevice(uid);
}

} // namespace norvi::editor
