#pragma once
#include "KadroShared/Core/Coding/Coding.h"
#include "NorviRenameKit/InstrumentMatch.h"
#include "NorviRenameKit/ProcessingLevel.h"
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

void encodeFields(kadro::KeyedEncoder& e, const RenameResult& r);
// Fails with kadro::DecodingError for a missing key, a wrong type or a level outside 0...2.
void decodeFields(const kadro::KeyedDecoder& d, RenameResult& r);

} // namespace norvi::rename
