/*
 * Finds the tempo whose beat spacing best matches the repetitions in an onset envelope. estimate
 * removes the mean, autocorrelates the envelope once and then scores a grid of tempi against that
 * one result through combScore and correlationAt. It keeps two scores per tempo: the one weighted
 * by subdivision picks the winner, the plain one feeds the confidence. Tempi are quarter notes per
 * minute throughout, and metreOf supplies the conversion to actual beats. No state outlives a
 * call.
 */
#include "NorviEditorEngine/Core/Analysis/TempoDetector.h"

#include "KadroShared/Core/Utils/CheckedMath.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace norvi::editor {
namespace {

// The metre as the detector counts it: beats per bar and the beat unit in quarter notes.
struct Metre {
    bool compound = false;
    int beatsPerBar = 4;
    double beatUnit = 1;
};

Metre metreOf(TimeSignature signature) {
    // A compound 6/8 becomes 2 beats of 1.5 quarter notes, 3/4 becomes 3 beats of 1.
    const bool compound = signature.isCompound();
    return {compound, compound ? signature.beats() / 3 : signature.beats(), compound ? 1.5 : 4.0 / signature.noteValue()};
}

double beatLag(double quarterBPM, double frameRate, const Metre& metre) {
    // In frames: 120 quarter notes per minute at 100 frames per second give 50 for a quarter-note
    // beat and 75 for a dotted one.
    return 60 * frameRate / (quarterBPM / metre.beatUnit);
}

// A bell in octaves around 120 beats per minute.
double tempoPrior(double beatBPM) {
    // The prior is 1 at 120 and about 0.54 at both 60 and 240.
    const double octaves = std::log2(beatBPM / 120) / 0.9;
    return std::exp(-0.5 * octaves * octaves);
}

} // namespace

// Each lag is averaged over its own n - lag pairs, so long lags aren't marked down for having
// fewer, and then divided by the mean square. For 1, -1, 1, -1 (energy 4) lag 1 gives -1 and lag 2
// gives 1. Needs maxLag below the length and a positive energy, both ensured by estimate.
std::vector<double> TempoDetector::autocorrelation(const std::vector<double>& x, std::int64_t maxLag, double energy) {
    const auto n = std::int64_t(x.size());
    std::vector<double> r(std::size_t(maxLag) + 1, 0.0);
    r[0] = 1;
    const double normaliser = energy / double(n);
    for (std::int64_t lag = 1; lag <= maxLag; ++lag) {
        const double dot = std::inner_product(x.begin(), x.end() - lag, x.begin() + lag, 0.0);
        r[std::size_t(lag)] = dot / double(n - lag) / normaliser;
    }
    return r;
}

double TempoDetector::correlationAt(const std::vector<double>& correlation, double lag) {
    const double maxLag = double(correlation.size() - 1);
    // Lags under 1 count as 0, which keeps the trivial perfect match at lag 0 out of the scores.
    if (!(lag >= 1) || lag > maxLag) return 0;
    const auto below = std::size_t(lag);
    const double fraction = lag - double(below);
    if (fraction == 0 || below + 1 >= correlation.size()) return correlation[below];
    return correlation[below] * (1 - fraction) + correlation[below + 1] * fraction;
}

double TempoDetector::combScore(double quarterBPM, const std::vector<double>& correlation, double frameRate,
                                TimeSignature signature) {
    const Metre metre = metreOf(signature);
    const double lag = beatLag(quarterBPM, frameRate, metre);
    const double maxLag = double(correlation.size() - 1);
    if (lag > maxLag) return 0;
    double sum = 0;
    int terms = 0;
    // Only multiples inside the computed lags count, and the mean is taken over those: with lag 50
    // and maxLag 170 a bar of 4 averages lags 50, 100 and 150.
    for (int m = 1; m <= metre.beatsPerBar && m * lag <= maxLag; ++m, ++terms) sum += correlationAt(correlation, m * lag);
    return terms > 0 ? sum / terms : 0;
}

double TempoDetector::median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

TempoDetector::Lobe TempoDetector::lobe(std::size_t around, const std::vector<double>& scores) {
    if (around >= scores.size()) return {};
    // Walks downhill on both sides while scores strictly fall, both ends inclusive: scores 1, 3,
    // 5, 4, 4 around index 2 give 0 to 3.
    std::size_t first = around, last = around;
    while (first > 0 && scores[first] > scores[first - 1]) --first;
    while (last + 1 < scores.size() && scores[last] > scores[last + 1]) ++last;
    return {first, last};
}

std::optional<TempoEstimate> TempoDetector::estimate(const std::vector<float>& onsetEnvelope, double frameRate,
                                                     TempoRange range, TimeSignature signature) {
    const double lower = range.lower, upper = range.upper;
    const std::size_t n = onsetEnvelope.size();
    // An endless range would never end the candidate grid.
    if (!(frameRate > 0) || !(lower > 0) || !(lower <= upper) || !std::isfinite(upper) || n < 9) return std::nullopt;

    const double mean = std::accumulate(onsetEnvelope.begin(), onsetEnvelope.end(), 0.0) / double(n);
    std::vector<double> x(n);
    // Without centring, the constant part would correlate at every lag and hide the rhythm.
    for (std::size_t i = 0; i < n; ++i) x[i] = double(onsetEnvelope[i]) - mean;
    const double energy = std::inner_product(x.begin(), x.end(), x.begin(), 0.0);
    if (!(energy > 0)) return std::nullopt;

    const Metre metre = metreOf(signature);
    const double barLag = std::ceil(metre.beatsPerBar * 60 / (lower / metre.beatUnit) * frameRate);
    // One bar at the slowest tempo is enough for the comb; the cap at n / 2 keeps at least half
    // the values overlapping.
    const std::int64_t maxLag = std::min(std::int64_t(n / 2), kadro::saturatingInt64(barLag));
    const double minLag = std::ceil(60 / (upper / metre.beatUnit) * frameRate);
    if (double(maxLag) < minLag) return std::nullopt;
    const std::vector<double> r = autocorrelation(x, maxLag, energy);

    std::vector<double> tempi, plainScores;
    std::size_t winner = 0;
    double best = 0;
    bool hasWinner = false;
    for (std::int64_t i = 0;; ++i) {
        // Computed from the index, so rounding errors don't add up; the tolerance keeps the upper
        // end. 60 to 200 makes 281 candidates.
        const double q = lower + 0.5 * double(i);
        if (!(q <= upper + 1e-9)) break;
        const double comb = combScore(q, r, frameRate, signature);
        const double prior = tempoPrior(q / metre.beatUnit);
        double score = 0;
        if (comb != 0) {
            const double lag = beatLag(q, frameRate, metre);
            const double rho2 = std::max(0.0, correlationAt(r, lag / 2)) + 0.1;
            const double rho3 = std::max(0.0, correlationAt(r, lag / 3)) + 0.1;
            // Simple metres favour a pulse at half the beat, compound ones at a third. The added
            // 0.1 prevents division by zero. In a simple metre correlations of 0.4 and 0.1 give
            // 0.5 / 0.2 = 2.5, limited to 1.25.
            score = prior * comb * std::clamp(metre.compound ? rho3 / rho2 : rho2 / rho3, 0.5, 1.25);
        }
        // The strict comparison keeps the slower tempo on a tie.
        if (!hasWinner || score > best) winner = tempi.size(), best = score, hasWinner = true;
        tempi.push_back(q);
        plainScores.push_back(prior * comb);
    }
    if (!hasWinner || !(best > 0)) return std::nullopt;

    // Accepted factors compound, while s stays that of the first winner: 60 may become 90 and then
    // 180.
    double w = tempi[winner];
    if (const double s = combScore(w, r, frameRate, signature); s > 0)
        for (double factor : fasterRelatives) {
            const double faster = factor * w;
            if (faster >= lower && faster <= upper && combScore(faster, r, frameRate, signature) >= 0.95 * s) w = faster;
        }

    const double peak = tempoPrior(w / metre.beatUnit) * combScore(w, r, frameRate, signature);
    const double top = plainScores.empty() ? peak : *std::max_element(plainScores.begin(), plainScores.end());
    const double med = median(plainScores);
    const double prominence = top - med > 0 ? (peak - med) / (top - med) : 0;

    // A faster relative can fall between grid points, such as 90.75 from 60.5, so the lobe starts
    // at the closest candidate.
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < tempi.size(); ++i)
        if (std::abs(tempi[i] - w) < std::abs(tempi[nearest] - w)) nearest = i;
    const Lobe around = lobe(nearest, plainScores);
    double rival = 0;
    for (std::size_t i = 0; i < tempi.size(); ++i) {
        if (i >= around.first && i <= around.last) continue;
        // Relatives of w don't count as rivals: for 120, tempi from 58.2 to 61.8 match the ratio
        // 1/2.
        const double ratio = tempi[i] / w;
        const bool related = std::any_of(relativeRatios.begin(), relativeRatios.end(),
                                         [&](double q) { return std::abs(ratio - q) <= 0.03 * q; });
        if (!related) rival = std::max(rival, plainScores[i]);
    }

    // A prominence of 0.9 with a rival at 0.4 of the peak yields 0.54.
    double confidence = peak > 0 ? prominence * (1 - std::min(1.0, std::max(0.0, rival / peak))) : 0;
    confidence = std::clamp(confidence, 0.0, 1.0);
    const double rounded = std::round(w);
    // 128.1 is reported as 128, while 128.5 stays.
    const double bpm = std::abs(w - rounded) <= 0.15 ? rounded : w;
    return TempoEstimate(bpm, confidence, 0);
}

} // namespace norvi::editor
