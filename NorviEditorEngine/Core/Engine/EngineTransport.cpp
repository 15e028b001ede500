/*
 * Passes transport commands to the player and then copies the player's playing state into the
 * engine, so observers see what happened and not what was asked for. The loop, follow and snap
 * switches are plain engine fields that do not touch the player here.
 */
#include "NorviEditorEngine/Core/Engine/EngineTransport.h"
#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"

#include <algorithm>
#include <cmath>

namespace norvi::editor {

void EngineTransport::play() {
    // The player is asked for its state afterwards, since a play can fail to start; in that case
    // its output failure is read as well.
    engine_.player_->play();
    // Announced only when it changes: a play that starts tells nothing new.
    if (auto failure = engine_.player_->isPlaying() ? std::nullopt : engine_.player_->outputFailure();
        failure != engine_.outputFailure())
        engine_.assign(engine_.outputFailure, std::move(failure));
    engine_.assign(engine_.isPlaying, engine_.player_->isPlaying());
}

void EngineTransport::pause() {
    engine_.player_->pause();
    engine_.assign(engine_.isPlaying, engine_.player_->isPlaying());
}

void EngineTransport::stop() {
    engine_.player_->stop();
    engine_.assign(engine_.isPlaying, engine_.player_->isPlaying());
}

// Hands the time to the player as given; only seekBy limits it to the timeline here.
void EngineTransport::seek(double toTime) {
    engine_.player_->seek(toTime);
    engine_.assign(engine_.isPlaying, engine_.player_->isPlaying());
}

void EngineTransport::seekBy(double delta) {
    if (!std::isfinite(delta)) return;
    // On a 60 second timeline, moving by -5 from 3 lands on 0, and moving by 5 from 58 lands on
    // 60.
    const double t = std::max(engine_.player_->currentTime() + delta, 0.0);
    engine_.player_->seek(std::min(t, engine_.timelineDuration()));
    engine_.assign(engine_.isPlaying, engine_.player_->isPlaying());
}

void EngineTransport::toggleLooping() {
    engine_.assign(engine_.isLooping, !engine_.isLooping());
}

// Also empty when looping is on but no time range is selected.
std::optional<TimeRange> EngineTransport::loopRange() const {
    return engine_.isLooping() ? engine_.selection() : std::nullopt;
}

void EngineTransport::toggleFollowPlayhead() {
    engine_.assign(engine_.isFollowingPlayhead, !engine_.isFollowingPlayhead());
}

void EngineTransport::setFollowingPlayhead(bool following) {
    engine_.assign(engine_.isFollowingPlayhead, following);
}

void EngineTransport::setSnapInterval(double seconds) {
    engine_.assign(engine_.snapInterval, seconds >= 0 ? seconds : 0.0); // NaN fails the test too
}

void EngineTransport::toggleSnap() {
    engine_.assign(engine_.isSnapEnabled, !engine_.isSnapEnabled());
}

void EngineTransport::setSnapEnabled(bool enabled) {
    engine_.assign(engine_.isSnapEnabled, enabled);
}

void EngineTransport::setOutputDevice(const std::optional<std::string>& uid) {
    engine_.player_->setOutputDevice(uid);
}

} // namespace norvi::editor
