#pragma once
#include "NorviEditorEngine/Models/Waveform/PeakPyramid.h"
#include "NorviEditorEngine/Models/Waveform/WaveformRenderMode.h"
#include "NorviEditorEngine/Views/QueuedRefresh.h"

#include <QColor>
#include <QMetaObject>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace norvi::editor {

// The waveform of one clip, its channels stacked top to bottom: per channel a filled min/max body,
// in full mode an opaque RMS core, and a thin edge. Paths cover only the visible part plus a margin
// and are rebuilt only when scrolling leaves that part or an input changes. Main thread only.
class WaveformCanvasView : public QWidget {
public:
    // The three shapes of one channel, in drawing order, placed at `frame` (view points).
    struct ChannelLayers {
        QPainterPath peakBody;
        QPainterPath rmsCore;
        QPainterPath edge;
        QRectF frame;
        QColor bodyColor;
        QColor coreColor;
        QColor edgeColor;
    };
    // Half-open range of view x positions that the paths cover.
    using XRange = std::pair<std::int64_t, std::int64_t>;

    static constexpr std::int64_t recullRetries = 10;

    // The colour a new view draws in (the system's blue).
    static QColor defaultWaveformColor() { return QColor(0, 122, 255); }

    // Observations end with the view: Qt drops its connections and event filters.
    explicit WaveformCanvasView(QWidget* parent = nullptr);

    // Inputs. Changing one forgets the drawn paths and asks for layout; a colour is re-applied only.
    void setPyramids(const std::vector<PeakPyramid>& pyramids);
    void setLaneSpacing(double laneSpacing);
    void setSamplesPerPixel(double samplesPerPixel);
    void setRenderMode(WaveformRenderMode renderMode);
    void setDisplayScale(double displayScale);
    void setSampleOffset(std::int64_t sampleOffset);
    void setSampleCount(std::int64_t sampleCount);
    void setWaveformColor(const QColor& waveformColor);
    void setContentWidth(double contentWidth);
    // The opacity it paints at, 0 ... 1 (its card's fade).
    void setFadeLevel(double level);
    void setOnZoomFactor(std::function<void(double)> onZoomFactor) { onZoomFactor_ = std::move(onZoomFactor); }
    void setFrameForX(std::function<std::int64_t(double)> frameForX) { frameForX_ = std::move(frameForX); }
    void setOnScrub(std::function<void(std::int64_t)> onScrub) { onScrub_ = std::move(onScrub); }

    const std::vector<PeakPyramid>& pyramids() const noexcept { return pyramids_; }
    double laneSpacing() const noexcept { return laneSpacing_; }
    double samplesPerPixel() const noexcept { return samplesPerPixel_; }
    WaveformRenderMode renderMode() const noexcept { return renderMode_; }
    double displayScale() const noexcept { return displayScale_; }
    std::int64_t sampleOffset() const noexcept { return sampleOffset_; }
    std::int64_t sampleCount() const noexcept { return sampleCount_; }
    const QColor& waveformColor() const noexcept { return waveformColor_; }
    double contentWidth() const noexcept { return contentWidth_; }

    // Resizes the view; a negative width or height becomes 0.
    void setFrameSize(QSizeF size);
    // Runs a pending layout now (sizing to content, then the rebuild).
    void layoutIfNeeded();

    // What is drawn, for inspection.
    const std::vector<ChannelLayers>& channelLayers() const noexcept { return channelLayers_; }
    const std::optional<XRange>& renderedRange() const noexcept { return renderedRange_; }
    std::int64_t recullBudget() const noexcept { return recullBudget_; }
    bool isRecullScheduled() const noexcept { return recull_.isPending(); }
    // How many queued reculls have run.
    std::int64_t recullCount() const noexcept { return recullCount_; }
    // How many times the paths were built.
    std::int64_t pathBuildCount() const noexcept { return pathBuildCount_; }
    // 0.25 ... 0.45 of the visible width, differing from view to view.
    double marginFactor() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void inputChanged();
    void requestLayout();
    void sizeToContent();
    void rebuildWaveformPath();
    void drawChannel(std::size_t channel, std::int64_t lo, std::int64_t count, double height, double spacing);
    void clearPaths();
    void syncChannelLayers(std::size_t count);
    void applyColors();
    QRectF visibleWindow() const;
    QScrollArea* enclosingScrollArea() const;
    void observeEnclosingScrollArea();
    void clipViewChanged();
    void recull();
    void armRecull();
    bool scrub(QMouseEvent* event);

    std::vector<PeakPyramid> pyramids_;
    double laneSpacing_ = 6;
    double samplesPerPixel_ = 441;
    WaveformRenderMode renderMode_ = WaveformRenderMode::full;
    double displayScale_ = 1;
    std::int64_t sampleOffset_ = 0;
    std::int64_t sampleCount_ = 0;
    QColor waveformColor_;
    double contentWidth_ = 0;
    double fadeLevel_ = 1;
    std::function<void(double)> onZoomFactor_;
    std::function<std::int64_t(double)> frameForX_;
    std::function<void(std::int64_t)> onScrub_;

    std::vector<ChannelLayers> channelLayers_;
    std::optional<XRange> renderedRange_;
    QSize renderedSize_;
    std::optional<std::pair<double, double>> lastObservedVisibleX_;
    bool layoutRequested_ = false;
    mutable std::optional<double> marginFactor_;
    std::int64_t recullBudget_ = 0;
    std::int64_t pathBuildCount_ = 0;
    std::int64_t recullCount_ = 0;
    QPointer<QScrollArea> observedScrollArea_;
    QPointer<QWidget> observedViewport_;
    std::vector<QMetaObject::Connection> observations_;
    QueuedRefresh recull_{this, [this] { recull(); }};
};

} // namespace norvi::editor
