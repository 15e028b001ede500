#pragma once
// Finds the listed device a saved output choice refers to.
#include "KadroShared/Models/Settings/AudioOutputDevice.h"

#include <optional>
#include <vector>

namespace kadro {

struct AudioOutputRouting {
    // The first listed device with the choice's UID, else the first with its name, else none. No
    // default is chosen here: callers decide what none means.
    static std::optional<AudioOutputDevice> device(const std::optional<AudioOutputDevice>& choice,
                                                   const std::vector<AudioOutputDevice>& devices);
};

} // namespace kadro
