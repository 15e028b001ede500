/*
 * Converts, blends and measures colours, and builds the palettes the panel is drawn with. Widget
 * colours go through roleColour, which reads the widget's palette only if a panel palette reaches
 * it and falls back to darkPalette otherwise. The remaining colours are computed from constants,
 * with accent and accentText worked out once and kept.
 */
#include "Kadro2PanelUI/Style/PanelColors.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kadro {
namespace {

// Decodes one gamma-encoded component to linear light, where mixing primaries and weighing
// luminance are valid: 0.42 becomes about 0.147. The function encoded is the inverse.
double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double encoded(double c) {
    // Out-of-gamut components are clipped here. The accent's red comes out of the matrix at about
    // 1.19 and ends as 1.
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

} // namespace

QColor PanelColors::displayP3(double red, double green, double blue, double opacity) {
    // Both spaces share the transfer curve and the white point; the primaries differ.
    const double r = linear(red), g = linear(green), b = linear(blue);
    // Each row's factors add up to 1, so white and greys pass through unchanged. The accent (1.0,
    // 0.42, 0.239) becomes roughly (1, 0.37, 0.15).
    const double sr = 1.2249401762805598 * r - 0.22494017628055996 * g;
    const double sg = -0.04205695470968816 * r + 1.0420569547096882 * g;
    const double sb = -0.019637554590334432 * r - 0.07863604555063188 * g + 1.0982736001409663 * b;
    return QColor::fromRgbF(float(encoded(sr)), float(encoded(sg)), float(encoded(sb)), float(opacity));
}

QColor PanelColors::kadroARGB(std::uint32_t argb) {
    // Alpha is the top byte here but QColor's last argument: 0x80FF6B3D gives red 255, green 107,
    // blue 61, alpha 128.
    return QColor(int(argb >> 16 & 0xff), int(argb >> 8 & 0xff), int(argb & 0xff), int(argb >> 24));
}

QColor PanelColors::grey(double whiteLevel) {
    const auto level = float(whiteLevel);
    return QColor::fromRgbF(level, level, level);
}

QColor PanelColors::withOpacity(QColor colour, double opacity) {
    // Scales the alpha the colour already has instead of replacing it: 0.85 at opacity 0.65 gives
    // about 0.55.
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

QColor PanelColors::accent() {
    static const QColor colour = displayP3(1.0, 0.42, 0.239);
    return colour;
}

// The walk up the parents only decides whether a set palette applies. The colour itself is read
// from the widget's palette in its current group, so a disabled widget yields its disabled shade.
QColor PanelColors::roleColour(const QWidget& widget, QPalette::ColorRole role) {
    // A role that the widget or one of its parents set: the panel's own palette or a state's appearance.
    for (const QWidget* at = &widget; at; at = at->parentWidget())
        if (at->palette().isBrushSet(QPalette::Active, role)) return widget.palette().color(role);
    // Outside every panel palette (a widget not yet placed): the host application's palette says nothing
    // about the panel, which is dark.
    return darkPalette().color(role);
}

QColor PanelColors::label(const QWidget& widget) { return roleColour(widget, QPalette::WindowText); }

QColor PanelColors::secondaryLabel(const QWidget& widget) { return roleColour(widget, QPalette::PlaceholderText); }

QColor PanelColors::tertiaryLabel(const QWidget& widget) { return withOpacity(label(widget), 0.65); }

// Both roles are set because some widgets draw text with WindowText and others with Text. The
// colour goes to every colour group, so the disabled state no longer looks dimmer.
void PanelColors::setTextColour(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget.setPalette(palette);
}

void PanelColors::keepPanelPalette(QWidget& styled) {
    const QPalette own = styled.palette();
    QPalette palette = tintedDarkPalette();
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            // Only brushes explicitly set on the widget are carried over, group by group. Copying
            // the rest would bring the host's colours back over the panel's.
            if (own.isBrushSet(g, r)) palette.setBrush(g, r, own.brush(g, r));
        }
    styled.setPalette(palette);
}

QColor PanelColors::accentText() {
    static const QColor colour = over(white(0.35), accent());
    return colour;
}

// The alpha of the bottom colour is ignored, and the result is opaque. For accentText, white at
// 0.35 over the accent lifts green from about 0.37 to 0.59.
QColor PanelColors::over(const QColor& top, const QColor& bottom) {
    const double a = top.alphaF();
    const auto mix = [a](double t, double b) { return float(t * a + b * (1 - a)); };
    return QColor::fromRgbF(mix(top.redF(), bottom.redF()), mix(top.greenF(), bottom.greenF()),
                            mix(top.blueF(), bottom.blueF()));
}

// The order of the arguments does not matter. White on black gives 1.05 / 0.05 = 21. Alpha is not
// considered, so blend a translucent colour with over first.
double PanelColors::contrastRatio(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor PanelColors::neutralFill(const QWidget& widget) { return withOpacity(label(widget), 0.08); }

QPalette PanelColors::darkPalette() {
    QPalette palette;
    const QColor text = white(0.85);
    palette.setColor(QPalette::Window, grey(0.118));
    palette.setColor(QPalette::Base, grey(0.09));
    palette.setColor(QPalette::AlternateBase, grey(0.14));
    palette.setColor(QPalette::Button, grey(0.2));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, secondaryInk());
    palette.setColor(QPalette::ToolTipBase, grey(0.2));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Highlight, withOpacity(accent(), 0.5));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Mid, white(0.1));
    // This must follow the calls above: setting a role without a group writes all groups and would
    // overwrite the disabled shade.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, white(0.25));
    return palette;
}

QPalette PanelColors::tintedDarkPalette() {
    QPalette palette = darkPalette();
    // Replaces the half-transparent highlight of the dark palette with the full accent.
    for (auto role : {QPalette::Highlight, QPalette::Link, QPalette::LinkVisited})
        palette.setColor(role, accent());
    return palette;
}

} // namespace kadro
