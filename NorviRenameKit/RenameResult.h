#pragma once
#include "KadroShared/Core/Coding/Coding.h"
#include "NorviRenameKit/InstrumentMatch.h"
#include "NorviRenameKit/Models/ProcessingLevel.h"
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace norvi::rename {

// The outcome of recognising one name. A plain value: it refers to no hit of the pipeline.
struct RenameResult {
    std::string input;
    ProcessingLevel level = ProcessingLevel::classify;
    std::vector<std::string> categories;
    std::vector<std::string> instruments;
    std::vector<std::string> keywords;
    std::optional<std::string> cleanedName;
    std::optional<std::string> name;
    double confidence = 0;
    std::map<std::string, double> categoryScores;
    std::vector<InstrumentMatch> matches;
    bool isUncertain = true;

    // The first category, whatever the scores say.
    std::optional<std::string> topCategory() const;
    bool operator==(const RenameResult&) const = default;
};

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, RenameResult>& r);

} // namespace norvi::rename
