#include "KadroApp/Classification/Kelvrin/KelvrinMelFrontEnd.h"

#include "KadroShared/Core/Utils/NumberText.h"

#include <fftw3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <unordered_map>

namespace kadro {

namespace {

// FFTW's planner is not thread-safe; executing a plan on new arrays is.
std::mutex& plannerMutex() {
    static std::mutex mutex;
    return mutex;
}

constexpr float logFloor = 1e-10f;

double hzToMel(double hz) {
    return 2595.0 * std::log10(1.0 + hz / 700.0);
}
double melToHz(double mel) {
    return 700.0 * (std::pow(10.0, mel / 2595.0) - 1.0);
}

struct Filter {
    std::size_t firstBin = 0;
    std::vector<float> weights;
};

std::vector<Filter> melFilters(const KelvrinManifest::Mel& mel) {
    const std::size_t bins = std::size_t(mel.fftSize) / 2 + 1;
    const double low = hzToMel(mel.minHz), high = hzToMel(mel.maxHz);
    std::vector<double> edges(std::size_t(mel.bands) + 2);
    for (std::size_t k = 0; k < edges.size(); ++k)
        edges[k] = melToHz(low + (high - low) * double(k) / double(mel.bands + 1));
    std::vector<Filter> filters(std::size_t(mel.bands));
    for (std::size_t b = 0; b < filters.size(); ++b) {
        const double lower = edges[b], centre = edges[b + 1], upper = edges[b + 2];
        auto& filter = filters[b];
        filter.firstBin = bins;
        for (std::size_t k = 0; k < bins; ++k) {
            const double f = double(k) * KelvrinManifest::sampleRate / mel.fftSize;
            double w = 0;
            if (f > lower && f <= centre)
                w = (f - lower) / (centre - lower);
            else if (f > centre && f < upper)
                w = (upper - f) / (upper - centre);
            if (w <= 0) continue;
            if (filter.firstBin == bins) filter.firstBin = k;
            filter.weights.resize(k - filter.firstBin + 1, 0.0f);
            filter.weights.back() = float(w);
        }
        if (filter.firstBin == bins) filter.firstBin = 0;
    }
    return filters;
}

// Band energies to natural logarithms: absolute above logFloor, or, with a range, relative to the
// largest energy and at most `rangeDb` decibels below it.
void toLogarithm(std::vector<float>& energies, std::optional<double> rangeDb) {
    if (!rangeDb) {
        for (auto& e : energies)
            e = std::log(std::max(e, logFloor));
        return;
    }
    const float top = std::max(*std::max_element(energies.begin(), energies.end()), logFloor);
    const float floor = std::max(float(double(top) * std::pow(10.0, -*rangeDb / 10.0)), logFloor);
    const float reference = std::log(top);
    for (auto& e : energies)
        e = std::log(std::max(e, floor)) - reference;
}

struct FloatBuffer {
    explicit FloatBuffer(std::size_t n) : data(fftwf_alloc_real(n)) {
        if (!data) throw std::bad_alloc();
    }
    ~FloatBuffer() { fftwf_free(data); }
    float* data;
};

struct ComplexBuffer {
    explicit ComplexBuffer(std::size_t n) : data(fftwf_alloc_complex(n)) {
        if (!data) throw std::bad_alloc();
    }
    ~ComplexBuffer() { fftwf_free(data); }
    fftwf_complex* data;
};

// A key of a frame's samples from a few of them: equal frames have equal keys.
std::uint64_t frameKey(const float* frame, std::size_t n) {
    std::uint64_t key = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < 16; ++i) {
        key ^= std::bit_cast<std::uint32_t>(frame[i * (n - 1) / 15]);
        key *= 0x100000001b3ull;
    }
    return key;
}

} // namespace

struct KelvrinMelFrontEnd::Impl {
    KelvrinManifest::Mel mel;
    std::vector<float> window;
    std::vector<Filter> filters;
    fftwf_plan plan = nullptr;
};

KelvrinMelFrontEnd::KelvrinMelFrontEnd(const KelvrinManifest::Mel& mel) : impl_(std::make_unique<Impl>()) {
    impl_->mel = mel;
    const auto n = std::size_t(mel.fftSize);
    impl_->window.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        impl_->window[i] = float(0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(n)));
    impl_->filters = melFilters(mel);
    FloatBuffer in(n);
    ComplexBuffer out(n / 2 + 1);
    std::lock_guard lock(plannerMutex());
    impl_->plan = fftwf_plan_dft_r2c_1d(int(n), in.data, out.data, FFTW_ESTIMATE);
    if (!impl_->plan) throw std::runtime_error("FFTW made no plan for " + decimalText(n) + " points");
}

KelvrinMelFrontEnd::~KelvrinMelFrontEnd() {
    std::lock_guard lock(plannerMutex());
    if (impl_->plan) fftwf_destroy_plan(impl_->plan);
}

KelvrinTensor KelvrinMelFrontEnd::operator()(const KelvrinTensor& waveform) const {
    const auto& mel = impl_->mel;
    const auto n = std::size_t(mel.fftSize), hop = std::size_t(mel.hopLength), bins = n / 2 + 1;
    const auto& samples = waveform.values;
    if (samples.size() < n)
        throw std::invalid_argument("the waveform holds " + decimalText(samples.size()) +
                                    " samples, fewer than one frame");
    const std::size_t frames = 1 + (samples.size() - n) / hop;
    KelvrinTensor out{{frames, std::size_t(mel.bands)}, std::vector<float>(frames * std::size_t(mel.bands))};
    FloatBuffer frame(n);
    ComplexBuffer spectrum(bins);
    std::vector<float> power(bins);
    // A frame whose samples are an earlier frame's (a short clip looped over its window, silence) takes
    // that frame's energies: equal samples have equal spectra.
    std::unordered_map<std::uint64_t, std::size_t> firstWithKey;
    const auto bands = std::size_t(mel.bands);
    for (std::size_t f = 0; f < frames; ++f) {
        const float* start = samples.data() + f * hop;
        const auto [earlier, isNew] = firstWithKey.try_emplace(frameKey(start, n), f);
        if (!isNew && std::memcmp(start, samples.data() + earlier->second * hop, n * sizeof(float)) == 0) {
            std::copy_n(out.values.data() + earlier->second * bands, bands, out.values.data() + f * bands);
            continue;
        }
        for (std::size_t i = 0; i < n; ++i)
            frame.data[i] = start[i] * impl_->window[i];
        fftwf_execute_dft_r2c(impl_->plan, frame.data, spectrum.data);
        for (std::size_t k = 0; k < bins; ++k)
            power[k] = spectrum.data[k][0] * spectrum.data[k][0] + spectrum.data[k][1] * spectrum.data[k][1];
        float* row = out.values.data() + f * bands;
        for (std::size_t b = 0; b < impl_->filters.size(); ++b) {
            const auto& filter = impl_->filters[b];
            float energy = 0;
            for (std::size_t j = 0; j < filter.weights.size(); ++j)
                energy += filter.weights[j] * power[filter.firstBin + j];
            row[b] = energy;
        }
    }
    toLogarithm(out.values, mel.rangeDb);
    return out;
}

} // namespace kadro
