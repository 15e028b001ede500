#pragma once
// An audio classifier's verdict in neutral form (label, confidence, stem word, stem masses): read from
// the light classifier helper's standard output, and turned into the pipeline's MLClassification by
// the one rule both audio classifiers share. Pure computation, callable from any thread.
#include "KadroShared/Models/Classification/ClipCategory.h"
#include "KadroShared/Models/Classification/MLClassification.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kadro {

struct KelvrinLightOutput {
    std::string label; // a model label, a category word or "silence"
    std::optional<double> confidence;
    std::optional<std::string> stem; // "dialogue", "music", "effects", "silence" mean something
    std::optional<std::map<ClipCategory, double>> stemMasses; // never an empty map
    bool groupsOnly = false; // from a model that predicts only the stems: no subcategory

    // Lines of "Key: NAME, Value: text" (MAIN_INSTRUMENT, CONFIDENCE, STEM, STEM_MASSES), or a legacy
    // "Value": "label" fragment. Throws KelvrinError::noLabel with the whole text when neither
    // gives a label; everything else unreadable is skipped.
    static KelvrinLightOutput parse(std::string_view output);

    // The stem wins over the label's category; a subcategory survives only inside the final category
    // and never from a group model; 0.6 without a confidence. Never fails.
    MLClassification classification() const;

    // The category a stem word stands for (exact, lower case).
    static std::optional<ClipCategory> category(std::string_view ofStem);

    bool operator==(const KelvrinLightOutput&) const = default;
};

} // namespace kadro
