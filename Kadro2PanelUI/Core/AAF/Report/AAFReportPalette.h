/*
 * Hands out each report colour as a fresh QColor made from red, green and blue values, so drawing
 * code shares one set of colours without shared state.
 */
#pragma once
// The check report's fixed colours (opaque sRGB).
#include <QColor>

namespace kadro {

class AAFReportPalette {
public:
    AAFReportPalette() = delete;

    static QColor ink() { return {26, 28, 31}; }
    static QColor muted() { return {117, 128, 138}; }
    static QColor accent() { return {225, 68, 2}; }
    static QColor surface() { return {243, 244, 245}; }
    static QColor pass() { return {29, 184, 96}; }
    static QColor fail() { return {229, 62, 62}; }
    static QColor info() { return {107, 114, 128}; }
    static QColor hairline() { return {227, 228, 232}; }
    static QColor cardBg() { return {247, 247, 249}; }
    // The tints are pale opaque colours, not strong ones with alpha, so they look the same over
    // any background.
    static QColor passTint() { return {230, 247, 238}; }
    static QColor accentTint() { return {251, 227, 213}; }
    static QColor failTint() { return {251, 221, 221}; }
    static QColor infoTint() { return {238, 238, 241}; }
};

} // namespace kadro
