/*
 * Turns pointer travel into a clip's preview and, on release, into engine calls or pane callbacks.
 * `in.clip` stays as given throughout a gesture; travel is held separately, and position, width
 * and waveform are computed from both. A body gesture runs from bodyPressed through bodyMoved to
 * bodyReleased or bodyCancelled, and its mode is fixed once the travel reaches the threshold.
 * Trims keep their own state and end through trimCancelled even after a commit. The optional
 * override store receives the same previews, and `onLookChanged` follows each change of gesture
 * state.
 */
#include "NorviEditorEngine/Views/Track/TrackCard.h"

#include "NorviEditorEngine/Views/Ink/EditorInk.h"
#include "NorviEditorEngine/Views/Waveform/Metal/ClipRenderOverrideStore.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace norvi::editor {

bool TrackCard::debugOverlayEnabled() {
    static const bool enabled = qgetenv("NORVIEDITOR_WAVEFORM_DEBUG_OVERLAY") == "1";
    return enabled;
}

std::uint32_t TrackCard::ink(bool dark) const {
    return EditorInk::legible(in.categoryRGB, dark, EditorInk::ContrastTarget::graphic);
}

TrackClip TrackCard::previewClip() const {
    if (leadingTrim_ != 0 || std::isnan(leadingTrim_)) return trimmed(true, leadingTrim_);
    if (trailingTrim_ != 0 || std::isnan(trailingTrim_)) return trimmed(false, trailingTrim_);
    return in.clip;
}

TrackClip TrackCard::trimmed(bool leading, double dx) const {
    const TrackClip& clip = in.clip;
    const double by = dx / in.pointsPerSecond;
    // A zero scale gives an infinite or NaN shift; the clip is then shown untrimmed.
    if (!std::isfinite(by)) return clip;
    return leading ? clip.trimmedStart(clip.startTime + by, minimumDuration)
                   : clip.trimmedEnd(clip.endTime() + by, minimumDuration);
}

bool TrackCard::sameLook(const Inputs& a, const Inputs& b) {
    const TrackClip &x = a.clip, &y = b.clip;
    // Only the number of pyramids is compared, not their contents. The engines are compared by
    // ownership, which works without locking and still holds after the engine has expired.
    return x.id == y.id && x.name == y.name && x.startTime == y.startTime && x.duration == y.duration &&
           x.sourceStart == y.sourceStart && x.model.frameCount == y.model.frameCount &&
           x.model.sampleRate == y.model.sampleRate && x.model.pyramids.size() == y.model.pyramids.size() &&
           a.pointsPerSecond == b.pointsPerSecond && a.renderMode == b.renderMode &&
           a.waveformDisplayScale == b.waveformDisplayScale && a.isSelected == b.isSelected &&
           a.allowsHorizontalMove == b.allowsHorizontalMove && a.allowsLaneMove == b.allowsLaneMove &&
           a.categoryRGB == b.categoryRGB && a.waveformBackend == b.waveformBackend &&
           a.clipOverrides == b.clipOverrides && !a.engine.owner_before(b.engine) &&
           !b.engine.owner_before(a.engine);
}

bool TrackCard::isMetalDrawn() const {
    return in.waveformBackend == waveform_backend::Resolved::metal && !debugOverlayEnabled();
}

double TrackCard::opacity() const {
    // With the debug overlay on, isMetalDrawn is false under the metal backend, and the card is
    // drawn at half opacity.
    return in.waveformBackend == waveform_backend::Resolved::metal && debugOverlayEnabled() ? 0.5 : 1;
}

bool TrackCard::isLifted(bool reduceMotion) const {
    return !reduceMotion && isBodyDragging_ && dragMode_ == ClipBodyDrag::Mode::move;
}

QPointF TrackCard::offset() const {
    // A leading trim moves the card by the shift of its start: from 2 s to 2.5 s at 100 points per
    // second is 50 points. A trailing trim leaves the start, and so this term, alone.
    double x = in.pointsPerSecond * (previewClip().startTime - in.clip.startTime);
    if (dragMode_ == ClipBodyDrag::Mode::move && in.allowsHorizontalMove) x += bodyDrag_.width();
    return {std::isfinite(x) ? x : 0, liftY_};
}

std::int64_t TrackCard::samples(double seconds, double rate, std::int64_t frameCount) {
    const double product = std::trunc(seconds * rate);
    if (!std::isfinite(product) || product <= 0) return 0;
    // The comparison is made in double before the cast, since converting an out-of-range double to
    // an integer is undefined. For example, 1.5 s at 44100 is 66150 samples, cut to 48000 if the
    // model has only that many frames.
    return product >= double(frameCount) ? frameCount : std::int64_t(product);
}

WaveformLane TrackCard::waveform(const QColor& color) const {
    const TrackClip preview = previewClip();
    const TrackModel& model = preview.model;
    WaveformLane lane;
    lane.pyramids = model.pyramids;
    // At 48000 samples per second and 100 points per second, each point covers 480 samples.
    lane.samplesPerPixel = model.sampleRate / in.pointsPerSecond;
    lane.sampleOffset = samples(preview.sourceStart, model.sampleRate, model.frameCount);
    lane.sampleCount = samples(preview.duration, model.sampleRate, model.frameCount);
    lane.renderMode = in.renderMode;
    lane.displayScale = in.waveformDisplayScale;
    lane.waveformColor = color;
    return lane;
}

ClipBodyDrag::Mode TrackCard::decideMode(double tx, double ty, PointerKeys keys, bool allowsHorizontalMove,
                                         bool allowsLaneMove) {
    using Mode = ClipBodyDrag::Mode;
    if (keys.control) return Mode::select;
    // An exact diagonal such as (8, 8) counts as vertical. A direction that is not allowed becomes
    // a range sweep, never a move along the other axis.
    if (std::abs(tx) > std::abs(ty)) return allowsHorizontalMove ? Mode::move : Mode::select;
    return allowsLaneMove ? Mode::move : Mode::select;
}

// Body gesture.

void TrackCard::bodyPressed(QPointF location) {
    startLocation_ = location;
    bodyDrag_ = {};
    liftY_ = 0;
    isBodyDragging_ = true;
    onLookChanged();
}

void TrackCard::bodyMoved(QPointF location, PointerKeys keys) {
    if (!isBodyDragging_) return;
    const double tx = location.x() - startLocation_.x(), ty = location.y() - startLocation_.y();
    bodyDrag_ = {tx, ty};
    // Until the threshold is reached the mode is only tentative and is decided anew on each move;
    // afterwards the stored one holds, so a change of direction or keys cannot switch it.
    const auto mode =
        dragMode_.value_or(decideMode(tx, ty, keys, in.allowsHorizontalMove, in.allowsLaneMove));
    // The vertical lift follows a tentative move at once, while offset() adds the horizontal
    // travel only after `dragMode_` is set.
    liftY_ = mode == ClipBodyDrag::Mode::move ? ty : 0;
    // The larger axis counts, not the distance: (5, 5) is still a click although it is about 7
    // points long.
    if (std::max(std::abs(tx), std::abs(ty)) < dragThreshold) return onLookChanged();
    dragMode_ = mode;
    onLookChanged();
    if (mode == ClipBodyDrag::Mode::select) return in.onSelectChanged(startLocation_.x(), location.x());
    in.onBodyDragChanged(ty);
    if (in.clipOverrides)
        in.clipOverrides->update({in.clip.id, in.clip.startTime, in.clip.duration, in.clip.sourceStart,
                                  in.allowsHorizontalMove ? tx : 0, ty});
}

void TrackCard::bodyReleased(QPointF location, PointerKeys keys) {
    if (!isBodyDragging_) return;
    // Taken again from the release point, so the pane receives the final travel even if no move
    // event preceded it.
    bodyDrag_ = {location.x() - startLocation_.x(), location.y() - startLocation_.y()};
    if (dragMode_ == ClipBodyDrag::Mode::move) {
        in.onBodyDragEnded(bodyDrag_);
        if (in.clipOverrides) in.clipOverrides->gestureEnded();
    } else if (dragMode_ == ClipBodyDrag::Mode::select) {
        in.onSelectEnded(startLocation_.x(), location.x());
    } else {
        // No mode was fixed, so this was a click. Option only seeks, the other modifiers only
        // select, and a plain click does both.
        if (keys.option) {
            seek(location.x());
        } else if (keys.shift || keys.control || keys.command) {
            selectClip(keys.command, keys.shift);
        } else {
            selectClip(false, false);
            seek(location.x());
        }
        in.onSelectReset();
        in.onBodyDragReset();
    }
    dragMode_.reset();
    endBody();
}

void TrackCard::bodyCancelled() {
    // Does nothing after a normal release, so a late cancel does not reset the pane twice.
    if (isBodyDragging_) endBody();
}

// The gesture's state returns to rest; the pane and the store hear that it is over.
void TrackCard::endBody() {
    // The travel is cleared before the callbacks run, so a pane that reads it from them finds
    // zero. A committed move has already sent gestureEnded to the store by the time
    // gestureCancelled goes out below.
    isBodyDragging_ = false;
    bodyDrag_ = {};
    liftY_ = 0;
    in.onBodyDragReset();
    in.onSelectReset();
    dragMode_.reset();
    if (in.clipOverrides) in.clipOverrides->gestureCancelled();
    onLookChanged();
}

void TrackCard::selectClip(bool command, bool shift) const {
    const auto engine = in.engine.lock();
    if (!engine) return;
    engine->clickClip(in.clip.id, command, shift);
    // Clicking a clip also drops the engine's current selection, if it has one.
    if (engine->selection()) engine->clearSelection();
}

void TrackCard::seek(double x) const {
    const auto engine = in.engine.lock();
    if (engine && in.pointsPerSecond > 0) engine->seek(std::max(x / in.pointsPerSecond, 0.0));
}

// Trims.

void TrackCard::trimMoved(bool leading, QPointF travel) {
    // The threshold applies only to the start of a trim. Later moves all count, so the handle can
    // be brought back to its starting point.
    if (!isTrimming_ && std::hypot(travel.x(), travel.y()) < trimThreshold) return;
    isTrimming_ = true;
    (leading ? leadingTrim_ : trailingTrim_) = travel.x();
    if (in.clipOverrides) {
        const TrackClip preview = trimmed(leading, travel.x());
        // The displacement is zero because the preview's start already contains the shift; passing
        // the travel as well would count it twice.
        in.clipOverrides->update(
            {in.clip.id, preview.startTime, preview.duration, preview.sourceStart, 0, 0});
    }
    onLookChanged();
}

void TrackCard::trimReleased(bool leading, QPointF travel) {
    if (!isTrimming_) return;
    const auto engine = in.engine.lock();
    // The commit starts from the unchanged `in.clip`, so previews do not add up: a start at 2 s
    // with 50 points of travel at 100 per second becomes 2.5 s.
    const double by = travel.x() / in.pointsPerSecond;
    if (engine && in.pointsPerSecond > 0) {
        if (leading)
            engine->trimClipStart(in.clip.id, in.clip.startTime + by);
        else
            engine->trimClipEnd(in.clip.id, in.clip.endTime() + by);
    }
    if (in.clipOverrides) in.clipOverrides->gestureEnded();
    // Returns the trim state to rest after the commit. `isTrimming_` must still be set here, or
    // the call would return early and leave the preview in place.
    trimCancelled();
}

void TrackCard::trimCancelled() {
    if (!isTrimming_) return;
    leadingTrim_ = trailingTrim_ = 0;
    isTrimming_ = false;
    if (in.clipOverrides) in.clipOverrides->gestureCancelled();
    onLookChanged();
}

void TrackCard::setTrimExpanding(bool expanding) {
    if (expanding == isTrimExpanding_) return;
    isTrimExpanding_ = expanding;
    onLookChanged();
}

} // namespace norvi::editor
