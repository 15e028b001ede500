/*
 * Finds the nearest widget marked with a dynamic property, walking up from the given one no
 * further than its window, which is the fallback.
 */
#include "Kadro2PanelUI/Components/Support/PanelSurface.h"

#include <QWidget>

namespace kadro {

namespace {
constexpr const char* rootProperty = "kadroPanelRoot";
} // namespace

void PanelSurface::mark(QWidget& root) {
    root.setProperty(rootProperty, true);
}

QWidget& PanelSurface::of(QWidget& widget) {
    for (QWidget* w = &widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (w->property(rootProperty).toBool()) return *w;
    return *widget.window();
}

} // namespace kadro
