#include "NorviQuillonKit/Quillon/PanelDragDescriptor.h"

#include "NorviQuillonKit/Quillon/QuillonError.h"

namespace quillon {

namespace {
constexpr std::uint32_t undefinedInstance = 0xFFFFFFFF;
}

PanelDragDescriptor::PanelDragDescriptor(const PanelDragClip& clip, std::uint32_t instanceID)
    : kind(clip.audio() ? PanelDragKind::audio : PanelDragKind::audioWithTempo), stemFormat(0), sampleRate(0),
      duration(0), durationUnit(PanelDurationUnit::seconds), tempo(0), filePath(clip.fileURL().path()),
      clipName(clip.name()), instanceID(instanceID) {
    if (instanceID == undefinedInstance) throw QuillonError(QuillonError::Case::instanceIDNotRepresentable);
    if (const auto* audio = clip.audio()) {
        stemFormat = audio->stemFormat().rawValue;
        sampleRate = audio->sampleRate();
        duration = audio->duration();
    } else if (const auto* withTempo = clip.audioWithTempo()) {
        stemFormat = withTempo->stemFormat().rawValue;
        sampleRate = withTempo->sampleRate();
        duration = withTempo->duration();
        durationUnit = withTempo->durationUnit();
        tempo = withTempo->tempo();
    }
}

} // namespace quillon
