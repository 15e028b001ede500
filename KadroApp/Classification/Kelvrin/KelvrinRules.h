#pragma once
// Turns the body model's logits of all windows of one clip into one verdict, and loops short audio to
// a whole window. Pure computation, callable from any thread.
#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kadro {

class KelvrinRules {
public:
    KelvrinRules() = delete;

    enum class Stem { dialogue, music, effects, silence };
    static std::string_view rawValue(Stem stem);
    // Exact comparison; nothing for any other text.
    static std::optional<Stem> stem(std::string_view rawValue);

    static constexpr std::size_t labelCount = 19;
    static constexpr std::size_t silenceIndex = 18;
    // The body's logit order.
    static const std::array<std::string_view, labelCount> labels;
    static const std::array<Stem, labelCount> stemForLabel;

    struct Verdict {
        std::string_view label;
        Stem stem = Stem::silence;
        double confidence = 0;             // the chosen stem's mass; under 3 s its share of stemMasses
        double labelProbability = 0;       // the pooled probability of the label
        std::map<Stem, double> stemMasses; // only stems that received mass

        bool operator==(const Verdict&) const = default;
    };

    using Logits = std::array<double, labelCount>;

    // exp(x - max) normalised; all zeros when the sum is zero or not a number.
    static std::vector<double> softmax(std::span<const double> values);
    // The samples looped (never padded with silence) to exactly `length`; zeros for no samples.
    static std::vector<float> fillWindow(std::span<const float> samples, std::size_t length);
    // The label logits of a group model's logits (one per stem of `groups`): each stem's logit shared
    // evenly among its labels, so that each stem's softmax mass is its group's. Throws
    // std::invalid_argument unless `groups` names each stem once and matches `groupLogits`.
    static Logits labelLogits(std::span<const Stem> groups, std::span<const float> groupLogits);
    // Nothing without rows, or when no stem received mass. Rows of a group model (`groupsOnly`) give
    // the stem's word as the label and its mass as the label's probability: no finer label.
    static std::optional<Verdict> determineVerdict(const std::vector<Logits>& windowLogits, double duration,
                                                   bool groupsOnly = false);
};

} // namespace kadro
