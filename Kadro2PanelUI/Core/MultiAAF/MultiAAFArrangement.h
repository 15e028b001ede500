#pragma once
// The editable state of the multi-AAF arrangement screen: the entries in timeline order and the choices
// made around them.
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFArrangeEntry.h"

#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/MultiAAF/MultiAAFImportMode.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

struct MultiAAFArrangement {
    std::vector<MultiAAFArrangeEntry> entries;
    std::optional<double> normalizationTargetFrameRate; // only while the entries have several frame rates
    MultiAAFImportMode importMode = MultiAAFImportMode::preserved;
    std::optional<std::string> sessionStartTimecode; // the open Pro Tools session's start
    bool snapToMinute = false;                       // chained starts round up to whole minutes

    // The entries' frame and sample rates, each once, in order of first appearance.
    std::vector<double> distinctFrameRates() const;
    std::vector<std::int64_t> distinctSampleRates() const;
    // The most frequent entry frame rate (a tie goes to the first met); none without entries.
    std::optional<double> suggestedNormalizationFrameRate() const;
    // The most frequent entry sample rate (a tie goes to the first met); 48000 without entries.
    std::int64_t mergeTargetSampleRate() const;
    // Each entry that overlaps an entry outside its stack group, to the 1-based number of the first such.
    std::map<Uuid, std::int64_t> overlapsByEntryID() const;

    bool operator==(const MultiAAFArrangement&) const = default;
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, MultiAAFArrangement>& r);

} // namespace kadro
