#pragma once

#include <QColor>
#include <QPalette>
#include <QRectF>
#include <QString>

class QPainter;

namespace norvi::editor {

// A control's symbol being replaced: the one that leaves and how far the change has come (0 ... 1).
struct BarSymbolReplace {
    QString leaving;
    double progress = 1;
};

// The look of every control of the bar: a symbol in a 26 × 24 frame over a rounded fill inset by 2
// that shows the switch, the press and the hover, the whole at 35 % while disabled.
struct BarControlStyle {
    static constexpr double labelWidth = 26;
    static constexpr double labelHeight = 24;
    static constexpr double disabledOpacity = 0.35;
    static constexpr double hoverFadeSeconds = 0.12;
    // A changed symbol replaces the old one over this long, ease-in-out: the default animation.
    static constexpr double symbolReplaceSeconds = 0.35;
    // The replaced symbol shrinks to this scale as it fades; the new one grows from it.
    static constexpr double symbolReplaceScale = 0.5;

    // What one control shows at a moment.
    struct Surface {
        bool isOn = false;
        bool isSecondary = false;
        bool isPressed = false;
        bool isEnabled = true;
        bool isHovering = false;
    };

    // The fill behind the symbol; the first matching state wins.
    enum class Fill { accentPressed, accent, pressed, hovered, clear };
    static Fill fill(const Surface& surface);
    // The fill's colour: the accent at 0.75 or 1, the foreground at 0.16 or 0.08, or clear; a hover fill
    // scaled by how far its fade has come (0 ... 1).
    static QColor fillColor(Fill fill, const QPalette& palette, double hoverAmount = 1);
    // White on a switched-on fill, else the secondary or primary foreground.
    static QColor foreground(const Surface& surface, const QPalette& palette);
    static double opacity(const Surface& surface) { return surface.isEnabled ? 1 : disabledOpacity; }
    static QRectF fillRect(const QRectF& label) { return label.adjusted(2, 2, -2, -2); }

    // Paints the control into `label`; `hoverAmount` is the hover fill's fade (1 when settled). While a
    // replace runs, the leaving symbol shrinks and fades out as `symbol` grows and fades in.
    static void paint(QPainter& painter, const QRectF& label, const QString& symbol, const Surface& surface,
                      const QPalette& palette, double hoverAmount, const BarSymbolReplace& replace = {});
};

} // namespace norvi::editor
