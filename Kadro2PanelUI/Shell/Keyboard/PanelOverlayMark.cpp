/*
 * Keeps the overlay mark as a dynamic property on the widget itself, so there is no list of
 * overlays to maintain.
 */
#include "Kadro2PanelUI/Shell/Keyboard/PanelOverlayMark.h"

#include <QWidget>

namespace kadro {

namespace {
constexpr const char* overlayProperty = "kadroModalOverlay";
}

void PanelOverlayMark::mark(QWidget* overlay) { overlay->setProperty(overlayProperty, true); }

bool PanelOverlayMark::isShowingIn(const QWidget* window) {
    if (!window) return false;
    // The search is recursive; comparing window() leaves out overlays inside separate dialogs that
    // this window owns.
    for (const QWidget* child : window->findChildren<QWidget*>())
        if (child->property(overlayProperty).toBool() && child->isVisible() && child->window() == window)
            return true;
    return false;
}

} // namespace kadro
