#pragma once
#include "NorviQuillonKit/Quillon/PanelDragClip.h"

#include <cstdint>
#include <string>

namespace quillon {

enum class PanelDragKind : std::uint32_t { audio = 1, audioWithTempo = 2 };

// A clip flattened into the arguments of the plug-in's payload function.
struct PanelDragDescriptor {
    // Throws QuillonError::instanceIDNotRepresentable for 4294967295.
    PanelDragDescriptor(const PanelDragClip& clip, std::uint32_t instanceID);

    PanelDragKind kind;
    std::uint32_t stemFormat;
    std::uint32_t sampleRate;
    double duration;
    PanelDurationUnit durationUnit;
    double tempo;
    std::string filePath;
    std::string clipName;
    std::uint32_t instanceID;

    // 1 for seconds, 2 for beats.
    std::uint32_t durationUnitArgument() const { return static_cast<std::uint32_t>(durationUnit) + 1; }

    friend bool operator==(const PanelDragDescriptor&, const PanelDragDescriptor&) = default;
};

} // namespace quillon
