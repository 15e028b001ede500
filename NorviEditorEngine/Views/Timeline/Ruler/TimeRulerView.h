#pragma once

#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"
#include "NorviEditorEngine/Views/Ink/ShapedTextCache.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace norvi::editor {

// The strip above the lanes: the time scale (seconds or bars and beats), the range selection and the
// markers. A click seeks, a drag selects a range, a drag from a selection edge moves that edge, a click
// on a marker seeks to it exactly and a double click renames it. x = seconds × pointsPerSecond from the
// ruler's left edge; the ruler draws only what its host says is visible (`setVisibleRect`).
class TimeRulerView final : public QWidget {
public:
    enum class Edge { start, end };

    static constexpr double markerHitTolerance = 6;
    static constexpr double selectionEdgeTolerance = 6;
    static constexpr double barTickLength = 9;
    static constexpr double beatTickLength = 5;
    static constexpr double labelGap = 3;
    static constexpr double labelTopInset = 2;

    explicit TimeRulerView(QWidget* parent = nullptr);

    double pointsPerSecond() const noexcept { return pointsPerSecond_; }
    const std::optional<TimeRange>& selection() const noexcept { return selection_; }
    void setPointsPerSecond(double value);
    void setTotalDuration(double value);
    void setSelection(std::optional<TimeRange> value);
    void setMarkers(std::vector<Marker> value);
    void setGridMode(MultiTrackEngine::GridMode value);
    void setTempo(const Tempo& value);
    // The stretch of content its pane shows: the widget is the viewport, drawn from this origin.
    void setVisibleRect(const QRectF& visible);

    std::function<void(double)> onSeek;
    std::function<void(double, double)> onSelectRange;
    std::function<void(double, double)> onSelectRangePreview;
    std::function<void(const kadro::Uuid&)> onRenameMarker;

    std::optional<Marker> markerNear(double x) const;
    std::optional<Edge> selectionEdgeNear(double x) const;
    QString accessibilityValue() const;

    // Mouse handling at a ruler x, as the events call it.
    void press(double x, int clickCount);
    void drag(double x);
    void release(double x);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void redraw();
    void refreshCursor(double x);
    void paintSelection(QPainter& painter) const;
    void paintSecondsScale(QPainter& painter) const;
    void paintMusicalScale(QPainter& painter) const;
    void paintMarkers(QPainter& painter) const;
    double timeAt(double x) const;

    double pointsPerSecond_ = 100;
    double totalDuration_ = 0;
    std::optional<TimeRange> selection_;
    std::vector<Marker> markers_;
    MultiTrackEngine::GridMode gridMode_ = MultiTrackEngine::GridMode::seconds;
    Tempo tempo_;
    QRectF visible_;
    std::optional<double> pressStartX_;
    bool didDrag_ = false;
    std::optional<Marker> pressedMarker_;
    std::optional<double> resizingAnchorTime_;
    mutable ShapedTextCache labels_;
};

// The ruler's surface colours and separator, for a dark or light appearance.
struct TimeRulerAppearance {
    static QColor background(bool dark);
    static QColor separator(bool dark);
    static constexpr double separatorThickness = 1;
};

} // namespace norvi::editor
