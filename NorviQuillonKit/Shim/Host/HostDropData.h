#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace kadro::shim {

inline constexpr uint32_t kHostStemFormatNone = 0xFF9C0000;

// A clip dragged out of the plug-in, as the host's drag-and-drop payload describes it.
struct HostDropDataAudio {
    uint32_t stemFormat = 0;
    uint32_t sampleRate = 0;
    double duration = 0;
    std::string filePath;
    std::string clipName;
    uint32_t instanceID = 0;
};

// The duration's unit of a clip with tempo.
enum class HostDurationType : uint32_t { seconds = 1, beats = 2 };

struct HostDropDataAudioWithTempo {
    uint32_t stemFormat = 0;
    uint32_t sampleRate = 0;
    double tempo = 0;
    double duration = 0;
    HostDurationType durationType = HostDurationType::seconds;
    std::string filePath;
    std::string clipName;
    uint32_t instanceID = 0;
};

using HostDropData = std::variant<HostDropDataAudio, HostDropDataAudioWithTempo>;

// The payload text the host reads back from the pasteboard; empty when the drop data is refused.
// Ours is the record as JSON.
std::string GetDragAndDropPayload(const HostDropData& data);

// Replaces the payload maker (tests make it refuse or answer bytes of their choice); null restores it.
using HostDragAndDropPayloadFn = std::string (*)(const HostDropData& data);
void setDragAndDropPayloadFunction(HostDragAndDropPayloadFn fn);

}  // namespace kadro::shim
