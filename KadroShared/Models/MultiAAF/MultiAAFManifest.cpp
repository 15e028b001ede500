/*
 * Traces merged clips and tracks back to the AAF they came from, and codes the manifest. A track
 * is resolved through its clips, by way of origin().
 */
#include "KadroShared/Models/MultiAAF/MultiAAFManifest.h"

namespace kadro {

// Entry order decides: a clip held by entries 1 and 2 gives index 1.
std::optional<MultiAAFManifest::ClipOrigin> MultiAAFManifest::origin(const EntityID<Clip>& of) const {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto it = entries[i].clipOriginTrack.find(of);
        if (it != entries[i].clipOriginTrack.end())
            return ClipOrigin{static_cast<std::int64_t>(i), it->second};
    }
    return std::nullopt;
}

// Clips without an origin are passed over, so a track whose second clip is the first known one
// takes that clip's entry.
std::optional<std::int64_t> MultiAAFManifest::entry(const Track& ofTrack) const {
    for (const auto& placed : ofTrack.clips)
        if (auto found = origin(placed.clipID)) return found->entryIndex;
    return std::nullopt;
}

template <class Fields> void fields(Fields& f, FieldsOf<Fields, MultiAAFManifest>& r) {
    f.required("entries", r.entries);
    f.required("targetSampleRate", r.targetSampleRate);
    f.required("targetFrameRate", r.targetFrameRate);
    f.required("rebaseBaseSamples", r.rebaseBaseSamples);
    f.required("importMode", r.importMode);
}
KADRO_RECORD_FIELDS(MultiAAFManifest);

} // namespace kadro
