#pragma once
#include <map>
#include <string>

namespace norvi::editor {

// The waveform backend a caller asks for; `resolve` picks the one actually used.
enum class WaveformRenderingBackend {
    automatic,
    metal,
    shapeLayers,
};

namespace waveform_backend {

// The backend actually used: the overlay (`metal`: here one CPU-painted layer over all lanes) or one
// painted view per clip card.
enum class Resolved { metal, shapeLayers };

// "NORVIEDITOR_WAVEFORM_BACKEND" ("metal" or "shape", any case) overrides the request; the
// overlay is only used where it is available.
Resolved resolve(WaveformRenderingBackend requested, bool isMetalAvailable,
                 const std::map<std::string, std::string>& environment);

// The process environment as a dictionary.
std::map<std::string, std::string> processEnvironment();

} // namespace waveform_backend
} // namespace norvi::editor
