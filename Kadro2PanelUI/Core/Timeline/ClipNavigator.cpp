#include "Kadro2PanelUI/Core/Timeline/ClipNavigator.h"

namespace kadro {

namespace {

std::optional<std::int64_t> largestStartBelow(std::int64_t limit, const std::vector<ClipNavigator::Span>& in) {
    std::optional<std::int64_t> best;
    for (const auto& span : in)
        if (span.start < limit && (!best || span.start > *best)) best = span.start;
    return best;
}

} // namespace

std::vector<ClipNavigator::Span> ClipNavigator::spans(const Track& of, const Project& in) {
    std::vector<Span> out;
    for (const auto& placed : of.clips) {
        const auto clip = in.clips.find(placed.clipID);
        const std::int64_t duration = clip == in.clips.end() ? 0 : clip->second.durationSamples;
        out.push_back({placed.startSample, placed.startSample + duration});
    }
    return out;
}

std::optional<std::int64_t> ClipNavigator::next(std::int64_t after, const std::vector<Span>& in) {
    std::optional<std::int64_t> best;
    for (const auto& span : in)
        if (span.start > after && (!best || span.start < *best)) best = span.start;
    return best;
}

std::optional<std::int64_t> ClipNavigator::previous(std::int64_t before, const std::vector<Span>& in,
                                                    std::int64_t sampleRate) {
    for (const auto& span : in) {
        if (!(span.start <= before && before < span.end)) continue;
        if (before - span.start > sampleRate) return span.start;
        return largestStartBelow(span.start, in).value_or(span.start);
    }
    return largestStartBelow(before, in);
}

} // namespace kadro
