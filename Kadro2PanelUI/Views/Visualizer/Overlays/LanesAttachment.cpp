/*
 * Finds the engine's layout view among a window's widgets and ties an overlay to it through a
 * scroll observer on its lanes and an event filter on the application. View and host are held by
 * QPointer, which turns null when the widget dies, so a later attach looks again. The filter has
 * its own flag, since it is installed even when no view was found.
 */
#include "Kadro2PanelUI/Views/Visualizer/Overlays/LanesAttachment.h"

#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackLayoutView.h"
#include "NorviEditorEngine/Views/Timeline/Panes/PaneContentHost.h"

#include <QApplication>

namespace kadro {

using norvi::editor::MultiTrackLayoutView;

bool LanesAttachment::attach(QWidget& overlay, const Scrolled& scrolled) {
    const bool looked = !layoutView_;
    if (looked) {
        layoutView_ = engineLayoutView(overlay.window());
        if (layoutView_) {
            observedHost_ = &layoutView_->lanesHost();
            scrollToken_ = observedHost_->observe(scrolled);
        }
    }
    if (!filtering_) {
        qApp->installEventFilter(&overlay);
        filtering_ = true;
    }
    return looked;
}

void LanesAttachment::detach(QObject& overlay) {
    if (filtering_) qApp->removeEventFilter(&overlay);
    filtering_ = false;
    // The host may have died first, taking its observers with it, so the token is given back just
    // to a living host.
    if (observedHost_) observedHost_->stopObserving(scrollToken_);
    observedHost_ = nullptr;
    layoutView_ = nullptr;
}

MultiTrackLayoutView* LanesAttachment::engineLayoutView(QWidget* in) {
    if (!in) return nullptr;
    if (auto* found = dynamic_cast<MultiTrackLayoutView*>(in)) return found;
    for (QObject* child : in->children())
        if (auto* widget = qobject_cast<QWidget*>(child))
            if (auto* found = engineLayoutView(widget)) return found;
    return nullptr;
}

} // namespace kadro
