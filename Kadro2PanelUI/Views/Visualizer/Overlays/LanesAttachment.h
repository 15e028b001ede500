#pragma once
#include <QPointer>
#include <QRectF>

#include <functional>

class QObject;
class QWidget;

namespace norvi::editor {
class MultiTrackLayoutView;
class PaneContentHost;
} // namespace norvi::editor

namespace kadro {

// An overlay's hold on the editor's layout view under its window: the view found once, its lanes'
// scrolls observed, and the overlay filtering the application's events while attached.
class LanesAttachment {
public:
    using Scrolled = std::function<void(const QRectF& visible)>;

    // Looks for the layout view under `overlay`'s window when none is held, and observes its lanes'
    // scrolls with `scrolled`; filters the application's events through `overlay`. True when it looked.
    bool attach(QWidget& overlay, const Scrolled& scrolled);
    void detach(QObject& overlay);

    bool isAttached() const { return filtering_; }
    norvi::editor::MultiTrackLayoutView* layoutView() const { return layoutView_; }

    // The first layout view in a depth-first walk from `in`.
    static norvi::editor::MultiTrackLayoutView* engineLayoutView(QWidget* in);

private:
    QPointer<norvi::editor::MultiTrackLayoutView> layoutView_;
    QPointer<norvi::editor::PaneContentHost> observedHost_;
    int scrollToken_ = 0;
    bool filtering_ = false;
};

} // namespace kadro
