/*
 * Turns a text style into a font of fixed pixel size, so the size does not follow the screen's
 * point-to-pixel ratio.
 */
#include "Kadro2PanelUI/Style/PanelFont.h"

namespace kadro {

int PanelFont::pointSize(TextStyle style) {
    switch (style) {
    case TextStyle::largeTitle:
        return 26;
    case TextStyle::title:
        return 22;
    case TextStyle::title2:
        return 17;
    case TextStyle::title3:
        return 15;
    case TextStyle::headline:
    case TextStyle::body:
        return 13;
    case TextStyle::callout:
        return 12;
    case TextStyle::subheadline:
        return 11;
    case TextStyle::footnote:
    case TextStyle::caption:
    case TextStyle::caption2:
        return 10;
    }
    return 13;
}

QFont PanelFont::of(TextStyle style, QFont::Weight weight) {
    QFont font;
    font.setPixelSize(pointSize(style));
    // Headline is semi-bold unless another weight is given. Normal is also the default argument,
    // so a headline cannot be requested in normal weight.
    font.setWeight(style == TextStyle::headline && weight == QFont::Normal ? QFont::DemiBold : weight);
    return font;
}

} // namespace kadro
