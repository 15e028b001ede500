#include "Kadro2PanelUI/Components/Support/OwnedFade.h"

#include <QWidget>

namespace kadro {

OwnedFade::OwnedFade(QWidget& widget, const Motion& motion) : QObject(&widget), fade_(widget, motion) {}

FadeVisibility* OwnedFade::find(const QWidget& widget) {
    for (QObject* child : widget.children())
        if (auto* owned = dynamic_cast<OwnedFade*>(child)) return &owned->fade_;
    return nullptr;
}

FadeVisibility& OwnedFade::of(QWidget& widget, const Motion& motion) {
    if (FadeVisibility* fade = find(widget)) return *fade;
    return (new OwnedFade(widget, motion))->fade_;
}

void OwnedFade::fadeIn(QWidget& widget, const Motion& motion) {
    widget.hide();
    of(widget, motion).setShown(true, true);
}

void OwnedFade::fadeOutAndDelete(QWidget& widget, const Motion& motion, bool animated) {
    FadeVisibility& fade = of(widget, motion);
    QObject::connect(&fade.animation(), &QVariantAnimation::finished, &widget, [&widget, &fade] {
        if (!fade.isShown()) widget.deleteLater();
    });
    fade.setShown(false, animated);
    if (!animated) widget.deleteLater();
}

} // namespace kadro
