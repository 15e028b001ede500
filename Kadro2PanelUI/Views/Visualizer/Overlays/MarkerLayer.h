#pragma once
// A transparent overlay over the engine's timeline that draws the project's markers: boundary markers
// as coloured name chips on the ruler with a divider through the lanes, comment markers (when shown) as
// yellow flags with a label, a faint separator where each further source block of lanes begins, and a
// popup with the details of the marker under the pointer, closed 0.12 s after the pointer leaves on the
// given clock. A press on a boundary is swallowed with its drags and release, which seeks there. It
// takes no mouse hit: while attached it watches the application's mouse events.
#include "Kadro2PanelUI/Core/Timeline/MarkerTooltip.h"
#include "Kadro2PanelUI/Core/Timeline/TimelineMarkerLayout.h"
#include "Kadro2PanelUI/Views/Visualizer/Overlays/LanesOverlay.h"
#include "Kadro2PanelUI/Views/Visualizer/Overlays/RoutedEvent.h"

#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "NorviEditorEngine/Views/Ink/KeptFills.h"
#include "NorviEditorEngine/Views/Ink/ShapedTextCache.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackLayoutView.h"
#include "NorviEditorEngine/Views/Timeline/Panes/FocalScrollView.h"
#include "NorviEditorEngine/Views/Timeline/Panes/PaneContentHost.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QFont;
class QMouseEvent;


namespace kadro {

class MarkerLayer final : public LanesOverlay {
public:
    static constexpr std::uint32_t chipBackground = 0xFF23262B, commentYellow = 0xFFE8C840,
                                   commentLabelBackground = 0xDD3A3520, popupBackground = 0xFF1E1F24;
    static constexpr double hoverCloseSeconds = 0.12;

    struct Inputs {
        std::vector<Marker> boundaries;
        std::vector<Marker> comments;
        std::int64_t sampleRate = 48000;
        std::string startTimecode = "00:00:00:00";
        double frameRate = 25;
        double pointsPerSecond = 50;
        double laneHeight = 68;
        double rulerHeight = 40;
        bool showsComments = false;
        std::vector<std::optional<std::string>> laneSourceNames;
        bool operator==(const Inputs&) const = default;
    };
    struct Hover {
        MarkerTooltip tooltip;
        double width = 0;
        QPointF anchor; // the popup's top-left corner
        bool operator==(const Hover& other) const {
            return tooltip == other.tooltip && width == other.width && anchor.x() == other.anchor.x() &&
                   anchor.y() == other.anchor.y();
        }
    };
    // Where the timeline lies, in this view.
    struct Geometry {
        QRectF visibleRect;
        double layoutMinX = 0;
        double pointsPerSecond = 0;
        std::int64_t sampleRate = 0;
        double scrollOffset = 0;
        double visibleWidth = 0;
        double rulerHeight = 0;
        // The lanes and the ruler above them, where the marks are drawn.
        QRectF marksArea() const;
    };

    explicit MarkerLayer(std::shared_ptr<Clock> clock, QWidget* parent = nullptr);
    ~MarkerLayer() override;

    // All markers mixed: split into boundaries by position and comments.
    void update(const std::vector<Marker>& markers, Inputs rest, std::function<void(double)> onSeek);
    void adopt(Inputs inputs);
    const Inputs& inputs() const { return inputs_; }

    std::optional<Geometry> geometry() const;
    std::vector<TimelineMarkerLayout::BoundaryMark> boundaryMarks(const Geometry& geometry) const;
    std::vector<TimelineMarkerLayout::CommentMark> commentMarks(const Geometry& geometry) const;
    Hover hover(const MarkerTooltip& tooltip, QPointF at, const Geometry& geometry) const;
    const std::optional<Hover>& hovered() const { return hovered_; }
    bool isHoverClosePending() const { return closePending_; }
    const std::optional<Marker>& pressedBoundary() const { return pressedBoundary_; }
    void closeHover();

    // 0 for an empty text, else its width on one line, rounded up to a whole point.
    static double measure(const QString& text, const QFont& font, double kern);
    // A comment popup's label column: 70 points, wider when a label needs it so its value never covers it.
    static double popupLabelColumn(const MarkerTooltip& tooltip);
    static QColor color(std::uint32_t argb);
    static double lineHeight(const QFont& font);
    static const QFont& chipFont();
    static const QFont& commentFont();
    static const QFont& popupTitleFont();
    static const QFont& popupBodyFont();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Repaints what moved and closes the hover.
    void scrolled(const QRectF& visible) override;
    void attached(bool looked) override;
    void detached() override;

private:
    std::optional<QPointF> markerPoint(const QWidget& receiver, QPointF global, const Geometry& geometry) const;
    bool handleMouse(QWidget& receiver, QMouseEvent& event);
    void updateHover(QWidget& receiver, const QMouseEvent& event);
    void setHand(bool hand);
    void scheduleHoverClose();
    double markerX(const Marker& marker, const Geometry& geometry) const;
    void drawBlockSeparators(QPainter& painter, const Geometry& geometry) const;
    void drawLines(QPainter& painter, const std::vector<TimelineMarkerLayout::BoundaryMark>& boundaries,
                   const std::vector<TimelineMarkerLayout::CommentMark>& comments, double height) const;
    void drawBoundaries(QPainter& painter, const std::vector<TimelineMarkerLayout::BoundaryMark>& marks) const;
    void drawComments(QPainter& painter, const std::vector<TimelineMarkerLayout::CommentMark>& marks) const;
    void drawPopup(QPainter& painter, const Hover& hover) const;
    // A mark's text width in `font` as `measure` gives it, kept in `widths` while the inputs last.
    static double textWidth(std::unordered_map<std::string, double>& widths, const std::string& text, const QFont& font);

    std::shared_ptr<Clock> clock_;
    std::function<void(double)> onSeek_;
    Inputs inputs_;
    mutable std::unordered_map<std::string, double> chipWidths_, commentWidths_;
    mutable norvi::editor::ShapedTextCache commentLabels_; // shaped while the inputs last
    mutable norvi::editor::KeptFills commentFills_; // the flags and label plates, while the inputs last
    std::optional<Marker> pressedBoundary_;
    std::optional<Hover> hovered_;
    TaskHandle hoverClose_;
    bool closePending_ = false;
    bool showsHand_ = false;
    RoutedEvent routed_;
    std::shared_ptr<MarkerLayer*> self_ = std::make_shared<MarkerLayer*>(this);
};

} // namespace kadro
