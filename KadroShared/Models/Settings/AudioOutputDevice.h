#pragma once
// The audio output device the user chose.
#include "KadroShared/Core/Coding/Coding.h"

#include <optional>
#include <string>

namespace kadro {

struct AudioOutputDevice {
    std::optional<std::string> uid; // the audio system's identifier, when it gives one
    std::string name;

    bool operator==(const AudioOutputDevice&) const = default;
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, AudioOutputDevice>& r);

} // namespace kadro
