#pragma once
// A transparent overlay over the engine's timeline that gives it the visualiser's behaviour: clicks on
// clips go through the interaction model (plain, command, double; the grabber's drop hint), presses and
// moves on the selected clip's trim edges are swallowed, right or control presses on a track header go
// to the header menu, keys become `VisualizerKey`s for the screen, and it paints the drop hint, the
// clips with incomplete metadata and a multi-selection's outlines. It takes no mouse hit: while
// attached to a window it watches the application's events (returning true swallows one), finds the
// engine's layout view by type, follows the lanes' scrolling and answers tooltips over the faders.
#include "Kadro2PanelUI/Core/Timeline/TimelineHitTest.h"
#include "Kadro2PanelUI/Core/Timeline/TimelineInteraction.h"
#include "Kadro2PanelUI/Core/Timeline/TimelineViewport.h"
#include "Kadro2PanelUI/Views/Visualizer/Overlays/LanesOverlay.h"
#include "Kadro2PanelUI/Views/Visualizer/Overlays/RoutedEvent.h"
#include "Kadro2PanelUI/Views/Visualizer/VisualizerKey.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackLayoutView.h"
#include "NorviEditorEngine/Views/Timeline/Panes/FocalScrollView.h"
#include "NorviEditorEngine/Views/Timeline/Panes/PaneContentHost.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <unordered_set>
#include <vector>

class QInputEvent;
class QMouseEvent;


namespace kadro {

class TimelineInteractionLayer final : public LanesOverlay {
public:
    using OnKey = std::function<bool(const VisualizerKey&)>;
    // The lane's track (engine lane id), the press and the overlay as the menu's anchor; true: taken.
    using OnHeaderMenu = std::function<bool(const Uuid& lane, const QMouseEvent& event, QWidget& anchor)>;

    static constexpr const char* faderTooltip = "Preview only. This level isn't sent to Pro Tools.";

    struct FaderRow {
        double minX = 0, offsetY = 0, height = 0;
        bool operator==(const FaderRow&) const = default;
    };

    // What the screen hands over on every update.
    struct Inputs {
        TimelineInteraction* interaction = nullptr;
        double pointsPerSecond = 50;
        double laneHeight = 68;
        TimelineViewport* viewport = nullptr;
        std::unordered_set<Uuid> incompleteClipIDs;
        std::optional<QRectF> faderRowFrame; // window coordinates
        OnKey onKey;
        OnHeaderMenu onHeaderMenu;
    };

    explicit TimelineInteractionLayer(QWidget* parent = nullptr);
    ~TimelineInteractionLayer() override;

    void update(Inputs inputs);
    // Forgets the interaction model (it is going away): mouse events pass, nothing is drawn.
    void releaseInteraction();
    const std::optional<FaderRow>& faderRow() const { return faderRow_; }
    // The tooltip rectangles over the faders, in this view's coordinates.
    std::vector<QRectF> faderRects() const;
    const std::vector<QRectF>& tooltipRects() const { return tooltipRects_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Repaints what moved and places the fader tooltips again.
    void scrolled(const QRectF& visible) override;
    // Hands the lanes' host to the viewport.
    void attached(bool looked) override;

private:
    bool filter(QWidget& receiver, QEvent& event);
    bool handleMouse(QWidget& receiver, QMouseEvent& event);
    bool handleKey(QWidget& receiver, QKeyEvent& event);
    bool handleToolTip(QWidget& receiver, QEvent& event);
    bool isOnSelectedTrimEdge(QWidget& receiver, const QMouseEvent& event) const;
    std::optional<QPointF> lanesPoint(const QWidget& receiver, QPointF global) const;
    std::optional<Uuid> headerLane(const QWidget& receiver, QPointF global) const;
    // A point of the lanes (top-origin content coordinates) in this view.
    QPointF fromLanes(QPointF content) const;
    void adoptFaderRow(const std::optional<QRectF>& frame);
    void refreshToolTips();
    std::optional<Uuid> laneTrack(QPointF lanesPoint) const;

    TimelineInteraction* interaction_ = nullptr;
    TimelineViewport* viewport_ = nullptr;
    OnKey onKey_;
    OnHeaderMenu onHeaderMenu_;
    std::unordered_set<Uuid> incompleteClipIDs_;
    std::optional<FaderRow> faderRow_;
    TimelineHitTest hitTest_{1, 1};
    std::vector<QRectF> tooltipRects_;
    RoutedEvent routed_;
};

} // namespace kadro
