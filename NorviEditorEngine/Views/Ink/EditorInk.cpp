#include "NorviEditorEngine/Views/Ink/EditorInk.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace norvi::editor {

namespace {

double linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::uint32_t mixed(std::uint32_t rgb, double toward, double t) {
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const double c = double((rgb >> shift) & 0xff);
        const double v = std::clamp(std::round(c + (toward * 255 - c) * t), 0.0, 255.0);
        out |= std::uint32_t(v) << shift;
    }
    return out;
}

} // namespace

bool EditorInk::isDarkDrawingAppearance() {
    if (!qGuiApp) return true;
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    return window.lightnessF() < 0.5;
}

double EditorInk::relativeLuminance(double r, double g, double b) {
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double EditorInk::contrastRatio(std::uint32_t a, double surfaceLuminance) {
    const double l =
        relativeLuminance(((a >> 16) & 0xff) / 255.0, ((a >> 8) & 0xff) / 255.0, (a & 0xff) / 255.0);
    return (std::max(l, surfaceLuminance) + 0.05) / (std::min(l, surfaceLuminance) + 0.05);
}

std::uint32_t EditorInk::legible(std::uint32_t rgb, bool dark, double target) {
    rgb &= 0xffffff;
    const double surface = dark ? relativeLuminance(0.118, 0.118, 0.122) : 1.0;
    if (contrastRatio(rgb, surface) >= target) return rgb;
    const double toward = dark ? 1.0 : 0.0;
    double low = 0, high = 1;
    for (int step = 0; step < 16; ++step) {
        const double mid = (low + high) / 2;
        if (contrastRatio(mixed(rgb, toward, mid), surface) >= target)
            high = mid;
        else
            low = mid;
    }
    return mixed(rgb, toward, high);
}

} // namespace norvi::editor
