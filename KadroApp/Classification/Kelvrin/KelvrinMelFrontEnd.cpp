/*
 * Turns audio samples into rows of logarithmic mel band energies, one row per frame. The
 * constructor prepares what does not depend on the audio (window, filters, FFT plan); the const
 * calls only read it, each with its own Frames for working buffers. Both calls cut frames, take
 * raw energies through Frames, and only then apply the logarithm to the whole block, because the
 * relative form needs the largest energy of all its rows. The segment call also wraps short clips
 * round and repeats their rows.
 */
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

// A triangle stored without its zero ends: weights[j] belongs to bin firstBin + j. No weights
// means that no bin fell inside, and the band's energy is then 0.
struct Filter {
    std::size_t firstBin = 0;
    std::vector<float> weights;
};

// Places bands + 2 edges at equal steps on the mel scale, so that a filter's centre is where its
// neighbours end and begin. With the default settings bins are 31.25 Hz apart and the first band
// runs from 0 to about 71.8 Hz with its centre near 35 Hz, so bins 1 and 2 get weights of about
// 0.89 and 0.25.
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
    // With 80 dB the floor is the top times 1e-8, so results lie between about -18.4 and 0. A gain
    // scales the energies alike and cancels out against the reference, as long as logFloor does
    // not step in. For silence top and floor are both logFloor, and every result is 0.
    const float top = std::max(*std::max_element(energies.begin(), energies.end()), logFloor);
    const float floor = std::max(float(double(top) * std::pow(10.0, -*rangeDb / 10.0)), logFloor);
    const float reference = std::log(top);
    for (auto& e : energies)
        e = std::log(std::max(e, floor)) - reference;
}

// Memory from FFTW's own allocator: a plan run on other arrays needs them aligned like those it
// was made with, and these buffers serve for both.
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
    // Sixteen samples spread from first to last: of 1024 they are 0, 68, 136 and so on to 1023.
    // Different frames can share a key, so the caller still compares the samples.
    for (std::size_t i = 0; i < 16; ++i) {
        key ^= std::bit_cast<std::uint32_t>(frame[i * (n - 1) / 15]);
        key *= 0x100000001b3ull;
    }
    return key;
}

// A segment's rows repeated in turn up to a whole window's frames, as its clip looped over a window
// repeats them: pooled over the window, each frame weighs as it does there.
KelvrinTensor loopedOverWindow(KelvrinTensor rows, std::size_t frames) {
    const std::size_t have = rows.shape[0], bands = rows.shape[1];
    if (have >= frames) return rows;
    rows.values.resize(frames * bands);
    // There is at least one row to repeat, as empty segments are refused earlier. With 200 rows
    // and 997 frames, row 200 repeats row 0; rows 0 to 196 end up five times in the window and the
    // last three four times.
    for (std::size_t f = have; f < frames; ++f)
        std::copy_n(rows.values.data() + (f % have) * bands, bands, rows.values.data() + f * bands);
    rows.shape[0] = frames;
    return rows;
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
    // The two arrays only show the planner their layout and are freed when the constructor ends;
    // the plan is later run on the arrays of a Frames.
    impl_->plan = fftwf_plan_dft_r2c_1d(int(n), in.data, out.data, FFTW_ESTIMATE);
    if (!impl_->plan) throw std::runtime_error("FFTW made no plan for " + decimalText(n) + " points");
}

KelvrinMelFrontEnd::~KelvrinMelFrontEnd() {
    std::lock_guard lock(plannerMutex());
    if (impl_->plan) fftwf_destroy_plan(impl_->plan);
}

// The band energies of one frame at a time, with the buffers of the transform.
class KelvrinMelFrontEnd::Frames {
public:
    explicit Frames(const Impl& impl)
        : impl_(impl), n_(std::size_t(impl.mel.fftSize)), bins_(n_ / 2 + 1), frame_(n_), spectrum_(bins_),
          power_(bins_) {}

    std::size_t length() const { return n_; }

    // The energies of the `n` samples at `start` into `row`.
    void energies(const float* start, float* row) {
        for (std::size_t i = 0; i < n_; ++i)
            frame_.data[i] = start[i] * impl_.window[i];
        fftwf_execute_dft_r2c(impl_.plan, frame_.data, spectrum_.data);
        for (std::size_t k = 0; k < bins_; ++k)
            power_[k] = spectrum_.data[k][0] * spectrum_.data[k][0] + spectrum_.data[k][1] * spectrum_.data[k][1];
        for (std::size_t b = 0; b < impl_.filters.size(); ++b) {
            const auto& filter = impl_.filters[b];
            float energy = 0;
            for (std::size_t j = 0; j < filter.weights.size(); ++j)
                energy += filter.weights[j] * power_[filter.firstBin + j];
            row[b] = energy;
        }
    }

private:
    const Impl& impl_;
    // Declared before the buffers, which are sized from them: members are initialised in this
    // order.
    std::size_t n_, bins_;
    FloatBuffer frame_;
    ComplexBuffer spectrum_;
    std::vector<float> power_;
};

KelvrinTensor KelvrinMelFrontEnd::operator()(const KelvrinTensor& waveform) const {
    const auto& mel = impl_->mel;
    const auto n = std::size_t(mel.fftSize), hop = std::size_t(mel.hopLength);
    const auto& samples = waveform.values;
    if (samples.size() < n)
        throw std::invalid_argument("the waveform holds " + decimalText(samples.size()) +
                                    " samples, fewer than one frame");
    const std::size_t frames = 1 + (samples.size() - n) / hop;
    KelvrinTensor out{{frames, std::size_t(mel.bands)}, std::vector<float>(frames * std::size_t(mel.bands))};
    Frames transform(*impl_);
    // A frame whose samples are an earlier frame's (a short clip looped over its window, silence) takes
    // that frame's energies: equal samples have equal spectra.
    std::unordered_map<std::uint64_t, std::size_t> firstWithKey;
    const auto bands = std::size_t(mel.bands);
    for (std::size_t f = 0; f < frames; ++f) {
        const float* start = samples.data() + f * hop;
        const auto [earlier, isNew] = firstWithKey.try_emplace(frameKey(start, n), f);
        // The key only proposes a match; the byte comparison decides. The earlier row is already
        // filled and still holds raw energies, so it can be copied as it is. On a mere key
        // collision the frame is computed normally, and the map keeps the first index.
        if (!isNew && std::memcmp(start, samples.data() + earlier->second * hop, n * sizeof(float)) == 0) {
            std::copy_n(out.values.data() + earlier->second * bands, bands, out.values.data() + f * bands);
            continue;
        }
        transform.energies(start, out.values.data() + f * bands);
    }
    toLogarithm(out.values, mel.rangeDb);
    return out;
}

std::vector<KelvrinTensor> KelvrinMelFrontEnd::segments(const KelvrinTensor& waveform,
                                                        std::span<const Segment> segments) const {
    const auto& mel = impl_->mel;
    const auto n = std::size_t(mel.fftSize), hop = std::size_t(mel.hopLength), bands = std::size_t(mel.bands);
    const auto& samples = waveform.values;
    Frames transform(*impl_);
    std::vector<float> looped(n);
    std::vector<KelvrinTensor> out;
    out.reserve(segments.size());
    for (const auto& segment : segments) {
        // Testing the offset first keeps the subtraction from wrapping below zero, and subtracting
        // avoids the overflow that offset + length could have.
        if (segment.length == 0 || segment.offset > samples.size() ||
            segment.length > samples.size() - segment.offset)
            throw std::invalid_argument("a segment of " + decimalText(segment.length) + " samples at " +
                                        decimalText(segment.offset) + " is not inside the waveform");
        const float* clip = samples.data() + segment.offset;
        // Rounded up so that a last partial hop still gets a frame, but capped at one window:
        // 64000 samples at hop 320 make 200 frames.
        const std::size_t frames =
            std::min((segment.length + hop - 1) / hop, mel.frames());
        KelvrinTensor rows{{frames, bands}, std::vector<float>(frames * bands)};
        for (std::size_t f = 0; f < frames; ++f) {
            const std::size_t phase = f * hop;
            if (phase + n <= segment.length) {
                transform.energies(clip + phase, rows.values.data() + f * bands);
                continue;
            }
            // The frame runs past the segment's end and goes on from its start. Of 64000 samples,
            // frame 197 starts at 63040 and takes its last 64 from the beginning; a clip shorter
            // than a frame may wrap several times.
            for (std::size_t i = 0; i < n; ++i)
                looped[i] = clip[(phase + i) % segment.length];
            transform.energies(looped.data(), rows.values.data() + f * bands);
        }
        // Done before the rows are repeated: repetition adds no new value, so the largest energy
        // is the same and fewer logarithms are taken.
        toLogarithm(rows.values, mel.rangeDb);
        out.push_back(loopedOverWindow(std::move(rows), mel.frames()));
    }
    return out;
}

} // namespace kadro
