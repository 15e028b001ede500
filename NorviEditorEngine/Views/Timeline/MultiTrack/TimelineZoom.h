#pragma once

#include "NorviEditorEngine/Views/Motion/ViewTimer.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/ZoomGlide.h"

#include <QPointF>

#include <cstdint>

namespace norvi::editor {

class MultiTrackLayoutView;

// The timeline's zoom: horizontal around a focal time (at once or in a glide), vertical around a focal
// document row, and the bridge's deferred zoom requests. Each keeps the focal point where it is in the
// viewport.
class TimelineZoom {
public:
    TimelineZoom(MultiTrackLayoutView& view, kadro::Executor main, std::shared_ptr<kadro::Clock> clock);

    // A pinch of `magnification` around a point of the window.
    void zoom(double magnification, QPointF locationInWindow);
    void applyZoom(double toPPS, double focalTime, double viewportX);
    void animateZoom(double toPPS, double focalTime, double viewportX);
    // A glide by `factor` around the viewport's middle.
    void animatedZoom(double factor);
    void performZoomToSelection();
    void performZoomToFit();
    void applyVerticalZoom(double toFactor, double focalDocY, double viewportY);
    bool isZooming() const { return timer_.isActive(); }
    // Stops a glide where it is.
    void stop() { timer_.stop(); }

    // Runs the zoom after the current turn; a request made before then replaces the pending one.
    void requestZoomToSelection();
    void requestZoomToFit();
    // How many deferred zoom requests have run.
    int zoomRequestsRun() const noexcept { return zoomRequestsRun_; }

private:
    void tick();
    // Posts `perform`, which runs only if `request` has not been bumped again by then.
    void requestDeferred(std::uint64_t TimelineZoom::*request, void (TimelineZoom::*perform)());

    MultiTrackLayoutView& view_;
    ViewTimer timer_;
    ZoomGlide glide_;
    std::uint64_t zoomRequest_ = 0, fitRequest_ = 0;
    int zoomRequestsRun_ = 0;
};

} // namespace norvi::editor
