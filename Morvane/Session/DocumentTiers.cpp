#include "Morvane/Session/DocumentTiers.h"

#include "Morvane/Models/AAFSessionFields.h"
#include "Morvane/Session/TreeMembers.h"

namespace morvane {

namespace {

using Json = nlohmann::json;
using Keys = AAFSessionKeys;

Json markerObjects(const std::vector<DocumentMarker>& markers) {
    if (markers.empty()) return nullptr;
    Json objects = Json::array();
    for (const auto& marker : markers)
        objects.push_back(marker.object());
    return objects;
}

} // namespace

Json DocumentMarker::object() const {
    DocumentMembers<TreeMembers> members;
    fields(members, record);
    for (const auto& [name, text] : properties)
        members.add(name, text);
    return TreeMembers::objectOf(members);
}

AAFSessionPayload::Metadata DocumentTiers::payload() const {
    auto out = record;
    if (!markers.empty()) {
        auto& into = out.tier2->markers.emplace();
        for (const auto& marker : markers)
            into.push_back(marker.record);
    }
    return out;
}

Json DocumentTiers::object() const {
    DocumentMembers<TreeMembers> tier1;
    fields(tier1, *record.tier1);
    Json timecodeRate = TreeMembers::objectOf(*record.tier1->timecodeRate);
    timecodeRate[Keys::Rate::fps] = timecodeFPS;
    tier1.add(Keys::Tier1::timecodeRate, timecodeRate); // in place of the record's
    tier1.add(Keys::Tier1::audioMetadata, audioMetadata);

    DocumentMembers<TreeMembers> tier2;
    fields(tier2, *record.tier2);
    const Json paths = sourceFilePaths ? Json(*sourceFilePaths) : Json(nullptr);
    const Json markerList = markerObjects(markers);
    const bool muted = false;
    tier2.add(Keys::Tier2::sourceFilePaths, paths);
    tier2.add(Keys::Tier2::markers, markerList); // in place of the record's
    tier2.add(Keys::Tier2::mutedClips, muted);

    return {{Keys::Metadata::tier1, TreeMembers::objectOf(tier1)},
            {Keys::Metadata::tier2, TreeMembers::objectOf(tier2)},
            {Keys::Metadata::tier3, TreeMembers::objectOf(*record.tier3)}};
}

} // namespace morvane
