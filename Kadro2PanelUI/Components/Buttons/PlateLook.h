#pragma once
#include <QColor>

class QWidget;

namespace kadro {

// A colour of the panel named by its role, resolved against a widget's palette when drawn.
struct PanelInk {
    enum class Kind { accent, label, white };
    Kind kind = Kind::label;
    double opacity = 1;

    static PanelInk accent() { return {Kind::accent, 1}; }
    static PanelInk label(double opacity = 1) { return {Kind::label, opacity}; }
    static PanelInk white(double opacity = 1) { return {Kind::white, opacity}; }
    QColor resolved(const QWidget& widget) const;
    bool operator==(const PanelInk&) const = default;
};

// How a plate button is drawn: its label's colour, a rounded plate behind it and the whole's opacity.
struct PlateLook {
    static constexpr double capsule = -1; // corner radius of half the height

    PanelInk text = PanelInk::label();
    PanelInk fill = PanelInk::label(0.08);
    double cornerRadius = capsule;
    int horizontalPadding = 16;
    int minimumHeight = 28;
    double opacity = 1;
    int fixedWidth = 0; // 0: as wide as the label and its padding
    int maximumLines = 1;

    bool operator==(const PlateLook&) const = default;
};

} // namespace kadro
