#pragma once
// The log-mel spectrogram of a waveform: Hann-windowed frames, FFTW power spectra, triangular mel
// filters (HTK scale) and the natural logarithm, absolute or relative to the window's largest band
// energy (see KelvrinManifest). Callable from several threads at once.
#include "KadroApp/Classification/Kelvrin/KelvrinManifest.h"
#include "KadroApp/Classification/Kelvrin/KelvrinTensor.h"

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace kadro {

class KelvrinMelFrontEnd {
public:
    explicit KelvrinMelFrontEnd(const KelvrinManifest::Mel& mel);
    ~KelvrinMelFrontEnd();
    KelvrinMelFrontEnd(const KelvrinMelFrontEnd&) = delete;
    KelvrinMelFrontEnd& operator=(const KelvrinMelFrontEnd&) = delete;

    // [frames, bands] of a waveform of at least one frame; throws std::invalid_argument otherwise.
    KelvrinTensor operator()(const KelvrinTensor& waveform) const;

    // A clip's samples inside a shared waveform.
    struct Segment {
        std::size_t offset = 0;
        std::size_t length = 0;
    };
    // [frames of a window, bands] of each segment read as a loop, as a clip looped over its own window
    // is: the frames every hop from the segment's start until its length is covered, repeated in turn up
    // to a whole window's frames, the logarithm relative to the segment's own largest energy. A segment
    // whose length is a whole number of hops gives the rows of its clip looped over a window. Throws
    // std::invalid_argument for an empty segment or one outside the waveform.
    std::vector<KelvrinTensor> segments(const KelvrinTensor& waveform, std::span<const Segment> segments) const;

private:
    struct Impl;
    class Frames;
    std::unique_ptr<Impl> impl_;
};

} // namespace kadro
