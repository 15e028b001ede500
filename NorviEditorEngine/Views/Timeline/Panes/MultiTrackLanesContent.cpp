/*
 * Turns one snapshot of the lanes into geometry, hit tests and engine calls. Times and content x
 * convert through pointsPerSecond, rows and content y through cardHeight, and most methods guard
 * against a scale or height that is not positive. Clicks and clip drops lock the weak engine and
 * do nothing once it is gone, while select drags go to the shared range controller. Nothing here
 * changes the snapshot itself; edits go to the engine.
 */
#include "NorviEditorEngine/Views/Timeline/Panes/MultiTrackLanesContent.h"

#include "NorviEditorEngine/Views/Timeline/MultiTrack/ColumnVirtualizationWindow.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/RowVirtualizationWindow.h"
#include "NorviEditorEngine/Views/Timeline/Panes/ContentSignature.h"

#include <algorithm>
#include <cmath>

namespace norvi::editor {

std::size_t MultiTrackLanesContent::contentSignature() const {
    ContentSignature s;
    s.add(orderVersion).add(timelineWidth).add(pointsPerSecond).add(int(renderMode));
    s.add(double(waveformDisplayScale)).add(selectedClipID);
    s.addUnordered(selectedTrackIDs, std::hash<kadro::Uuid>{});
    s.add(cardHeight).add(allowsClipHorizontalMove).add(allowsClipLaneMove);
    for (const Track& track : tracks) {
        s.add(track.id).add(track.name).add(track.index).add(track.category.name).add(track.category.color);
        for (const TrackClip& clip : track.clips)
            s.add(clip.id).add(clip.startTime).add(clip.duration).add(clip.sourceStart);
        // Ranges are looked up per track in track order, so the map's own visiting order never
        // reaches the token.
        if (const auto dims = laneDimRanges.find(track.id); dims != laneDimRanges.end())
            for (const auto& range : dims->second)
                s.add(range.lower).add(range.upper);
    }
    return s.value();
}

int MultiTrackLanesContent::projectedLane(int from, double translationY) const {
    if (!(cardHeight > 0)) return from;
    // With 3 lanes of 96 points, a move of 48 from lane 0 is half a row and rounds to lane 1; a
    // move of -48 rounds to -1 and clamps back to 0.
    const double rows = std::round(translationY / cardHeight);
    const double last = double(tracks.size()) - 1;
    // Without lanes the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (last < 0) return -1;
    return int(std::clamp(double(from) + rows, 0.0, last));
}

bool MultiTrackLanesContent::laneFitsDraggedClip(int targetLane, const ClipDrag& drag) const {
    if (targetLane < 0 || targetLane >= int(tracks.size())) return false;
    // The drag names its clip by id, so every lane is searched; an id found in none of them fits
    // nowhere.
    const TrackClip* dragged = nullptr;
    for (const Track& track : tracks) {
        const auto found = std::find_if(track.clips.begin(), track.clips.end(),
                                        [&](const TrackClip& c) { return c.id == drag.clipID; });
        if (found != track.clips.end()) {
            dragged = &*found;
            break;
        }
    }
    if (!dragged) return false;
    // Strict comparisons let clips touch: one from 2 to 4 s fits beside one from 4 to 6 s. The
    // dragged clip skips itself, so it does not block its own lane.
    return std::none_of(tracks[std::size_t(targetLane)].clips.begin(),
                        tracks[std::size_t(targetLane)].clips.end(), [&](const TrackClip& c) {
                            return c.id != dragged->id && c.startTime < dragged->endTime() &&
                                   c.endTime() > dragged->startTime;
                        });
}

std::vector<QRectF> MultiTrackLanesContent::dimOverlays(const Track& track) const {
    std::vector<QRectF> out;
    const auto dims = laneDimRanges.find(track.id);
    if (!(pointsPerSecond > 0) || dims == laneDimRanges.end()) return out;
    // At 100 points per second, a range from 1.5 to 2 s gives x 150 and width 50. A reversed range
    // gets width 0.
    for (const auto& range : dims->second)
        out.emplace_back(range.lower * pointsPerSecond, 0,
                         std::max(0.0, (range.upper - range.lower) * pointsPerSecond), cardHeight);
    return out;
}

QRectF MultiTrackLanesContent::cardFrame(const TrackClip& clip) const {
    // The card leaves 5 points free above and below, so a 96-point lane holds an 86-point card;
    // lanes under 10 points give height 0.
    return {clip.startTime * pointsPerSecond, 5, clip.duration * pointsPerSecond,
            std::max(0.0, cardHeight - 10)};
}

std::optional<int> MultiTrackLanesContent::laneAt(double y) const {
    // Negative y is turned away before the cast to an unsigned row. At 96 points per lane, y 200
    // falls in row 2.
    if (!(cardHeight > 0) || y < 0) return std::nullopt;
    const auto row = std::size_t(y / cardHeight);
    if (row >= tracks.size()) return std::nullopt;
    return int(row);
}

bool MultiTrackLanesContent::materializesRow(int row) const {
    // A missing window or an expired engine materialises nothing.
    return !engine.expired() && rowWindow && columnWindow && rowWindow->materializes(row);
}

bool MultiTrackLanesContent::materializesClip(int row, const TrackClip& clip) const {
    // This check also proves columnWindow is set, so it must come before the use below.
    if (!materializesRow(row)) return false;
    return columnWindow->materializes(clip.startTime * pointsPerSecond, clip.endTime() * pointsPerSecond);
}

double MultiTrackLanesContent::seconds(double x) const {
    const double t = x / pointsPerSecond;
    // Positions left of the start, and the NaN of 0 / 0, count as time 0.
    return std::isnan(t) || t < 0 ? 0 : t;
}

void MultiTrackLanesContent::clickEmptySpace(const Track& track, QPointF location, QSizeF translation,
                                             PointerKeys keys) const {
    // Travel of 3 points or more on either axis makes the press a drag, which must not change the
    // selection.
    if (std::max(std::abs(translation.width()), std::abs(translation.height())) >= 3) return;
    const auto engine = this->engine.lock();
    if (!engine) return;
    // Command wins over Shift when both are held. Only a plain click selects the track alone and
    // moves the playhead.
    if (keys.command) return engine->toggleTrackSelection(track.id);
    if (keys.shift) return engine->selectTrackRange(track.id);
    if (keys.option || keys.control) return;
    engine->selectTrack(track.id);
    engine->seek(seconds(location.x()));
}

void MultiTrackLanesContent::commitClipDrop(const TrackClip& clip, const Track& track, int fromLane,
                                            QSizeF translation) const {
    const auto engine = this->engine.lock();
    if (!engine) return;
    const int target = projectedLane(fromLane, translation.height());
    // A lane move ends the drop here, so its sideways travel is not applied. Where lane moves are
    // not allowed, a drop over another lane still falls through to the time move.
    if (target != fromLane && allowsClipLaneMove && target >= 0 && target < int(tracks.size())) {
        engine->moveClip(clip.id, tracks[std::size_t(target)].id);
        return;
    }
    // A drop at no positive scale has no time to move to.
    if (allowsClipHorizontalMove && pointsPerSecond > 0)
        engine->moveClip(track.id, clip.id, clip.startTime + translation.width() / pointsPerSecond);
}

void MultiTrackLanesContent::selectChanged(double startX, double x) const {
    if (pointsPerSecond > 0) rangeSelection->preview(seconds(startX), seconds(x));
}

void MultiTrackLanesContent::selectEnded(double startX, double endX) const {
    // Without a positive scale the end has no times to commit, so the selection is cleared instead
    // of leaving an earlier preview standing.
    if (pointsPerSecond > 0)
        rangeSelection->commit(seconds(startX), seconds(endX));
    else
        rangeSelection->clear();
}

void MultiTrackLanesContent::selectReset() const {
    rangeSelection->clear();
}

} // namespace norvi::editor
