/*
 * Adds up weighted evidence per category and turns it into a verdict. Net scores take every finite
 * weight, while separate tallies keep the positive weight that counts towards the floor and the
 * positive weight that came from audio; a trail notes each step in call order. `decide` changes
 * nothing, so it can be asked again after more evidence.
 */
#include "KadroApp/Classification/ClipEvidence.h"

#include "KadroShared/Core/Utils/DartNumber.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kadro {

// A weight of 1.5 from source "name" leaves the trail line "name +1.5" followed by the category's
// text; a negative weight brings its own sign.
void ClipEvidence::record(ClipCategory category, double weight, const std::string& source) {
    scores_[category] += weight;
    trail_.push_back(source + " " + (weight > 0 ? "+" : "") + DartNumber::fixed(weight, 1) + " " +
                     std::string(enumText(category)));
}

void ClipEvidence::add(ClipCategory category, double weight, const std::string& source,
                       const std::optional<std::string>& subcategoryID, bool fromAudio, bool qualifiesFloor) {
    if (weight == 0 || !std::isfinite(weight)) return;
    record(category, weight, source);
    // Negative evidence stops here: it lowers the net score but leaves the gross and audio tallies
    // alone.
    if (weight <= 0) return;
    if (fromAudio) audio_[category] += weight;
    if (!qualifiesFloor) return;
    gross_[category] += weight;
    // The strict comparison keeps the earlier source when two weigh the same; the subcategory
    // below follows the same rule.
    if (auto it = topSource_.find(category); it == topSource_.end() || weight > it->second.weight)
        topSource_[category] = Source{source, weight};
    if (subcategoryID)
        if (auto it = subproposals_.find(category); it == subproposals_.end() || weight > it->second.weight)
            subproposals_[category] = Proposal{*subcategoryID, weight};
}

double ClipEvidence::discountAudio(ClipCategory category, double amount, const std::string& source) {
    auto it = audio_.find(category);
    if (it == audio_.end() || !(it->second > 0) || !(amount > 0)) return 0;
    const double available = it->second;
    const double taken = std::min(available, amount);
    // Discounting 1.0 from audio evidence of 0.8 takes 0.8 and marks the source as capped. `add`
    // ignores negative weights in the audio tally, so that is lowered separately below.
    add(category, -taken, amount > available ? source + ":capped" : source);
    audio_[category] = available - taken;
    return taken;
}

void ClipEvidence::veto(ClipCategory category, const std::string& source) {
    absolute_ = Absolute{category, source};
    trail_.push_back(source + " ABSOLUTE " + std::string(enumText(category)));
}

void ClipEvidence::addScoreOnly(ClipCategory category, double weight, const std::string& source) {
    if (weight == 0 || !std::isfinite(weight)) return;
    record(category, weight, source);
}

ClipVerdict ClipEvidence::decide(std::optional<double> mlConfidence) const {
    ClipVerdict verdict;
    verdict.mlConfidence = mlConfidence;
    verdict.trail = trail_;
    auto proposal = [&](ClipCategory c) -> std::optional<std::string> {
        auto it = subproposals_.find(c);
        if (it == subproposals_.end()) return std::nullopt;
        return it->second.id;
    };
    // Tested before the scores, so a veto decides even when there is no other evidence.
    if (absolute_) {
        verdict.category = absolute_->category;
        verdict.subcategoryID = proposal(absolute_->category);
        verdict.margin = absoluteMargin;
        verdict.isAbsolute = true;
        verdict.decidedBy = absolute_->source;
        return verdict;
    }
    if (scores_.empty()) {
        verdict.decidedBy = "no-evidence";
        return verdict;
    }
    std::vector<std::pair<ClipCategory, double>> ranked(scores_.begin(), scores_.end());
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        if (a.second != b.second) return a.second > b.second;
        return tieBreakOrder(a.first) < tieBreakOrder(b.first);
    });
    const auto [top, topScore] = ranked.front();
    // A runner-up below zero counts as zero: 1.2 against -3 is a lead of 1.2, not 4.2.
    const double runnerUp = ranked.size() > 1 && ranked[1].second > 0 ? ranked[1].second : 0;
    verdict.margin = topScore - runnerUp;
    // The gross tally is tested, not the net score, so a bonus from `addScoreOnly` cannot lift a
    // category over the floor.
    if (auto it = gross_.find(top); it == gross_.end() || it->second < evidenceFloor) {
        verdict.decidedBy = "low-evidence";
        return verdict;
    }
    // 2.0 against 1.6 leads by 0.4 and stays undecided, as does a tie.
    if (topScore <= 0 || verdict.margin < minimumLead) {
        verdict.decidedBy = "low-margin";
        return verdict;
    }
    verdict.category = top;
    verdict.subcategoryID = proposal(top);
    auto source = topSource_.find(top);
    verdict.decidedBy = source == topSource_.end() ? "combined" : source->second.source;
    return verdict;
}

} // namespace kadro
