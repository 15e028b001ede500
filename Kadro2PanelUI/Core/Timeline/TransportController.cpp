/*
 * Drives the engine's playback and mirrors its state into published fields. A change of the
 * engine's play state posts engineChanged, which refreshes the fields and starts or stops the
 * repeating clock; each tick then updates the displayed time and acts on the end of the armed
 * range or of the timeline. togglePlayback and preview arm a range, while halt or a change to a
 * different selection drops it. Clip stepping finds its target in project samples and converts it
 * to seconds for seek.
 */
#include "Kadro2PanelUI/Core/Timeline/TransportController.h"

#include "KadroShared/Core/Async/MainExecutor.h"

#include <algorithm>
#include <asio/post.hpp>
#include <cmath>

namespace kadro {

namespace editor = norvi::editor;

namespace {

Duration duration(double seconds) {
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds));
}

} // namespace

// The viewport is held by reference and must outlive the controller. lastSelection_ starts as the
// engine's current selection, so a repeat of that value does not count as a change.
TransportController::TransportController(std::shared_ptr<editor::MultiTrackEngine> engine, ProjectSource project,
                                         TrackOfLane trackOfLane, TimelineViewport& viewport,
                                         std::shared_ptr<Clock> clock)
    : engine_(std::move(engine)), project_(std::move(project)), trackOfLane_(std::move(trackOfLane)),
      viewport_(viewport), main_(MainExecutor::get()), clock_(main_, clock), previewStop_(main_, clock),
      lastSelection_(engine_->selection()), self_(std::make_shared<TransportController*>(this)) {
    playingToken_ = engine_->isPlaying.subscribe([this](bool) {
        // The engine notifies before it stores the value, so the state is read a turn later rather
        // than here.
        asio::post(main_, [weak = std::weak_ptr<TransportController*>(self_)] {
            if (const auto self = weak.lock()) (**self).engineChanged();
        });
    });
    // Handled at once from the argument, since the engine still holds the old selection at this
    // point.
    selectionToken_ = engine_->selection.subscribe(
        [this](const std::optional<editor::TimeRange>& selection) { selectionChanged(selection); });
    asio::post(main_, [weak = std::weak_ptr<TransportController*>(self_)] {
        if (const auto self = weak.lock()) (**self).engineChanged(); // the state at subscription
    });
}

TransportController::~TransportController() {
    // Both handlers capture this, and the shared engine may live on, so they must be removed
    // before the controller goes.
    engine_->isPlaying.unsubscribe(playingToken_);
    engine_->selection.unsubscribe(selectionToken_);
}

std::int64_t TransportController::projectRate() const {
    const Project* project = project_ ? project_() : nullptr;
    return project ? project->sampleRate : rateWithoutProject;
}

std::int64_t TransportController::samples(double seconds) const {
    const double value = seconds * double(projectRate());
    // llround has no usable result for NaN or infinity, so those become 0; 1.5 seconds at 48000
    // gives 72000.
    return std::isfinite(value) ? std::llround(value) : 0;
}

void TransportController::selectionChanged(const std::optional<editor::TimeRange>& selection) {
    if (selection == lastSelection_) return;
    lastSelection_ = selection;
    // A selection equal to the armed range keeps it armed; a different one, or none, lets playback
    // run past the old end.
    if (armed_ && (!selection || !(*selection == *armed_))) armed_.reset();
}

void TransportController::engineChanged() {
    publish(isPlaying, engine_->isPlaying());
    publish(displayTime, engine_->currentTime());
    if (engine_->isPlaying()) startClock();
    else clock_.stop();
}

void TransportController::startClock() {
    // A clock already running is kept, so repeated notices do not restart its interval.
    if (clock_.isActive()) return;
    clock_.repeat(duration(clockInterval), [this] { tick(); }); // the timer stops with the controller
}

void TransportController::tick() {
    // The clock is stopped by a posted call, so a tick can still arrive after the engine has
    // paused.
    if (!engine_->isPlaying()) return;
    const double now = engine_->currentTime();
    if (std::abs(now - displayTime()) >= displayThreshold) publish(displayTime, now);
    if (armed_ && now >= armed_->end) {
        if (isLooping()) engine_->seek(armed_->start);
        else halt();
        // After the seek `now` is out of date, so the timeline check below must not use it.
        return;
    }
    // A timeline of 60 seconds is paused from 59.95 on.
    if (now >= engine_->timelineDuration() - endMargin) engine_->pause();
}

void TransportController::seek(double to) {
    const double t = std::min(engine_->timelineDuration(), std::max(0.0, to));
    engine_->seek(t);
    lastSeek_ = Seek{t, samples(t)};
    // togglePlayback and preview seek before they play, so from a standstill their start is
    // brought into view here.
    if (!engine_->isPlaying()) viewport_.reveal(t);
}

std::int64_t TransportController::playheadSample() const {
    const double t = engine_->currentTime();
    // While paused, a time within 0.001 of the last seek gives that seek's sample. If the engine
    // reports 1.00004 after a seek to 1, rounding at 48000 would give 48002 instead of 48000.
    if (!engine_->isPlaying() && lastSeek_ && std::abs(lastSeek_->time - t) < seekTolerance) return lastSeek_->sample;
    return samples(t);
}

void TransportController::togglePlayback() {
    if (engine_->isPlaying()) {
        engine_->pause();
        return;
    }
    const auto& selection = engine_->selection();
    // A range of no length counts as no selection; armed, it would be over at the first tick.
    if (selection && selection->end > selection->start) {
        armed_ = *selection;
        seek(selection->start);
    } else {
        // Drops a range left from an earlier play, which would otherwise end this one.
        armed_.reset();
    }
    play();
}

void TransportController::play() {
    // Remembered before it is switched on, so that a failed start can put it back.
    const bool following = engine_->isFollowingPlayhead();
    engine_->setFollowingPlayhead(true);
    engine_->play();
    if (engine_->isPlaying()) {
        if (playbackFailure()) publish(playbackFailure, std::optional<std::string>());
        return;
    }
    engine_->setFollowingPlayhead(following);
    if (const auto reason = engine_->outputFailure())
        publish(playbackFailure, std::optional(playbackFailureText(*reason)));
}

std::string TransportController::playbackFailureText(const std::string& reason) {
    return "Nothing plays: the sound output did not start (" + reason + ").";
}

void TransportController::halt() {
    // A stop still pending from a preview would otherwise halt whatever is played next.
    previewStop_.stop();
    armed_.reset();
    if (engine_->isPlaying()) engine_->pause();
}

void TransportController::returnToStart() {
    halt();
    engine_->stop();
    // playheadSample uses this record only if the engine's time really lies near 0.
    lastSeek_ = Seek{0, 0};
    viewport_.reveal(0);
}

void TransportController::preview(editor::TimeRange range, const Uuid& lane) {
    // With every solo cleared first, the toggle can only turn the lane's solo on; previewing the
    // same lane twice would otherwise turn it off.
    engine_->clearAllSolos();
    engine_->toggleSolo(lane);
    armed_ = range;
    seek(range.start);
    play();
    // Replaces a stop still pending from an earlier preview, so that it cannot cut this one short.
    previewStop_.schedule(duration(std::max(0.0, range.end - range.start + previewSlack)), [this] {
        // A range from 2 to 5 sets this for 3.12 seconds. Without looping, the tick at the range's
        // end halts first and cancels it; with looping on, the tick seeks back and this stop ends
        // the preview.
        if (engine_->isPlaying()) halt();
    });
}

std::optional<std::vector<ClipNavigator::Span>> TransportController::navigationSpans(bool fallbackToFirstLane) const {
    const Project* project = project_ ? project_() : nullptr;
    if (!project) return std::nullopt;
    auto lane = engine_->selectedTrackID();
    if (!lane && fallbackToFirstLane && !engine_->tracks().empty()) lane = engine_->tracks().front().id;
    if (!lane) return std::nullopt;
    // Lane ids belong to the engine and track ids to the project, so the lane has to be translated
    // before the project can be asked.
    const auto track = trackOfLane_ ? trackOfLane_(*lane) : std::nullopt;
    if (!track) return std::nullopt;
    const auto found = project->track(*track);
    if (!found) return std::nullopt;
    return ClipNavigator::spans(*found, *project);
}

void TransportController::previousClip(bool fallbackToFirstLane) {
    const auto spans = navigationSpans(fallbackToFirstLane);
    if (!spans) return;
    // The target is in samples: 96000 at a rate of 48000 seeks to 2 seconds.
    if (const auto target = ClipNavigator::previous(playheadSample(), *spans, projectRate()))
        seek(double(*target) / double(projectRate()));
}

void TransportController::nextClip(bool fallbackToFirstLane) {
    const auto spans = navigationSpans(fallbackToFirstLane);
    if (!spans) return;
    if (const auto target = ClipNavigator::next(playheadSample(), *spans)) seek(double(*target) / double(projectRate()));
}

bool TransportController::canGoToPreviousClip() const {
    const auto spans = navigationSpans(true);
    // Works from the displayed time, whose changes are published, and not from the exact playhead
    // sample that previousClip uses.
    return spans && ClipNavigator::previous(samples(displayTime()), *spans, projectRate()).has_value();
}

bool TransportController::canGoToNextClip() const {
    const auto spans = navigationSpans(true);
    return spans && ClipNavigator::next(samples(displayTime()), *spans).has_value();
}

void TransportController::selectAdjacentLane(std::int64_t step) {
    // This is a copy, so `at` stays valid whatever selectTrack does to the engine's own list.
    const auto lanes = engine_->tracks();
    if (lanes.empty()) return;
    const auto& selected = engine_->selectedTrackID();
    const auto at = selected ? std::find_if(lanes.begin(), lanes.end(), [&](const auto& l) { return l.id == *selected; })
                             : lanes.end();
    // With no lane selected, or one the engine no longer has, the first lane is taken whatever the
    // step.
    if (at == lanes.end()) {
        engine_->selectTrack(lanes.front().id);
        halt();
        viewport_.scrollToLane(0);
        return;
    }
    const std::int64_t target = std::int64_t(at - lanes.begin()) + step;
    // A step past either end changes nothing and does not halt: from lane 3 of 4, a step of 1
    // gives 4 and returns.
    if (target < 0 || target >= std::int64_t(lanes.size())) return;
    engine_->selectTrack(lanes[std::size_t(target)].id);
    halt();
    viewport_.scrollToLane(target);
}

} // namespace kadro
