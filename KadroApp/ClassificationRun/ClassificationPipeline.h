#pragma once
// The one entry point of clip classification: stereo pairing, name recognition, sync-reference pins,
// the audio batch and per-clip evidence, then context merges, both reorganisation passes and the final
// clean-up of names, clips and order. The input project is never changed; a run never fails.
#include "KadroApp/Classification/AudioClassifying.h"
#include "KadroApp/Classification/NameRecognizing.h"
#include "KadroApp/Classification/OwnEvidence.h"
#include "KadroApp/Classification/ProjectClassifying.h"
#include "KadroShared/Models/Classification/ClassificationResult.h"
#include "KadroShared/Models/Settings/CategorySettings.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kadro {

class ClassificationPipeline : public ProjectClassifying {
public:
    using ClipTable = std::unordered_map<EntityID<Clip>, Clip>;
    using DisplayNames = std::unordered_map<EntityID<Track>, std::string>;

    struct Cleaned {
        std::vector<Track> tracks;
        ClipTable clips;
    };

    ClassificationPipeline(std::shared_ptr<AudioClassifying> audioClassifier,
                           std::shared_ptr<NameRecognizing> nameRecognizer);

    asio::awaitable<ClassificationResult> classify(Project project, ImportSettings settings,
                                                   Progress progress) override;

    // Distinct track and clip names of the audio tracks, first seen first; a missing clip is "".
    static std::vector<std::string> names(const std::vector<Track>& of, const ClipTable& clips);
    // 2-pops, slates, countdowns and line-up tones, by clip name.
    static bool isSyncReference(std::string_view clipName);
    // Final names (display names, no "(Stereo)"/"(Mono)" ending), unique Pro Tools names, stereo-base
    // collisions resolved, the clip table rebuilt from the placements with the verdicts' subcategories,
    // and the tracks ordered by the settings.
    static Cleaned parsedAsV1Did(const std::vector<Track>& tracks, const DisplayNames& displayNames,
                                 const ClipTable& clips, const VerdictMap& verdicts,
                                 const CategorySettings& settings);

    std::shared_ptr<AudioClassifying> audioClassifier;
    std::shared_ptr<NameRecognizing> nameRecognizer;

    // The second half of a run: merges, track votes, the clips kept on their track for want of their
    // own evidence, both reorganisation passes and the final clean-up; the verdict map is left as the
    // last pass made it.
    static Cleaned reshaped(const Project& project, const std::vector<Track>& pairedTracks,
                            VerdictMap& verdicts, const ImportSettings& settings,
                            const OwnEvidence& own = {});
};

} // namespace kadro
