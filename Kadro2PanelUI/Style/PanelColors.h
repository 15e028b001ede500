#pragma once
#include <QColor>
#include <QPalette>

#include <cstdint>

class QWidget;

namespace kadro {

// The panel's colours, all in sRGB: Display P3 values are converted once, where they are named.
class PanelColors {
public:
    // A Display P3 colour converted to sRGB (components outside sRGB's gamut are clipped).
    static QColor displayP3(double red, double green, double blue, double opacity = 1);
    // 0xAARRGGBB as category settings and template tracks store it, in sRGB.
    static QColor kadroARGB(std::uint32_t argb);
    static QColor white(double opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }
    static QColor black(double opacity) { return QColor::fromRgbF(0, 0, 0, float(opacity)); }
    // An opaque grey of the given white level (0 black, 1 white).
    static QColor grey(double whiteLevel);
    static QColor withOpacity(QColor colour, double opacity);

    // Display P3 (1.0, 0.42, 0.239): buttons' default fill, editing outlines, filled steps.
    static QColor accent();
    // A role of the palette that the widget is drawn with: its own or a parent's palette where one set the
    // role, else the dark palette (a widget read before it is placed would give the host's colours).
    static QColor roleColour(const QWidget& widget, QPalette::ColorRole role);
    // The label colour (primary) and the secondary label colour of a widget's palette.
    static QColor label(const QWidget& widget);
    static QColor secondaryLabel(const QWidget& widget);
    // The primary colour at opacity 0.08.
    static QColor neutralFill(const QWidget& widget);

    // `top` drawn over the opaque `bottom` (source-over), opaque.
    static QColor over(const QColor& top, const QColor& bottom);
    // The contrast ratio of two opaque colours by their relative luminance: 1 (equal) to 21.
    static double contrastRatio(const QColor& a, const QColor& b);
    // The lowest contrast a text must have on its background (the usual accessibility measure).
    static constexpr double minimumTextContrast = 4.5;

    // Draws the widget's text (and its children's) in `colour`, through its palette: a style sheet would
    // reach its tooltips too.
    static void setTextColour(QWidget& widget, const QColor& colour);

    // A widget with a style sheet draws with the host application's palette, but for the roles set on it:
    // this sets the panel's palette on it, keeping the roles it set itself.
    static void keepPanelPalette(QWidget& styled);

    // The system's tertiary label colour: what hints and placeholders are drawn in.
    static QColor tertiaryLabel(const QWidget& widget);
    // The dark palette's secondary and tertiary text, for text drawn without a widget's palette: the
    // faintest inks that still meet the minimum contrast on the panel's surfaces.
    static QColor secondaryInk() { return white(0.65); }
    static QColor tertiaryInk() { return white(0.55); }
    // Red for text (errors, failures) that stays readable on the panel's surfaces and red tints.
    static QColor alertText() { return {255, 105, 97}; }
    // The accent lightened for text on accent tints.
    static QColor accentText();

    // The dark appearance the panel is drawn in inside the host (and that dialog cards always use).
    static QPalette darkPalette();
    // The dark appearance with the panel's tint, the accent, on controls, links and selections: what
    // every panel graph puts around its root view.
    static QPalette tintedDarkPalette();
};

} // namespace kadro
