#pragma once
// What the names and the production metadata say apart from the audio: each clip's own claim (its name,
// its recorder's metadata) and each track's (its name: an editor's, or one this system gave it). Beside
// them, what the model heard of each clip, whatever the verdict made of it.
#include "KadroShared/Models/Classification/ClipCategory.h"
#include "KadroShared/Models/Project/Clip.h"
#include "KadroShared/Models/Project/Track.h"

#include <optional>
#include <unordered_map>

namespace kadro {

struct OwnEvidence {
    struct Claim {
        ClipCategory category = ClipCategory::unknown;
        double weight = 0;
        // A name's claim that the audio, heard, contradicts (another category or silence) or hears the
        // same no surer than chance.
        bool heardOtherwise = false;
        // A claim that the audio, heard, bears out: the model heard the same category, surer than chance.
        bool heardAlike = false;

        bool operator==(const Claim&) const = default;
    };

    // An editor's track name ("DIA 1", "SFX 2", "MX") and one this system gave ("Sync Dialogue 2").
    static constexpr double editorTrackName = 1.0;
    static constexpr double productTrackName = 2.0;

    std::unordered_map<EntityID<Clip>, Claim> clips;
    std::unordered_map<EntityID<Track>, Claim> tracks;
    std::unordered_map<EntityID<Clip>, ClipCategory> heard; // speech, music or sfx: the model's top group

    std::optional<Claim> ofClip(const EntityID<Clip>& id) const;
    std::optional<Claim> ofTrack(const EntityID<Track>& id) const;
    std::optional<ClipCategory> heardOf(const EntityID<Clip>& id) const;
    // A clip's own claim for `category` that outweighs its track's name (any own claim on an unnamed track)
    // or that its audio bears out; never one its audio contradicts.
    bool clipOutweighsTrack(const EntityID<Clip>& clip, ClipCategory category,
                            const EntityID<Track>& track) const;
};

} // namespace kadro
