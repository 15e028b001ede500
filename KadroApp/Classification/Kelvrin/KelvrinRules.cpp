/*
 * Reduces a clip's rows of 19 label logits to one stem and label. Each row gets a softmax, and
 * rows dominated by silence are dropped; the rest are pooled per label, summed into stem masses,
 * and the heaviest stem wins unless a clearly spoken window turns effects into dialogue. A group
 * model's four logits are first spread over the 19 labels by labelLogits, so both kinds of model
 * take the same path. The label tables and index constants rely on one shared order. Nothing is
 * kept between calls.
 */
#include "KadroApp/Classification/Kelvrin/KelvrinRules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace kadro {

namespace {

using Stem = KelvrinRules::Stem;

// From this silence probability on, a window can be left out of the pooling.
constexpr double silentWindowProbability = 0.6;
// In seconds, like the duration argument. Below it music labels add no mass and the confidence
// becomes a share.
constexpr double shortestMusic = 3.0;
// In seconds, and exclusive: an effects verdict on a clip of exactly 180 s stays effects.
constexpr double longestRescue = 180.0;
constexpr double rescueProbability = 0.8;
// Positions in labels that must match the dialogue entries of stemForLabel. Index 2, crowd_walla,
// is missing because it counts as effects.
constexpr std::array<std::size_t, 3> dialogueIndices{0, 1, 3};

// Both forms of a row are needed: pooling works on the logits, the rescue test on the
// probabilities.
struct Window {
    KelvrinRules::Logits logits{};
    std::vector<double> probabilities;
};

// Log-mean-exp of each class over the windows, then softmax.
std::vector<double> pooledProbabilities(const std::vector<Window>& windows) {
    // Needs at least one window, or sum / n below would be 0 / 0; determineVerdict returns earlier
    // when none is retained.
    const double n = double(windows.size());
    std::array<double, KelvrinRules::labelCount> pooled{};
    for (std::size_t l = 0; l < KelvrinRules::labelCount; ++l) {
        double m = -std::numeric_limits<double>::infinity();
        for (const auto& w : windows)
            m = std::max(m, w.logits[l]);
        // Taking the maximum out keeps exp at 1 or below, so large logits do not overflow. Logits
        // 0 and 2 give m = 2, a sum of 1.135 and a pooled value of 2 + ln(0.568) = 1.434, above
        // their mean of 1.
        double sum = 0;
        for (const auto& w : windows)
            sum += std::exp(w.logits[l] - m);
        pooled[l] = m + std::log(sum / n);
    }
    return KelvrinRules::softmax(pooled);
}

// The masses are not rescaled after labels are skipped, so they add up to 1 less the pooled
// silence and, for a short clip, the music. Silence never gets an entry and so cannot win here.
std::map<Stem, double> stemMasses(const std::vector<double>& pooled, double duration) {
    std::map<Stem, double> masses;
    for (std::size_t j = 0; j < KelvrinRules::labelCount; ++j) {
        const Stem stem = KelvrinRules::stemForLabel[j];
        if (stem == Stem::silence || (stem == Stem::music && duration < shortestMusic)) continue;
        masses[stem] += pooled[j];
    }
    return masses;
}

// The largest mass; on equal masses the first of dialogue, music, effects.
std::optional<Stem> heaviest(const std::map<Stem, double>& masses) {
    std::optional<Stem> chosen;
    double best = 0;
    // The tie order comes from the map, which runs in the order of the enum, and from the strict
    // comparison; reordering the enum would change verdicts.
    for (const auto& [stem, mass] : masses)
        if (!chosen || mass > best) chosen = stem, best = mass;
    return chosen;
}

// Under 3 s the music mass is left out, so a clip whose windows favour music would give its verdict
// the few hundredths left over as its confidence; its share of the stems counted says how sure it is.
double shareOf(double mass, const std::map<Stem, double>& masses) {
    // With music's 0.9 left out, 0.06 of dialogue against 0.02 of effects gives 0.06 / 0.08 =
    // 0.75. If nothing was counted, the mass is returned as it is, which avoids a division by
    // zero.
    double counted = 0;
    for (const auto& [stem, m] : masses)
        counted += m;
    return counted > 0 ? mass / counted : mass;
}

// One window is enough, whatever the others say: 0.5 + 0.3 + 0.05 over the three dialogue labels
// reaches the line although no single label does.
bool dialogueRescues(const std::vector<Window>& windows) {
    return std::any_of(windows.begin(), windows.end(), [](const Window& w) {
        double dialogue = 0;
        for (auto i : dialogueIndices)
            dialogue += w.probabilities[i];
        return dialogue >= rescueProbability;
    });
}

// Looks only within the chosen stem, so a likelier label of another stem can lose: three effects
// labels at 0.2 each outweigh one dialogue label at 0.4. The first of equal labels wins. The final
// dereference relies on each stem having at least one label in the table.
std::size_t bestLabel(const std::vector<double>& pooled, Stem stem) {
    std::optional<std::size_t> best;
    for (std::size_t j = 0; j < KelvrinRules::labelCount; ++j)
        if (KelvrinRules::stemForLabel[j] == stem && (!best || pooled[j] > pooled[*best])) best = j;
    return *best;
}

} // namespace

// The position is the logit index, so moving an entry means changing stemForLabel, silenceIndex
// and dialogueIndices with it. Verdicts hold views of these literals, which live as long as the
// program.
const std::array<std::string_view, KelvrinRules::labelCount> KelvrinRules::labels{"sync_dialogue",
                                                                                  "studio_speech",
                                                                                  "crowd_walla",
                                                                                  "non_verbal_vocal",
                                                                                  "singing",
                                                                                  "instrumental_music",
                                                                                  "music_with_vocals",
                                                                                  "electronic_music",
                                                                                  "music_stems",
                                                                                  "ambience",
                                                                                  "hard_effects",
                                                                                  "foley",
                                                                                  "designed_sfx",
                                                                                  "whooshes",
                                                                                  "impacts",
                                                                                  "risers",
                                                                                  "drones_textures",
                                                                                  "ui_tones",
                                                                                  "silence"};

// Three labels are dialogue, five music, ten effects and one silence; labelLogits counts them
// here, so a change in the table carries over to its shares.
const std::array<Stem, KelvrinRules::labelCount> KelvrinRules::stemForLabel{
    Stem::dialogue, Stem::dialogue, Stem::effects, Stem::dialogue, Stem::music,
    Stem::music,    Stem::music,    Stem::music,   Stem::music,    Stem::effects,
    Stem::effects,  Stem::effects,  Stem::effects, Stem::effects,  Stem::effects,
    Stem::effects,  Stem::effects,  Stem::effects, Stem::silence};

std::string_view KelvrinRules::rawValue(Stem stem) {
    switch (stem) {
    case Stem::dialogue:
        return "dialogue";
    case Stem::music:
        return "music";
    case Stem::effects:
        return "effects";
    case Stem::silence:
        return "silence";
    }
    // Reached only by a value outside the enum.
    return "silence";
}

// Compares with rawValue's own words, so the two directions cannot drift apart.
std::optional<Stem> KelvrinRules::stem(std::string_view text) {
    for (Stem s : {Stem::dialogue, Stem::music, Stem::effects, Stem::silence})
        if (rawValue(s) == text) return s;
    return std::nullopt;
}

std::vector<double> KelvrinRules::softmax(std::span<const double> values) {
    if (values.empty()) return {};
    const double m = *std::max_element(values.begin(), values.end());
    std::vector<double> e(values.size());
    double s = 0;
    for (std::size_t i = 0; i < values.size(); ++i)
        s += e[i] = std::exp(values[i] - m);
    // Written as a negation so that NaN is caught too: an infinite maximum gives inf - inf in the
    // sum. With finite input the largest term is exp(0) = 1 and the sum is at least 1.
    if (!(s > 0)) return std::vector<double>(values.size(), 0.0);
    for (auto& x : e)
        x /= s;
    return e;
}

std::vector<float> KelvrinRules::fillWindow(std::span<const float> samples, std::size_t length) {
    // Without this return the loop below would never end, as each pass would add nothing.
    if (samples.empty()) return std::vector<float>(length, 0.0f);
    std::vector<float> out;
    out.reserve(length);
    // Three samples a b c and a length of 8 give a b c a b c a b; samples beyond the length are
    // cut off.
    while (out.size() < length) {
        const auto take = std::min(samples.size(), length - out.size());
        out.insert(out.end(), samples.begin(), samples.begin() + std::ptrdiff_t(take));
    }
    return out;
}

KelvrinRules::Logits KelvrinRules::labelLogits(std::span<const Stem> groups, std::span<const float> groupLogits) {
    const std::array<Stem, 4> all{Stem::dialogue, Stem::music, Stem::effects, Stem::silence};
    // Four entries with each stem found exactly once rules out both duplicates and gaps, while any
    // order is accepted.
    const bool complete = groups.size() == all.size() && std::all_of(all.begin(), all.end(), [&](Stem s) {
        return std::count(groups.begin(), groups.end(), s) == 1;
    });
    if (!complete || groupLogits.size() != groups.size())
        throw std::invalid_argument("a group model gives one logit for each of the four stems");
    Logits out{};
    for (std::size_t g = 0; g < groups.size(); ++g) {
        // Subtracting ln(members) divides the stem's weight by its label count. A music logit of 2
        // becomes 2 - ln 5 = 0.391 on each of five labels, and 5 * exp(0.391) is exp(2) again.
        const auto members = std::count(stemForLabel.begin(), stemForLabel.end(), groups[g]);
        for (std::size_t j = 0; j < labelCount; ++j)
            if (stemForLabel[j] == groups[g]) out[j] = double(groupLogits[g]) - std::log(double(members));
    }
    return out;
}

std::optional<KelvrinRules::Verdict> KelvrinRules::determineVerdict(const std::vector<Logits>& windowLogits,
                                                                    double duration, bool groupsOnly) {
    if (windowLogits.empty()) return std::nullopt;
    std::vector<Window> retained;
    double silenceSum = 0;
    for (const auto& row : windowLogits) {
        Window w{row, softmax(row)};
        const double silence = w.probabilities[silenceIndex];
        silenceSum += silence;
        const bool silent =
            silence >= silentWindowProbability && std::none_of(w.probabilities.begin(), w.probabilities.end(),
                                                               [silence](double p) { return p > silence; });
        if (!silent) retained.push_back(std::move(w));
    }
    if (retained.empty()) {
        // No row was retained, so this averages the silent windows: 0.7 and 0.9 give 0.8, used as
        // confidence, label probability and mass alike.
        const double mean = silenceSum / double(windowLogits.size());
        return Verdict{labels[silenceIndex], Stem::silence, mean, mean, {{Stem::silence, mean}}};
    }
    const auto pooled = pooledProbabilities(retained);
    const auto masses = stemMasses(pooled, duration);
    auto chosen = heaviest(masses);
    if (!chosen) return std::nullopt;
    // Only effects can be overturned, never music, and only retained windows are asked. The masses
    // stay as they were, so the confidence below is dialogue's own and may be smaller than that of
    // effects.
    if (*chosen == Stem::effects && duration < longestRescue && dialogueRescues(retained))
        chosen = Stem::dialogue;
    const auto mass = masses.find(*chosen);
    const double chosenMass = mass == masses.end() ? 0.0 : mass->second;
    const double confidence = duration < shortestMusic ? shareOf(chosenMass, masses) : chosenMass;
    // labelLogits gives the labels of a stem equal logits, so picking one of them would say
    // nothing.
    if (groupsOnly) return Verdict{rawValue(*chosen), *chosen, confidence, chosenMass, masses};
    // Comes after the rescue, so the label belongs to the final stem.
    const auto label = bestLabel(pooled, *chosen);
    return Verdict{labels[label], *chosen, confidence, pooled[label], masses};
}

} // namespace kadro
