/*
 * Ties a fade to its widget by making it a child object, which later calls find again among the
 * widget's children.
 */
#include "Kadro2PanelUI/Components/Support/OwnedFade.h"

#include <QWidget>

namespace kadro {

OwnedFade::OwnedFade(QWidget& widget, const Motion& motion, double startScale)
    : QObject(&widget), fade_(widget, motion, startScale) {}

FadeVisibility* OwnedFade::find(const QWidget& widget) {
    for (QObject* child : widget.children())
        if (auto* owned = dynamic_cast<OwnedFade*>(child)) return &owned->fade_;
    return nullptr;
}

FadeVisibility& OwnedFade::of(QWidget& widget, const Motion& motion, double startScale) {
    // An existing fade keeps the motion and scale it was made with; the ones passed here are then
    // unused.
    if (FadeVisibility* fade = find(widget)) return *fade;
    return (new OwnedFade(widget, motion, startScale))->fade_;
}

void OwnedFade::fadeIn(QWidget& widget, const Motion& motion, double startScale) {
    // A new fade takes its start from the widget's visibility: were it not hidden, setShown(true)
    // would find nothing to do.
    widget.hide();
    of(widget, motion, startScale).setShown(true, true);
}

void OwnedFade::fadeOutAndDelete(QWidget& widget, const Motion& motion, bool animated, double startScale) {
    FadeVisibility& fade = of(widget, motion, startScale);
    QObject::connect(&fade.animation(), &QVariantAnimation::finished, &widget, [&widget, &fade] {
        // The fade may have been turned back to shown meanwhile, and then the widget stays.
        // Deletion waits for the event loop because the signal comes from an animation the widget
        // owns.
        if (!fade.isShown()) widget.deleteLater();
    });
    fade.setShown(false, animated);
    if (!animated) widget.deleteLater();
}

} // namespace kadro
