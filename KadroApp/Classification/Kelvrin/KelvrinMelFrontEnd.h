#pragma once
// The log-mel spectrogram of a waveform: Hann-windowed frames, FFTW power spectra, triangular mel
// filters (HTK scale) and the natural logarithm, absolute or relative to the window's largest band
// energy (see KelvrinManifest). Callable from several threads at once.
#include "KadroApp/Classification/Kelvrin/KelvrinManifest.h"
#include "KadroApp/Classification/Kelvrin/KelvrinTensor.h"

#include <memory>

namespace kadro {

class KelvrinMelFrontEnd {
public:
    explicit KelvrinMelFrontEnd(const KelvrinManifest::Mel& mel);
    ~KelvrinMelFrontEnd();
    KelvrinMelFrontEnd(const KelvrinMelFrontEnd&) = delete;
    KelvrinMelFrontEnd& operator=(const KelvrinMelFrontEnd&) = delete;

    // [frames, bands] of a waveform of at least one frame; throws std::invalid_argument otherwise.
    KelvrinTensor operator()(const KelvrinTensor& waveform) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace kadro
