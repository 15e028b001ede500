#pragma once

#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"
#include "NorviEditorEngine/Models/Waveform/WaveformRenderMode.h"
#include "NorviEditorEngine/Models/Waveform/WaveformRenderingBackend.h"
#include "NorviEditorEngine/Views/Timeline/Interaction/ClipDrag.h"
#include "NorviEditorEngine/Views/Timeline/Interaction/PointerKeys.h"
#include "NorviEditorEngine/Views/Waveform/WaveformLane.h"

#include <QPointF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>

namespace norvi::editor {

class ClipRenderOverrideStore;

// One clip card of the lanes pane without its widget: the inputs the pane gives it, the state of its
// body and trim gestures, and what it draws from them. A press on the body becomes a click, a move
// (the clip follows the pointer) or a range sweep once it travels 6 points; a selected card's edges
// trim the clip with a live preview and commit once, on release. Locations are content points of the
// lanes (x = seconds × points per second). Main thread only.
class TrackCard {
public:
    static constexpr double dragThreshold = 6;
    static constexpr double trimThreshold = 1;
    static constexpr double minimumDuration = 0.05;
    static constexpr double stripHeight = 22;
    static constexpr double cornerRadius = 10;
    static constexpr double trimHitWidth = 6;
    static constexpr double trimTopInset = 22;
    static constexpr double trimBottomInset = 16;

    struct Inputs {
        std::weak_ptr<MultiTrackEngine> engine;
        TrackClip clip;
        double pointsPerSecond = 0;
        WaveformRenderMode renderMode = WaveformRenderMode::full;
        float waveformDisplayScale = 1;
        bool isSelected = false;
        bool allowsHorizontalMove = false;
        bool allowsLaneMove = false;
        std::uint32_t categoryRGB = 0;
        waveform_backend::Resolved waveformBackend = waveform_backend::Resolved::shapeLayers;
        std::shared_ptr<ClipRenderOverrideStore> clipOverrides;
        std::function<void(double)> onBodyDragChanged = [](double) {};
        std::function<void(QSizeF)> onBodyDragEnded = [](QSizeF) {};
        std::function<void()> onBodyDragReset = [] {};
        std::function<void(double, double)> onSelectChanged = [](double, double) {};
        std::function<void(double, double)> onSelectEnded = [](double, double) {};
        std::function<void()> onSelectReset = [] {};
    };

    // Whether two inputs show the same card (callbacks aside).
    static bool sameLook(const Inputs& a, const Inputs& b);

    Inputs in;
    // Told after every change of what the card shows or where it sits.
    std::function<void()> onLookChanged = [] {};

    // "NORVIEDITOR_WAVEFORM_DEBUG_OVERLAY" is "1"; read once per process.
    static bool debugOverlayEnabled();

    // The category colour made legible on the card surface (graphic contrast).
    std::uint32_t ink(bool dark) const;
    // The clip as a trim under way shows it.
    TrackClip previewClip() const;
    double width() const { return previewClip().duration * in.pointsPerSecond; }
    // The overlay paints fill and waveform; the card only its strip, border and gestures.
    bool isMetalDrawn() const;
    double opacity() const;
    bool isLifted(bool reduceMotion) const;
    // The card's displacement from its resting place in the lane.
    QPointF offset() const;
    // The waveform of the preview clip in `color`.
    WaveformLane waveform(const QColor& color) const;

    // Body gesture.
    void bodyPressed(QPointF location);
    void bodyMoved(QPointF location, PointerKeys keys);
    void bodyReleased(QPointF location, PointerKeys keys);
    // The gesture went away without a release (the widget lost the mouse, or was hidden).
    void bodyCancelled();
    bool isBodyDragging() const noexcept { return isBodyDragging_; }
    const std::optional<ClipBodyDrag::Mode>& dragMode() const noexcept { return dragMode_; }
    QSizeF bodyDrag() const noexcept { return bodyDrag_; }
    double liftY() const noexcept { return liftY_; }

    // Trim gestures: `dx` is the horizontal travel since the press on the handle.
    void trimMoved(bool leading, QPointF travel);
    void trimReleased(bool leading, QPointF travel);
    void trimCancelled();
    void setTrimExpanding(bool expanding);
    bool isTrimming() const noexcept { return isTrimming_; }
    bool isTrimExpanding() const noexcept { return isTrimExpanding_; }
    double leadingTrim() const noexcept { return leadingTrim_; }
    double trailingTrim() const noexcept { return trailingTrim_; }

    // The mode a drag of `tx`, `ty` under `keys` takes: a control-drag sweeps, otherwise the larger
    // direction decides whether it moves (where allowed) or sweeps.
    static ClipBodyDrag::Mode decideMode(double tx, double ty, PointerKeys keys, bool allowsHorizontalMove,
                                         bool allowsLaneMove);
    // Whole samples of `seconds` at `rate`, clamped to 0 ... frameCount (0 when not finite).
    static std::int64_t samples(double seconds, double rate, std::int64_t frameCount);

private:
    void selectClip(bool command, bool shift) const;
    void seek(double x) const;
    void endBody();
    TrackClip trimmed(bool leading, double dx) const;

    QPointF startLocation_;
    QSizeF bodyDrag_;
    double liftY_ = 0;
    bool isBodyDragging_ = false;
    std::optional<ClipBodyDrag::Mode> dragMode_;
    double leadingTrim_ = 0, trailingTrim_ = 0;
    bool isTrimming_ = false, isTrimExpanding_ = false;
};

} // namespace norvi::editor
