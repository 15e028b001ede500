#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackLayoutView.h"

#include "NorviEditorEngine/Views/Motion/Easing.h"
#include "NorviEditorEngine/Views/Playhead/PlayheadView.h"
#include "NorviEditorEngine/Views/Playhead/TimerPlayheadDriver.h"
#include "NorviEditorEngine/Views/Timeline/Panes/FocalScrollView.h"

#include <QCursor>

#include <algorithm>
#include <cmath>

namespace norvi::editor {

namespace {

constexpr auto glideLength = std::chrono::milliseconds(180);
constexpr auto loopGlideLength = std::chrono::milliseconds(200);

kadro::Duration durationOf(double value) {
    return std::chrono::duration_cast<kadro::Duration>(std::chrono::duration<double>(value));
}

} // namespace

double MultiTrackLayoutView::playerTime() const {
    const auto engine = this->engine();
    return engine ? engine->currentTime() : 0;
}

// Placing.

void MultiTrackLayoutView::placeFrame(double x, bool animated, double length) {
    playhead_->show();
    const int h = playheadClip_->height();
    if (!animated) {
        glide_.stop();
        playhead_->setGeometry(int(std::lround(x)), 0, int(handleWidth), h);
        return;
    }
    const double from = playhead_->x(), start = now();
    glide_.repeat(std::chrono::microseconds(16667), [this, from, x, start, length, h] {
        const double u = std::min(1.0, (now() - start) / length);
        const double eased = easeOutCubic(u);
        playhead_->setGeometry(int(std::lround(from + (x - from) * eased)), 0, int(handleWidth), h);
        if (u >= 1) glide_.stop();
    });
}

void MultiTrackLayoutView::place(double at, bool animated) {
    if (isDragging_) return;
    placeFrame(at * pointsPerSecond - bodyScroll_->origin().x() - handleWidth / 2, animated);
}

void MultiTrackLayoutView::refreshPlayhead() {
    if (isAnimatingPausedSeek_) return;
    place(playerTime(), false);
}

void MultiTrackLayoutView::repositionPlayheadForScroll() {
    if (isDragging_ || isAnimatingSeek_ || isAnimatingLoopBack_ || isAnimatingPausedSeek_) return;
    place(isPlaying_ ? smoothedTime_ : playerTime(), false);
}

// Playback drive.

void MultiTrackLayoutView::setPlaying(bool playing) {
    isPlaying_ = playing;
    refreshRetainedBody();
    if (playing) return startPlayhead();
    if (driver_) driver_->stop();
    if (!isAnimatingPausedSeek_) place(playerTime(), false);
}

void MultiTrackLayoutView::startPlayhead() {
    if (!driver_)
        driver_ = makeDriver ? makeDriver(bodyScroll_)
                             : makePlayheadDriver(bodyScroll_, 0, runtime_.main, runtime_.clock);
    smoothedTime_ = playerTime();
    lastTickHost_ = now();
    std::weak_ptr<MultiTrackLayoutView*> weak = self_;
    driver_->onTick = [weak] {
        if (const auto view = weak.lock()) (*view)->tick();
    };
    driver_->start();
}

void MultiTrackLayoutView::tick() {
    if (isAnimatingLoopBack_ || isAnimatingSeek_) return;
    const double host = now();
    const double dt = std::min(0.1, host - lastTickHost_);
    lastTickHost_ = host;
    const double a = playerTime();
    smoothedTime_ += dt;
    if (std::abs(a - smoothedTime_) > 0.25) return animateSeek(a);
    smoothedTime_ += (a - smoothedTime_) * 0.15;
    place(smoothedTime_, false);
    followPlayhead(smoothedTime_);
    const auto engine = this->engine();
    if (loopRange && loopRange->start < loopRange->end) {
        if (a < loopRange->end) {
            loopFired_ = false;
        } else if (!loopFired_) {
            loopFired_ = true;
            if (engine) engine->seek(loopRange->start);
            animateLoopBack(loopRange->start, loopRange->end);
        }
    } else if (duration > 0) {
        if (a < duration) {
            reachedEnd_ = false;
        } else if (!reachedEnd_) {
            reachedEnd_ = true;
            if (engine) engine->stop();
        }
    }
}

void MultiTrackLayoutView::animateSeek(double toTime) {
    if (pointsPerSecond <= 0) {
        smoothedTime_ = toTime;
        return;
    }
    isAnimatingSeek_ = true;
    const double T = toTime + 0.18;
    std::optional<double> scrollTo;
    if (isFollowing && !isDragging_ && !isAutoScrolling_) scrollTo = followTarget(T * pointsPerSecond);
    const double origin = scrollTo.value_or(bodyScroll_->origin().x());
    placeFrame(T * pointsPerSecond - origin - handleWidth / 2, true);
    if (scrollTo) autoScroll(*scrollTo);
    smoothedTime_ = T;
    seekDone_.schedule(glideLength, [this] {
        isAnimatingSeek_ = false;
        lastTickHost_ = now();
    });
}

void MultiTrackLayoutView::animateLoopBack(double loopStart, double loopEnd) {
    if (pointsPerSecond <= 0) return;
    isAnimatingLoopBack_ = true;
    const double T = std::min(loopEnd, loopStart + 0.2);
    placeFrame(T * pointsPerSecond - bodyScroll_->origin().x() - handleWidth / 2, true, 0.2);
    loopBackDone_.schedule(loopGlideLength, [this] {
        isAnimatingLoopBack_ = false;
        loopFired_ = false;
    });
}

// Following.

std::optional<double> MultiTrackLayoutView::followTarget(double p) const {
    const double w = bodyScroll_->width(), D = bodyScroll_->documentSize().width(),
                 o = bodyScroll_->origin().x();
    if (w <= 0 || D <= 0) return std::nullopt;
    const double f = (p - o) / w;
    if (f >= followConfiguration.minFraction && f <= followConfiguration.triggerFraction) return std::nullopt;
    // A whole point, so that the follow scroll moves the lanes by whole pixels.
    const double target = std::min(std::max(0.0, D - w),
                                   std::max(0.0, std::round(p - followConfiguration.recenterFraction * w)));
    if (target == o) return std::nullopt;
    return target;
}

void MultiTrackLayoutView::followPlayhead(double at) {
    if (!isFollowing || isDragging_ || isAutoScrolling_ || pointsPerSecond <= 0) return;
    if (const auto target = followTarget(at * pointsPerSecond)) autoScroll(*target);
}

void MultiTrackLayoutView::autoScroll(double toX) {
    isAutoScrolling_ = true;
    bodyScroll_->animateTo(QPointF(toX, bodyScroll_->origin().y()), followConfiguration.animationDuration);
    autoScrollDone_.schedule(durationOf(followConfiguration.animationDuration),
                             [this] { isAutoScrolling_ = false; });
}

void MultiTrackLayoutView::revealPlayhead(bool animated) {
    const double w = bodyScroll_->width();
    if (pointsPerSecond <= 0 || w <= 0) return;
    const double p = playerTime() * pointsPerSecond, o = bodyScroll_->origin().x();
    const double m = std::min(80.0, 0.15 * w);
    double target = o;
    if (p < o + m)
        target = p - m;
    else if (p > o + w - m)
        target = p - w + m;
    target = std::clamp(target, 0.0, std::max(0.0, bodyScroll_->documentSize().width() - w));
    if (target == o) return;
    if (animated) return autoScroll(target);
    scrolls_.scrollBody(QPointF(target, bodyScroll_->origin().y()));
}

void MultiTrackLayoutView::setFollowing(bool following) {
    if (following == isFollowing) return;
    isFollowing = following;
    if (const auto engine = this->engine()) engine->setFollowingPlayhead(following);
}

// Scrubbing.

void MultiTrackLayoutView::liveScrub(double centerX) {
    const auto engine = this->engine();
    if (!isDragging_ || pointsPerSecond <= 0 || !engine || engine->selection()) return;
    engine->seek(std::max(0.0, (centerX + bodyScroll_->origin().x()) / pointsPerSecond));
}

// Drag auto-scroll.

void MultiTrackLayoutView::beginDragAutoScroll() {
    if (dragScrollTimer_.isActive()) return;
    isAutoScrolling_ = true;
    dragScrollTimer_.repeat(std::chrono::microseconds(16667), [this] { dragAutoScrollTick(); });
}

void MultiTrackLayoutView::dragAutoScrollTick() {
    if (!window()) return;
    const double y = mouseLocation ? mouseLocation().y() : mapFromGlobal(QCursor::pos()).y();
    const QRect B = bodyScroll_->geometry();
    double speed = 0;
    if (B.top() <= y && y < B.top() + 32)
        speed = -16;
    else if (B.top() + B.height() - 32 < y && y <= B.top() + B.height())
        speed = 16;
    if (speed == 0) return;
    const double maxY = std::max(0.0, bodyScroll_->documentSize().height() - bodyScroll_->height());
    const double next = std::min(maxY, std::max(0.0, bodyScroll_->origin().y() + speed));
    if (next != bodyScroll_->origin().y()) bodyScroll_->scrollTo(QPointF(bodyScroll_->origin().x(), next));
}

void MultiTrackLayoutView::endDragAutoScroll() {
    dragScrollTimer_.stop();
    isAutoScrolling_ = false;
}

} // namespace norvi::editor
