#pragma once
#include "NorviQuillonKit/Quillon/PanelAudioClip.h"
#include "NorviQuillonKit/Quillon/PanelTempoAudioClip.h"

#include <variant>

namespace quillon {

// Either kind of clip description, as one value.
class PanelDragClip {
public:
    PanelDragClip(PanelAudioClip clip) : value_(std::move(clip)) {}
    PanelDragClip(PanelTempoAudioClip clip) : value_(std::move(clip)) {}

    const PanelAudioClip* audio() const { return std::get_if<PanelAudioClip>(&value_); }
    const PanelTempoAudioClip* audioWithTempo() const { return std::get_if<PanelTempoAudioClip>(&value_); }
    const PanelURL& fileURL() const;
    const std::string& name() const;

    PanelDragClip validatedForDrag() const;

    friend bool operator==(const PanelDragClip&, const PanelDragClip&) = default;

private:
    std::variant<PanelAudioClip, PanelTempoAudioClip> value_;
};

} // namespace quillon
