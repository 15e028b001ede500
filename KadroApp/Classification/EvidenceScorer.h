#pragma once
// Decides one clip from its production metadata, its name, its track's name and the audio model.
#include "KadroApp/Classification/OwnEvidence.h"
#include "KadroShared/Models/Classification/ClipVerdict.h"
#include "KadroShared/Models/Classification/MLClassification.h"
#include "KadroShared/Models/Classification/NameRecognition.h"
#include "KadroShared/Models/Project/Clip.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kadro {

class EvidenceScorer {
public:
    struct Input {
        Clip clip;
        std::string trackName;
        std::int64_t sampleRate = 0;
        std::optional<MLClassification> ml;
        std::optional<NameRecognition> clipNameRecognition;
        std::optional<NameRecognition> trackNameRecognition;
        // The clip's track is one side of a left/right pair: the clip is half of a stereo signal.
        bool onStereoPair = false;
    };

    // Pure apart from one debug line on the general channel.
    static ClipVerdict verdict(const Input& input);
    // What the clip's production metadata and its own name decide alone, with the weight behind it
    // (a veto weighs the absolute margin); none when they decide nothing.
    static std::optional<OwnEvidence::Claim> ownClaim(const Input& input);

    // The category that a recorder's track names ("zTRK1=BOOM" entries ended by CR LF) in a
    // broadcast-wave description point to: speech, music, sfx or none.
    static std::optional<ClipCategory> zTRKCategory(std::string_view description);
    static bool looksLikeFieldRecorder(const std::optional<std::string>& originator);
    // A delivery mix (M&E, DME, full mix, print master, ...): its name says nothing about its content.
    static bool isDeliverableMix(std::string_view clipName);
    // A name from an effects library ("Gun_Shot_Dialog"), where speech words mislead.
    static bool hasSFXLibraryContext(std::string_view clipName);
};

} // namespace kadro
