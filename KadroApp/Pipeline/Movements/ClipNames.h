#pragma once
// The name forms Pro Tools gives imported clips and tracks: a numbered duplicate suffix ("Dialog-3"),
// the ".wav" ending in any case, and a channel-width marker on track names ("Music (Stereo)").
#include <string>
#include <string_view>

namespace kadro {

class ClipNames {
public:
    // Without a trailing "-" and decimal digits: "Dialog-3" gives "Dialog"; "Dialog-3.wav" stays.
    static std::string_view baseName(std::string_view name);
    // Without a trailing ".wav" in any letter case.
    static std::string_view withoutWav(std::string_view name);
    // Without a trailing "(Stereo)", then a trailing "(Mono)", each with the white space before it.
    static std::string_view trackAlias(std::string_view name);
};

} // namespace kadro
