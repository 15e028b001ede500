#include "KadroShared/Models/MultiAAF/MultiAAFManifest.h"

namespace kadro {

std::optional<MultiAAFManifest::ClipOrigin> MultiAAFManifest::origin(const EntityID<Clip>& of) const {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto it = entries[i].clipOriginTrack.find(of);
        if (it != entries[i].clipOriginTrack.end()) return ClipOrigin{static_cast<std::int64_t>(i), it->second};
    }
    return std::nullopt;
}

void encodeFields(KeyedEncoder& e, const MultiAAFManifest& m) {
    e("entries", m.entries);
    e("targetSampleRate", m.targetSampleRate);
    e("targetFrameRate", m.targetFrameRate);
    e("rebaseBaseSamples", m.rebaseBaseSamples);
    e("importMode", m.importMode);
}

void decodeFields(const KeyedDecoder& d, MultiAAFManifest& m) {
    m.entries = d.required<std::vector<MultiAAFManifestEntry>>("entries");
    m.targetSampleRate = d.required<std::int64_t>("targetSampleRate");
    m.targetFrameRate = d.required<double>("targetFrameRate");
    m.rebaseBaseSamples = d.required<std::int64_t>("rebaseBaseSamples");
    m.importMode = d.required<MultiAAFImportMode>("importMode");
}

} // namespace kadro
