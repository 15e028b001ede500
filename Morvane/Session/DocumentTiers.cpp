/*
 * Gives the metadata tiers as a record and as text members. For the text, each tier's record
 * fields are gathered first and the document's own values added after, which is what lets them
 * replace fields of the same key.
 */
#include "Morvane/Session/DocumentTiers.h"

#include "Morvane/Models/AAFSessionFields.h"
#include "Morvane/Session/DocumentMembers.h"
#include "Morvane/Session/TextMembers.h"

#include <nlohmann/json.hpp>

namespace morvane {

using Keys = AAFSessionKeys;

AAFSessionPayload::Metadata DocumentTiers::payload() const {
    auto out = record;
    if (!markers.empty()) {
        // Tier 2 is dereferenced unchecked, so it must be present; any markers already in the copy
        // are discarded.
        auto& into = out.tier2->markers.emplace();
        for (const auto& marker : markers)
            into.push_back(marker.record);
    }
    return out;
}

void DocumentTiers::members(TextMembers& out) const {
    DocumentMembers<TextMembers> timecodeRate;
    fields(timecodeRate, *record.tier1->timecodeRate);
    timecodeRate.add(Keys::Rate::fps, timecodeFPS); // in place of the record's
    DocumentMembers<TextMembers> tier1;
    fields(tier1, *record.tier1);
    tier1.add(Keys::Tier1::timecodeRate, timecodeRate); // in place of the record's
    tier1.add(Keys::Tier1::audioMetadata, audioMetadata);

    // These are named locals because members are held by address until written.
    const nlohmann::json none;
    const bool muted = false;
    DocumentMembers<TextMembers> tier2;
    fields(tier2, *record.tier2);
    tier2.shownNull(Keys::Tier2::sourceFilePaths, sourceFilePaths);
    // The document's markers in place of the record's, null when there are none.
    if (markers.empty())
        tier2.add(Keys::Tier2::markers, none);
    else
        tier2.add(Keys::Tier2::markers, markers);
    tier2.add(Keys::Tier2::mutedClips, muted);

    DocumentMembers<TextMembers> tiers;
    tiers.add(Keys::Metadata::tier1, tier1);
    tiers.add(Keys::Metadata::tier2, tier2);
    tiers.add(Keys::Metadata::tier3, *record.tier3);
    // The nested tiers are read only now, so everything added above must still be alive here.
    tiers.write(out);
}

} // namespace morvane
