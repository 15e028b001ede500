#pragma once
// A transparent overlay over the engine's timeline that takes no mouse hit: while shown in a window it
// holds the engine's layout view (found by type), follows the lanes' scrolling and watches the
// application's events through its event filter.
#include "Kadro2PanelUI/Views/Visualizer/Overlays/LanesAttachment.h"

#include <QRectF>
#include <QWidget>

#include <optional>

namespace kadro {

class LanesOverlay : public QWidget {
public:
    explicit LanesOverlay(QWidget* parent);

    // Attaches once shown in a window; detach() lets the lanes and the application's events go.
    void attachIfNeeded();
    void detach();
    bool isAttached() const { return lanes_.isAttached(); }
    norvi::editor::MultiTrackLayoutView* layoutView() const { return lanes_.layoutView(); }

protected:
    // The lanes scrolled or resized: `visible` in their content coordinates.
    virtual void scrolled(const QRectF& visible) = 0;
    // Attached; `looked`: the layout view was looked for.
    virtual void attached(bool looked) = 0;
    virtual void detached() {}

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    // The lanes' host; none while detached.
    norvi::editor::PaneContentHost* lanesHost() const;
    // The visible lanes, in this view's coordinates; none while detached or while the layout view hides.
    std::optional<QRectF> visibleLanes() const;
    // The layout view or a widget inside it.
    bool isOnLanes(const QWidget& receiver) const;

    QRectF shownLanes_; // the lanes' visible rectangle at the last scroll

private:
    LanesAttachment lanes_;
};

} // namespace kadro
