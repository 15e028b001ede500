/*
 * Multiplies a mute and solo switch, the fader's linear gain and the normalisation gain for each
 * track; a track without a fader or normalisation entry takes 1 for it.
 */
#include "NorviEditorEngine/Core/Audio/MultiTrackMix.h"

#include "NorviEditorEngine/Core/Audio/FaderLevel.h"

namespace norvi::editor {

std::unordered_map<kadro::Uuid, float> MultiTrackMix::gains(const std::vector<kadro::Uuid>& trackIDs,
                                                            const std::unordered_map<kadro::Uuid, float>& faderDB,
                                                            const std::unordered_map<kadro::Uuid, float>& normalizeGain,
                                                            const std::unordered_set<kadro::Uuid>& muted,
                                                            const std::unordered_set<kadro::Uuid>& soloed) {
    std::unordered_map<kadro::Uuid, float> out;
    for (const auto& id : trackIDs) {
        // Mute wins over solo. Any soloed id silences the tracks not soloed, even if that id is
        // not in trackIDs.
        const bool audible = !muted.contains(id) && (soloed.empty() || soloed.contains(id));
        const auto fader = faderDB.find(id);
        const auto normal = normalizeGain.find(id);
        // A silenced track still gets an entry, of 0. Fader gain 0.5 with normalisation 1.2 gives
        // 0.6.
        out[id] = (audible ? 1.0f : 0.0f) * (fader == faderDB.end() ? 1.0f : FaderLevel::linearGain(fader->second)) *
                  (normal == normalizeGain.end() ? 1.0f : normal->second);
    }
    return out;
}

} // namespace norvi::editor
