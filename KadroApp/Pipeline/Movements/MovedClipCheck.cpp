/*
 * Looks up each movement's target track in the session text and returns the movements for which
 * the track, or a fitting row on it, is absent. Either a name match or a near start is enough.
 */
#include "KadroApp/Pipeline/Movements/MovedClipCheck.h"

#include "KadroApp/Pipeline/Movements/ClipNames.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

#include <string>
#include <unordered_map>

namespace kadro {

using norvi::protools::ProToolsSessionText;

namespace {

// The first track whose lower-cased name or alias is the lower-cased target name.
class TargetTracks {
public:
    // Keeps a reference to the text and pointers to its tracks, so the text must outlive this
    // object unchanged.
    explicit TargetTracks(const ProToolsSessionText& text) : text_(text) {}

    const ProToolsSessionText::Track* find(const std::string& target) {
        auto key = UnicodeText::lowerCased(target);
        if (auto it = found_.find(key); it != found_.end()) return it->second;
        const ProToolsSessionText::Track* match = nullptr;
        for (const auto& t : text_.tracks)
            if (UnicodeText::lowerCased(t.name) == key ||
                UnicodeText::lowerCased(ClipNames::trackAlias(t.name)) == key) {
                match = &t;
                break;
            }
        // A failed search is stored as null too, so many movements to one absent track scan the
        // text once.
        return found_[key] = match;
    }

private:
    const ProToolsSessionText& text_;
    std::unordered_map<std::string, const ProToolsSessionText::Track*> found_;
};

bool holdsClip(const ProToolsSessionText::Track& track, const MovementBatches::ValidatedMovement& v) {
    const auto base = ClipNames::withoutWav(v.movement.clipName);
    for (const auto& row : track.rows) {
        // The empty check is needed because an empty string is found in every name. Since a part
        // of the name suffices, "Dialog.wav" also matches a row named "Dialog-3".
        if (!base.empty() && row.clipName.find(base) != std::string::npos) return true;
        const auto distance =
            row.startSample > v.start ? row.startSample - v.start : v.start - row.startSample;
        // For a clip expected at 48000, a row at 52799 counts and one at 52800 does not, whatever
        // its name.
        if (distance < MovedClipCheck::positionTolerance) return true;
    }
    return false;
}

} // namespace

std::vector<MovementBatches::ValidatedMovement>
MovedClipCheck::missing(const std::vector<MovementBatches::ValidatedMovement>& moves,
                        const ProToolsSessionText& text) {
    TargetTracks targets(text);
    std::vector<MovementBatches::ValidatedMovement> out;
    for (const auto& v : moves) {
        const auto* track = targets.find(v.movement.targetTrackName);
        if (!track || !holdsClip(*track, v)) out.push_back(v);
    }
    return out;
}

} // namespace kadro
