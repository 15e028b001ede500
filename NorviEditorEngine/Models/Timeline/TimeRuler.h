#pragma once
#include "NorviEditorEngine/Models/Tempo/Tempo.h"

#include <string>
#include <vector>

namespace norvi::editor {

// Tick marks and labels of the timeline ruler in seconds or in bars and beats. Positions are points
// from timeline time 0; a non-finite time is labelled as 0.
struct TimeRuler {
    struct Tick {
        double x = 0;
        double seconds = 0;
        std::string label;
        bool operator==(const Tick&) const = default;
    };
    struct MusicalTick {
        double x = 0;
        double seconds = 0;
        std::string label;
        bool isBar = false;
        bool operator==(const MusicalTick&) const = default;
    };

    // The first step of the ladder (0.01 s ... 1 h) that keeps labels `minimumSpacing` points apart.
    static double step(double pointsPerSecond, double minimumSpacing);
    // "m:ss", "m:ss.s" or "m:ss.ss" by the step.
    static std::string label(double forSeconds, double step);
    // The visible seconds ticks, none past `totalDuration`.
    static std::vector<Tick> ticks(double visibleStartX, double visibleWidth, double pointsPerSecond,
                                   double totalDuration, double minimumSpacing);
    // The visible beat or bar ticks at `tempo`, to the visible end.
    static std::vector<MusicalTick> musicalTicks(double visibleStartX, double visibleWidth,
                                                 double pointsPerSecond, const Tempo& tempo,
                                                 double minimumSpacing);
};

} // namespace norvi::editor
