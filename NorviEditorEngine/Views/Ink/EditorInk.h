#pragma once

#include <QColor>

#include <cstdint>
#include <optional>

class QWidget;

namespace norvi::editor {

// The editor's one palette: surface, lane bands, hairlines, grid rungs, the playhead, the waveform and
// selection opacities, and the contrast adjuster that keeps category colours readable on the surface.
// Packed colours are 0xRRGGBB; the top byte is ignored where one is read. All colours are sRGB.
class EditorInk {
public:
    enum class GridRung { bar, beat, subdivision };

    // Minimum contrast ratios.
    struct ContrastTarget {
        static constexpr double text = 4.5;
        // Text on the surface under a selection's or a drop's tint (a header): 4.5 there.
        static constexpr double tintedText = 5.5;
        static constexpr double graphic = 3.0;
    };

    static constexpr double playheadLineAlpha = 0.62;
    static constexpr float waveBodyAlpha = 0.62f;
    static constexpr float waveCoreAlpha = 1.0f;
    static constexpr float waveEdgeAlpha = 0.7f;
    static constexpr double selectionWashOpacity = 0.1;

    // Whether the application's palette is closer to a dark appearance than to a light one.
    static bool isDarkDrawingAppearance();
    // The same question for one widget's own palette, which follows its effective appearance.
    static bool isDark(const QWidget& widget);

    static QColor surface(bool dark);
    static QColor laneBand(bool dark);
    static QColor hairline(bool dark);
    static QColor grid(GridRung rung, bool dark);
    static const QColor& playhead();
    // The red of destructive actions.
    static QColor destructive(bool dark);

    // The contrast ratio of `rgb` against `surface(dark)`.
    static double contrast(std::uint32_t rgb, bool dark);
    // `rgb` unchanged (all 32 bits) when it meets `target`; else the closest colour that does: scaled
    // darker on the light surface; on the dark one scaled brighter, then mixed toward white.
    static std::uint32_t legible(std::uint32_t rgb, bool dark, double target);
};

// The colour of a packed 0xRRGGBB value at `alpha`; the top byte is ignored.
QColor colorFromHex(std::uint32_t hex, double alpha = 1.0);
// The packed 0xRRGGBB of a colour in sRGB, its alpha dropped; none when it has no sRGB form.
std::optional<std::uint32_t> hexOf(const QColor& color);

} // namespace norvi::editor
