/*
 * Supplies the editor's colours for dark and light surfaces and adjusts a given colour until it
 * stands out enough. Contrast is the ratio of sRGB relative luminances against a fixed surface
 * value. legible() darkens a colour on the light surface; on the dark one it brightens first and
 * mixes in white if that falls short, finding the amount by bisection. Packed colours are split
 * into channels from 0 to 1 for this and packed again at the end.
 */
#include "NorviEditorEngine/Views/Ink/EditorInk.h"

#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>

namespace norvi::editor {

namespace {

using Channels = std::array<double, 3>;

// About the luminance of surface(true); the two have to change together, or contrast is measured
// against the wrong background.
constexpr double darkSurfaceLuminance = 0.013099942583592485;
constexpr double lightSurfaceLuminance = 1.0;
// Sixteen halvings shrink an interval of 1 to 1/65536, far finer than a colour byte's step of
// 1/255.
constexpr int bisectionSteps = 16;

double linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const Channels& c) {
    return 0.2126 * linear(c[0]) + 0.7152 * linear(c[1]) + 0.0722 * linear(c[2]);
}

double ratio(const Channels& c, bool dark) {
    const double l = luminance(c);
    const double s = dark ? darkSurfaceLuminance : lightSurfaceLuminance;
    // The lighter value goes on top, so the ratio is at least 1. Black on the light surface gives
    // 1.05 / 0.05 = 21.
    return (std::max(l, s) + 0.05) / (std::min(l, s) + 0.05);
}

Channels split(std::uint32_t rgb) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
}

std::uint32_t byteOf(double x) {
    // Clamping keeps a channel within 0 to 255, so it cannot spill into its neighbour when packed.
    return x <= 0 ? 0 : std::uint32_t(std::round(std::min(x, 1.0) * 255));
}

std::uint32_t pack(const Channels& c) {
    return byteOf(c[0]) << 16 | byteOf(c[1]) << 8 | byteOf(c[2]);
}

Channels scaled(const Channels& c, double f) {
    return {std::min(1.0, c[0] * f), std::min(1.0, c[1] * f), std::min(1.0, c[2] * f)};
}

Channels towardWhite(const Channels& c, double t) {
    return {c[0] + (1 - c[0]) * t, c[1] + (1 - c[1]) * t, c[2] + (1 - c[2]) * t};
}

// Bisection between a failing and a meeting end; returns the end that meets.
template <class Make> double bisect(double fails, double meets, bool dark, double target, Make make) {
    // The ends may come in either numeric order. The meeting end is not tested: if no midpoint
    // reaches the target, it is returned as it came.
    for (int step = 0; step < bisectionSteps; ++step) {
        const double mid = (fails + meets) / 2;
        (ratio(make(mid), dark) >= target ? meets : fails) = mid;
    }
    return meets;
}

// White on dark and black on light; the strength lies in the alpha, so lines and bands blend with
// what is below them.
QColor ink(bool dark, double alpha) {
    return dark ? QColor::fromRgbF(1, 1, 1, float(alpha)) : QColor::fromRgbF(0, 0, 0, float(alpha));
}

} // namespace

bool EditorInk::isDarkDrawingAppearance() {
    // Without an application object there is no palette to ask, and dark is assumed.
    if (!qGuiApp) return true;
    return QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
}

bool EditorInk::isDark(const QWidget& widget) {
    return widget.palette().color(QPalette::Window).lightnessF() < 0.5;
}

QColor EditorInk::surface(bool dark) {
    return dark ? QColor::fromRgbF(0.118f, 0.118f, 0.122f, 1) : QColor::fromRgbF(1, 1, 1, 1);
}

QColor EditorInk::destructive(bool dark) {
    return dark ? colorFromHex(0xFF453A) : colorFromHex(0xFF3B30);
}

QColor EditorInk::laneBand(bool dark) {
    return ink(dark, 0.02);
}

QColor EditorInk::hairline(bool dark) {
    return ink(dark, dark ? 0.10 : 0.12);
}

QColor EditorInk::grid(GridRung rung, bool dark) {
    switch (rung) {
    case GridRung::bar:
        return ink(dark, 0.11);
    case GridRung::beat:
        return ink(dark, 0.055);
    case GridRung::subdivision:
        break;
    }
    return ink(dark, 0.03);
}

const QColor& EditorInk::playhead() {
    static const QColor colour = QColor::fromRgbF(1.0f, 0.27f, 0.23f, 1);
    return colour;
}

double EditorInk::contrast(std::uint32_t rgb, bool dark) {
    return ratio(split(rgb), dark);
}

std::uint32_t EditorInk::legible(std::uint32_t rgb, bool dark, double target) {
    const Channels c = split(rgb);
    if (target <= ratio(c, dark)) return rgb;
    // On white, darkening raises the contrast, so factor 1 fails and factor 0, black, is the far
    // end. A target above 21 therefore gives black.
    if (!dark) return pack(scaled(c, bisect(1, 0, dark, target, [&](double f) { return scaled(c, f); })));
    Channels base = c;
    // Black has no channel to scale up, so it skips this step and goes straight to mixing with
    // white.
    if (const double m = std::max({c[0], c[1], c[2]}); m > 0) {
        // The largest factor that clips no channel. For 0x400000 it is 255/64, giving 0xFF0000
        // with a contrast of about 4.2 on dark: scaling is enough for a target of 3, but 4.5 needs
        // white.
        const double k = 1 / m;
        const Channels brightest = scaled(c, k);
        if (ratio(brightest, dark) >= target)
            return pack(scaled(c, bisect(1, k, dark, target, [&](double f) { return scaled(c, f); })));
        base = brightest;
    }
    // The far end is white, about 16.6 on the dark surface; a higher target gives white.
    return pack(
        towardWhite(base, bisect(0, 1, dark, target, [&](double t) { return towardWhite(base, t); })));
}

// Bits above the lower 24 are ignored; opacity comes from alpha alone.
QColor colorFromHex(std::uint32_t hex, double alpha) {
    return QColor::fromRgbF(float(((hex >> 16) & 0xff) / 255.0), float(((hex >> 8) & 0xff) / 255.0),
                            float((hex & 0xff) / 255.0), float(alpha));
}

std::optional<std::uint32_t> hexOf(const QColor& color) {
    // Converts other colour models such as HSV first. Alpha is dropped, and an invalid colour
    // gives no value, which keeps it distinct from black.
    const QColor rgb = color.toRgb();
    if (!rgb.isValid()) return std::nullopt;
    return pack({rgb.redF(), rgb.greenF(), rgb.blueF()});
}

} // namespace norvi::editor
