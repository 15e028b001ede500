#pragma once

#include "NorviEditorEngine/Views/Timecode/TimecodeDisplayEnvironment.h"

#include <QWidget>

namespace norvi::editor {

// The rolling time display as a child of other views: it hosts one `TimecodeLayerView` at that view's
// own size and hands it the display's values, which draw only when they change; the time is read from
// the closure on every tick while playing, so the host is not rebuilt per frame. The tick source is
// stopped and released with the view.
class TimecodeReadoutView final : public QWidget {
public:
    struct Configuration {
        std::function<double()> time = [] { return 0.0; };
        bool isPlaying = false;
        TimecodeFormat format = TimecodeFormat::centiseconds;
        QFont font;
        QColor color;
        int minMinutesDigits = 1;
        std::optional<Tempo> musicalTempo;
    };

    // Values go in the creation order: font, format, minute digits, tempo, colour, time, then playing;
    // renders during creation read the initial time source (0 s).
    explicit TimecodeReadoutView(const Configuration& configuration, QWidget* parent = nullptr,
                                 const TimecodeDisplayEnvironment& environment = {});
    ~TimecodeReadoutView() override;

    // Values go in the update order: time, format, minute digits, tempo, colour, font, then playing.
    void apply(const Configuration& configuration);
    TimecodeLayerView& layerView() const noexcept { return *layer_; }

private:
    TimecodeLayerView* layer_;
};

} // namespace norvi::editor
