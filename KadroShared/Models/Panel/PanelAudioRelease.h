#pragma once
// What a panel tells the daemon once it no longer plays the audio extracted for it: the folders of that
// audio (any path inside one names it). The reply is empty.
#include "KadroShared/Core/Coding/Coding.h"

#include <string>
#include <vector>

namespace kadro {

struct PanelAudioRelease {
    std::vector<std::string> folders;

    bool operator==(const PanelAudioRelease&) const = default;
};

// "folders" required.
template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelAudioRelease>& r);

} // namespace kadro
