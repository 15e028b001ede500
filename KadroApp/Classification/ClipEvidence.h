#pragma once
// The ledger of one clip's evidence for and against each category, and the decision it leads to.
#include "KadroShared/Models/Classification/ClipVerdict.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

class ClipEvidence {
public:
    struct Source {
        std::string source;
        double weight = 0;
    };
    struct Proposal {
        std::string id;
        double weight = 0;
    };
    struct Absolute {
        ClipCategory category = ClipCategory::unknown;
        std::string source;
    };

    static constexpr double evidenceFloor = 1.1;
    static constexpr double minimumLead = 0.5;
    static constexpr double absoluteMargin = 99.0;

    // A weight of 0 records nothing; a weight that is not finite is no evidence either.
    void add(ClipCategory category, double weight, const std::string& source,
             const std::optional<std::string>& subcategoryID = std::nullopt, bool fromAudio = false,
             bool qualifiesFloor = true);
    // Takes back up to `amount` of the category's audio evidence; returns the amount taken.
    double discountAudio(ClipCategory category, double amount, const std::string& source);
    // The category decides whatever the scores say; a later veto replaces an earlier one.
    void veto(ClipCategory category, const std::string& source);
    // Adds to the net score alone, with a trail line (a rule's bonus: no floor, no audio, no source).
    void addScoreOnly(ClipCategory category, double weight, const std::string& source);

    ClipVerdict decide(std::optional<double> mlConfidence) const;

    const std::vector<std::string>& trail() const { return trail_; }
    const std::map<ClipCategory, double>& scores() const { return scores_; }
    const std::map<ClipCategory, double>& gross() const { return gross_; }
    const std::map<ClipCategory, double>& audio() const { return audio_; }

private:
    void record(ClipCategory category, double weight, const std::string& source);

    std::vector<std::string> trail_;
    std::map<ClipCategory, double> scores_;
    std::map<ClipCategory, double> gross_;
    std::map<ClipCategory, double> audio_;
    std::map<ClipCategory, Source> topSource_;
    std::map<ClipCategory, Proposal> subproposals_;
    std::optional<Absolute> absolute_;
};

} // namespace kadro
