#pragma once
// Short clips packed back to back into 10 s windows, so that the models run once for many of them. Each
// clip keeps a segment of its own, which the front end reads as a loop and the body pools alone, so
// each clip's verdict is still made from its own audio only.
#include "KadroApp/Classification/Kelvrin/KelvrinMelFrontEnd.h"

#include <cstddef>
#include <span>
#include <vector>

namespace kadro {

class KelvrinSharedWindows {
public:
    struct Window {
        std::vector<float> samples;                        // the segments back to back
        std::vector<KelvrinMelFrontEnd::Segment> segments; // in the order the clips were added
        std::vector<std::size_t> tags;                     // the clip of each segment
    };

    explicit KelvrinSharedWindows(std::size_t windowLength) : windowLength_(windowLength) {}

    // A clip's converted samples, 1 to the window length of them, named by `tag`; a clip that does not
    // fit the open window opens the next one. Throws std::invalid_argument for another count.
    void add(std::size_t tag, std::span<const float> samples);
    // The windows no clip can join any more, taken; with `all` also the one still open.
    std::vector<Window> take(bool all);
    std::size_t closedCount() const { return closed_.size(); }

private:
    std::size_t windowLength_;
    std::vector<Window> closed_;
    Window open_;
};

} // namespace kadro
