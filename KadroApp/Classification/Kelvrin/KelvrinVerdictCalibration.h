#pragma once
// A map per group from the confidence of the verdict the rules give to how often such a verdict is
// right: "verdict_calibration.json" in the body model's folder, when it ships one:
//   {"speech": {"upTo": [0.41, 0.87, 1.0], "right": [0.35, 0.8, 0.97]}, "music": {...}, "effects": {...}}
// A confidence takes the value of the first step whose upper end is at or above it, the last step's
// beyond the last end; a group without a map keeps its confidence. Pure data, callable from any thread.
#include "KadroApp/Classification/Kelvrin/KelvrinRules.h"

#include <filesystem>
#include <map>
#include <string_view>
#include <vector>

namespace kadro {

class KelvrinVerdictCalibration {
public:
    static constexpr const char* fileName = "verdict_calibration.json";

    struct Steps {
        std::vector<double> upTo;  // ascending upper ends, each in 0..1
        std::vector<double> right; // as many values, each in 0..1
        bool operator==(const Steps&) const = default;
    };

    // The identity: no group mapped.
    KelvrinVerdictCalibration() = default;
    // Throws std::invalid_argument with the reason unless every map is valid.
    explicit KelvrinVerdictCalibration(std::map<KelvrinRules::Stem, Steps> maps);

    // The text of the file; throws std::invalid_argument with the reason when it is malformed.
    static KelvrinVerdictCalibration parse(std::string_view text);
    // The folder's map: the identity without the file, and, with a log line, when it is unreadable or
    // malformed. Never fails.
    static KelvrinVerdictCalibration read(const std::filesystem::path& bodyFolder);

    double mapped(KelvrinRules::Stem stem, double confidence) const;
    bool isIdentity() const { return maps_.empty(); }
    bool maps(KelvrinRules::Stem stem) const { return maps_.contains(stem); }

    bool operator==(const KelvrinVerdictCalibration&) const = default;

private:
    std::map<KelvrinRules::Stem, Steps> maps_;
};

} // namespace kadro
