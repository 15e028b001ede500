/*
 * Answers questions about an arrangement without changing it: which rates occur, which one is most
 * frequent and which entries collide. The rate queries first collect one rate per entry in
 * timeline order, which is why ties and listings favour the earlier entry. Collisions compare
 * positions together with their sample rates, since entries may differ in rate.
 */
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFArrangement.h"

#include "KadroShared/Core/Utils/RateMath.h"

#include <algorithm>

namespace kadro {
namespace {

// Needs equality alone and keeps the order of first appearance. Doubles are compared exactly, so
// 29.97 and 30000/1001 count as two rates.
template <class T> std::vector<T> distinct(const std::vector<T>& values) {
    std::vector<T> out;
    for (const auto& v : values)
        if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
    return out;
}

// The value met most often; a tie goes to the one met first.
template <class T> std::optional<T> mostFrequent(const std::vector<T>& values) {
    std::optional<T> best;
    std::ptrdiff_t bestCount = 0;
    for (const auto& v : distinct(values)) {
        auto count = std::count(values.begin(), values.end(), v);
        // Strictly greater, so 25, 24, 24, 25 yields 25: both occur twice and 25 was met first.
        if (count > bestCount) {
            best = v;
            bestCount = count;
        }
    }
    return best;
}

std::vector<double> frameRates(const std::vector<MultiAAFArrangeEntry>& entries) {
    std::vector<double> out;
    for (const auto& e : entries) out.push_back(e.metadata.frameRate);
    return out;
}

std::vector<std::int64_t> sampleRates(const std::vector<MultiAAFArrangeEntry>& entries) {
    std::vector<std::int64_t> out;
    for (const auto& e : entries) out.push_back(e.metadata.sampleRate);
    return out;
}

bool overlap(const MultiAAFArrangeEntry& a, const MultiAAFArrangeEntry& b) {
    const auto ra = a.metadata.sampleRate, rb = b.metadata.sampleRate;
    // Both comparisons are strict, so an entry starting exactly where another ends does not
    // overlap it.
    return rate_math::earlier(a.startSample, ra, b.endSample(), rb) &&
           rate_math::earlier(b.startSample, rb, a.endSample(), ra);
}

} // namespace

std::vector<double> MultiAAFArrangement::distinctFrameRates() const {
    return distinct(frameRates(entries));
}

std::vector<std::int64_t> MultiAAFArrangement::distinctSampleRates() const {
    return distinct(sampleRates(entries));
}

std::optional<double> MultiAAFArrangement::suggestedNormalizationFrameRate() const {
    return mostFrequent(frameRates(entries));
}

std::int64_t MultiAAFArrangement::mergeTargetSampleRate() const {
    return mostFrequent(sampleRates(entries)).value_or(48000);
}

std::map<Uuid, std::int64_t> MultiAAFArrangement::overlapsByEntryID() const {
    // Holds the index of the entry that opens each stack: the modes manual, stack, stack, chain
    // give 0, 0, 0, 3. The first entry opens a group whatever its mode.
    std::vector<std::size_t> group(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        group[i] = (i > 0 && entries[i].linkMode == MultiAAFArrangeEntry::LinkMode::stack) ? group[i - 1] : i;
    std::map<Uuid, std::int64_t> out;
    for (std::size_t a = 0; a < entries.size(); ++a) {
        for (std::size_t b = 0; b < entries.size(); ++b) {
            if (b == a || group[b] == group[a] || !overlap(entries[a], entries[b])) continue;
            // `b` rises from 0, so the first hit is the lowest number, and the break keeps it.
            // Entries without a hit get no key.
            out[entries[a].id] = static_cast<std::int64_t>(b) + 1;
            break;
        }
    }
    return out;
}

// Rates and overlaps are not coded, as they are recomputed from the entries.
template <class Fields> void fields(Fields& f, FieldsOf<Fields, MultiAAFArrangement>& r) {
    f.required("entries", r.entries);
    f.optional("normalizationTargetFrameRate", r.normalizationTargetFrameRate);
    f.required("importMode", r.importMode);
    f.optional("sessionStartTimecode", r.sessionStartTimecode);
    f.required("snapToMinute", r.snapToMinute);
}
KADRO_RECORD_FIELDS(MultiAAFArrangement);

} // namespace kadro
