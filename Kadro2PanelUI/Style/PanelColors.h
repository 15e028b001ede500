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
    // The label colour (primary) and the secondary label colour of a widget's palette.
    static QColor label(const QWidget& widget);
    static QColor secondaryLabel(const QWidget& widget);
    // The primary colour at opacity 0.08.
    static QColor neutralFill(const QWidget& widget);

    // The dark appearance the panel is drawn in inside the host (and that dialog cards always use).
    static QPalette darkPalette();
    // The dark appearance with the panel's tint, the accent, on controls, links and selections: what
    // every panel graph puts around its root view.
    static QPalette tintedDarkPalette();
};

} // namespace kadro
