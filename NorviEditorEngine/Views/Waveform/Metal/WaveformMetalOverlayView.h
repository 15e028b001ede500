#pragma once

#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformOverlayRenderer.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformTileCache.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norvi::editor {

// Draws the card bodies and waveforms of all visible clips in one pass over the lanes; transparent
// to the mouse. One paint is one frame; between changes it warms tiles of rows just off-screen.
// Main thread only (the main executor must run on the GUI thread). Here a plain widget showing an
// image that WaveformMetalContext paints on the CPU.
class WaveformMetalOverlayView : public QWidget {
public:
    // `visibleQueue` and `warmupQueue` replace the cache's own worker threads when given.
    explicit WaveformMetalOverlayView(kadro::Clock& clock, QWidget* parent = nullptr,
                                      std::shared_ptr<TileBuildQueue> visibleQueue = nullptr,
                                      std::shared_ptr<TileBuildQueue> warmupQueue = nullptr);
    ~WaveformMetalOverlayView() override;

    double contentOffsetX() const noexcept { return contentOffsetX_; }
    double contentOffsetY() const noexcept { return contentOffsetY_; }
    void setContentOffsetX(double value);
    void setContentOffsetY(double value);
    void setPointsPerSecond(double value);
    void setRowHeight(double value);
    void setRenderMode(WaveformRenderMode value);
    void setDisplayScale(float value);
    void setSnapshots(std::vector<ClipRenderSnapshot> value);
    const std::vector<ClipRenderSnapshot>& snapshots() const noexcept { return snapshots_; }
    void setOverrides(std::shared_ptr<ClipRenderOverrideStore> value) { overrides_ = std::move(value); }
    void setSynchronousPresentation(bool value);
    bool isSynchronousPresentation() const noexcept { return isSynchronousPresentation_; }
    const WaveformColdFallbackPolicy::Configuration& coldFallback() const noexcept { return coldFallback_; }

    // Renders one frame into the backing image (what a paint does before showing it).
    void renderFrame();
    const QImage& backingImage() const noexcept { return image_; }
    WaveformTileCache* tileCache() const noexcept { return tileCache_.get(); }
    // Frames rendered with snapshots (statistics recorded).
    std::int64_t recordedFrames() const noexcept { return recordedFrames_; }
    // Frames that moved the last one's pixels and painted only what scrolled in.
    std::int64_t scrolledFrames() const noexcept { return scrolledFrames_; }
    // Forgets the kept frame: the next one is painted whole.
    void discardRetainedFrame() { retained_.reset(); }
    // Whether the kept frame shows the current inputs, scrolls aside; and its parts drawn with tiles that
    // were not yet exact (points of the view), painted again on the next frame.
    bool isKeptFrameCurrent() const;
    std::vector<QRect> pendingRects() const;
    // The statistics and warm-up lines; the "waveform-perf" channel by default.
    std::function<void(const std::string&)> logLine;
    // Whether its paints keep the whole frame, to move when it scrolls; read at each paint. While another
    // widget keeps its pixels and asks it only for what changed there, a paint draws only the region
    // asked, and the next paint that keeps the frame paints it whole.
    std::function<bool()> keepsFrame = [] { return true; };

    // Pixels for a size in points: rounded, at least 1 each.
    static QSize drawableSize(QSizeF points, double contentsScale);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct WarmupItem {
        WaveformTileDescriptor descriptor;
        PeakPyramid pyramid;
        std::int64_t sourceSampleOffset = 0;
        bool includeRMS = false;
        std::int64_t row = 0;
        std::int64_t channel = 0;
        double verticalDistance = 0;
    };

    // What a painted frame depends on besides the content offset.
    struct FrameKey {
        QSize pixels;
        double scale = 1;
        double pointsPerSecond = 0;
        double rowHeight = 0;
        WaveformRenderMode renderMode = WaveformRenderMode::full;
        float displayScale = 1;
        bool isDark = true;
        std::int64_t snapshotsVersion = 0;
        std::optional<ClipRenderOverride> override;
        bool operator==(const FrameKey&) const = default;
    };
    // The frame in the backing image: its key, its offset and the pixel rectangles drawn with tiles
    // that were not yet exact, painted again on the next frame.
    struct Retained {
        FrameKey key;
        double offsetX = 0, offsetY = 0;
        std::vector<QRect> pending;
        bool whole = true; // false: only the regions last asked for are in the image
    };

    void setUpIfNeeded();
    // Sizes the backing image to the view; false when nothing can be drawn.
    bool prepareImage(double scale);
    // Paints only `asked` (points of the view) at the current offset, for the widget keeping the pixels.
    void renderAsked(const QRegion& asked);
    FrameKey frameKey(QSize pixels, double scale) const;
    // Where a changed clip was or is drawn: its lane and its time span.
    struct ClipSpan {
        std::int64_t row = 0;
        double start = 0, end = 0;
    };
    // Paints again only where clips changed since the kept frame, when nothing else did; false when
    // the frame cannot be reached that way.
    bool repaintChangedClips(const FrameKey& key, double scale);
    QRect pixelsOf(const ClipSpan& span, double scale) const;
    // Moves the kept pixels and paints the strips that scrolled in and what was pending; false when
    // the frame cannot be reached that way.
    bool scrollRetainedFrame(const FrameKey& key, double scale);
    // Paints the pixel rectangle `region` of the backing image; whether all its tiles were exact.
    bool renderRegion(const QRect& region, double scale, bool record);
    // The snapshots on the rows the view shows, ascending; none while a clip is previewed (it may be
    // drawn on any row): then every snapshot is looked at.
    std::optional<std::vector<std::size_t>> snapshotsInViewRows() const;
    void resolveCardFill();
    void invalidateViewport();
    void recordFrame(kadro::Duration start, double build, double tiles,
                     const WaveformOverlayRenderer::RenderTimings& timings, std::int64_t waveCount,
                     std::int64_t exact, std::int64_t stale, std::int64_t coarse,
                     const WaveformTileCache::Counters& counters);
    void scheduleWarmupStart(std::int64_t generation, bool rolling);
    void startWarmup(std::int64_t generation);
    static asio::awaitable<void> startWarmupLater(std::weak_ptr<WaveformMetalOverlayView*> weak,
                                                  kadro::Clock* clock, std::int64_t generation);
    std::vector<WarmupItem> warmupWorkList() const;
    void runWarmupTurn(std::shared_ptr<std::vector<WarmupItem>> items, std::size_t from,
                       std::int64_t generation, std::int64_t built, double spent);
    bool canDraw() const;

    kadro::Clock& clock_;
    double contentOffsetX_ = 0;
    double contentOffsetY_ = 0;
    double pointsPerSecond_ = 80;
    double rowHeight_ = 96;
    WaveformRenderMode renderMode_ = WaveformRenderMode::full;
    float displayScale_ = 1;
    std::vector<ClipRenderSnapshot> snapshots_;
    std::vector<std::size_t> rowOrder_; // the snapshots' indices by row, then index
    std::shared_ptr<ClipRenderOverrideStore> overrides_;
    bool isSynchronousPresentation_ = true;
    std::unique_ptr<WaveformOverlayRenderer> renderer_;
    std::unique_ptr<WaveformTileCache> tileCache_;
    std::shared_ptr<TileBuildQueue> visibleQueue_, warmupQueue_;
    bool didAttemptSetup_ = false;
    WaveformColdFallbackPolicy::Configuration coldFallback_;
    ShaderFloat4 cardFillColor_{0.12f, 0.12f, 0.13f, 1.0f};
    bool isDarkAppearance_ = true;
    std::int64_t warmupGeneration_ = 0;
    bool isWarmupScheduled_ = false;
    QImage image_;
    std::int64_t recordedFrames_ = 0;
    std::int64_t scrolledFrames_ = 0;
    std::int64_t snapshotsVersion_ = 0;
    std::optional<Retained> retained_;
    // The clips changed since the kept frame's snapshots; none when the clips themselves changed.
    std::optional<std::vector<ClipSpan>> changedClips_ = std::vector<ClipSpan>{};

    struct Perf {
        double windowStart = -1; // not started
        std::int64_t frames = 0;
        double total = 0, max = 0, build = 0, tiles = 0, semWait = 0, drawable = 0, encode = 0, schedWait = 0;
        std::int64_t dropped = 0, exact = 0, stale = 0, coarse = 0;
        WaveformTileCache::Counters counters;
    } perf_;
    std::shared_ptr<WaveformMetalOverlayView*> self_; // weak handles of delayed work
    kadro::TaskHandle warmupStart_;                   // the pause before a warm-up starts
};

} // namespace norvi::editor
