/*
 * Settles which waveform backend is used from an environment override, the caller's request and
 * the overlay's availability.
 */
#include "NorviEditorEngine/Models/Waveform/WaveformRenderingBackend.h"

#include <QString>

extern char** environ;

namespace norvi::editor::waveform_backend {

Resolved resolve(WaveformRenderingBackend requested, bool isMetalAvailable,
                 const std::map<std::string, std::string>& environment) {
    if (const auto it = environment.find("NORVIEDITOR_WAVEFORM_BACKEND"); it != environment.end()) {
        const QString value = QString::fromStdString(it->second).toLower();
        if (value == QStringLiteral("metal")) return isMetalAvailable ? Resolved::metal : Resolved::shapeLayers;
        if (value == QStringLiteral("shape")) return Resolved::shapeLayers;
    }
    // An override with any other text falls through to here, and the request decides as if the
    // variable were unset.
    const bool asksForMetal = requested == WaveformRenderingBackend::automatic || requested == WaveformRenderingBackend::metal;
    return isMetalAvailable && asksForMetal ? Resolved::metal : Resolved::shapeLayers;
}

std::map<std::string, std::string> processEnvironment() {
    std::map<std::string, std::string> out;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string text = *entry;
        // Splitting at the first equals sign keeps later ones in the value, and emplace keeps the
        // first of two entries with the same name.
        if (const auto eq = text.find('='); eq != std::string::npos) out.emplace(text.substr(0, eq), text.substr(eq + 1));
    }
    return out;
}

} // namespace norvi::editor::waveform_backend
