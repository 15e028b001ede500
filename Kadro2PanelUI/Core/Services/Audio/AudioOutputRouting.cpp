/*
 * Resolves a saved output choice against the given device list in two passes, UID before name, and
 * returns a copy of the match.
 */
#include "Kadro2PanelUI/Core/Services/Audio/AudioOutputRouting.h"

#include <algorithm>

namespace kadro {

std::optional<AudioOutputDevice> AudioOutputRouting::device(const std::optional<AudioOutputDevice>& choice,
                                                            const std::vector<AudioOutputDevice>& devices) {
    if (!choice) return std::nullopt;
    if (choice->uid) {
        const auto byUID = std::find_if(devices.begin(), devices.end(),
                                        [&](const AudioOutputDevice& d) { return d.uid == choice->uid; });
        if (byUID != devices.end()) return *byUID;
    }
    // Also reached when the choice has a UID that no listed device bears, so a device whose UID
    // changed is still found by name.
    const auto byName = std::find_if(devices.begin(), devices.end(),
                                     [&](const AudioOutputDevice& d) { return d.name == choice->name; });
    if (byName != devices.end()) return *byName;
    return std::nullopt;
}

} // namespace kadro
