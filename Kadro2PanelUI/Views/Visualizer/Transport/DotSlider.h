#pragma once
// A small slider: a 4-point track, the part up to the knob in the accent colour and a 14-point white
// knob, 18 points high. A press jumps the value to the pointer and a drag follows it, both clamped to
// the range; the accessible value is the knob's place in percent, stepped by a twentieth of the range.
#include "NorviEditorEngine/Views/Timeline/MultiTrack/ClosedRange.h"

#include <QWidget>

#include <functional>
#include <string>

namespace kadro {

class DotSlider final : public QWidget {
public:
    using Range = norvi::editor::ClosedRange<double>;

    static constexpr double knob = 14, trackHeight = 4, height = 18;

    // The knob's place along the track: 0 at the lower end; 0 for a range without width.
    static double fraction(double value, Range range);
    // The knob's centre in a slider `width` wide (a usable width of at least 1).
    static double knobCentre(double fraction, double width);
    // The value a pointer at `x` sets.
    static double value(double x, double width, Range range);
    static std::string accessibilityValue(double value, Range range);
    static double incremented(double value, Range range);
    static double decremented(double value, Range range);

    DotSlider(std::function<double()> get, std::function<void(double)> set, Range range, QWidget* parent = nullptr);

    void setRange(Range range);
    void setIdealWidth(int width) { idealWidth_ = width; updateGeometry(); }
    QSize sizeHint() const override { return {idealWidth_, int(height)}; }
    const Range& range() const { return range_; }
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<double()> get_;
    std::function<void(double)> set_;
    Range range_;
    int idealWidth_ = 100;
};

} // namespace kadro
