#pragma once

#include "NorviEditorEngine/Models/TimeCode/TimecodeFormat.h"
#include "NorviEditorEngine/Views/Motion/ViewTimer.h"

#include <QFont>
#include <QWidget>

#include <vector>

namespace norvi::editor {

// A fixed time as one digit slot per digit in three groups (minutes:seconds.fraction). A slot keeps its
// place while its value changes; a changed minute or second digit slides in from below under the
// readout spring while the old one leaves upward, the fraction switches at once. Main thread only.
class TimecodeView final : public QWidget {
public:
    struct RollingDigit {
        int value = 0;
        bool animates = false;
        // The digit drawn: the value held to 0 ... 9.
        int shown() const noexcept { return value < 0 ? 0 : value > 9 ? 9 : value; }
        bool operator==(const RollingDigit&) const = default;
    };
    struct Slots {
        std::vector<RollingDigit> minutes, seconds, fraction;
        bool operator==(const Slots&) const = default;
    };

    static Slots slotsOf(double time, TimecodeFormat format);
    // "1:15.50" for the slots of 75.5 s.
    static std::string text(const Slots& slots);

    TimecodeView(double time, TimecodeFormat format, const QFont& font, kadro::Executor main,
                 std::shared_ptr<kadro::Clock> clock, QWidget* parent = nullptr);

    void setTime(double time);
    const Slots& digitSlots() const noexcept { return slots_; }
    bool isSliding() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // A slot's slide: the digit it left and when.
    struct Slide {
        int from = 0;
        double startedAt = 0;
    };
    void paintGroup(QPainter& painter, const std::vector<RollingDigit>& group, const std::vector<Slide>& slides,
                    double& x, double now) const;

    double time_;
    TimecodeFormat format_;
    QFont font_;
    ViewTimer frames_;
    Slots slots_;
    std::vector<Slide> minuteSlides_, secondSlides_;
};

} // namespace norvi::editor
