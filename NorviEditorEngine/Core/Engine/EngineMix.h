#pragma once
#include "KadroShared/Core/Coding/Uuid.h"
#include "NorviEditorEngine/Core/Engine/LanePeaks.h"

#include <optional>
#include <unordered_set>

namespace norvi::editor {

class MultiTrackEngine;

// The engine's mix: mute and solo (each excludes the other on a lane), faders, the normalisation
// target and the waveform scale target, pushed to the player as one gain per lane. Mute, solo and
// fader changes are undoable.
class EngineMix {
public:
    using UuidSet = std::unordered_set<kadro::Uuid>;
    using LevelMap = LanePeaks::LevelMap;

    explicit EngineMix(MultiTrackEngine& engine) : engine_(engine) {}

    // A lane of a selection of two or more toggles the whole selection; none toggles the anchor.
    void toggleMute(std::optional<kadro::Uuid> id) { toggle(Switch::mute, id); }
    void toggleSolo(std::optional<kadro::Uuid> id) { toggle(Switch::solo, id); }
    // The selected lanes (else the anchor) all off when all on, else all on.
    void toggleMuteForSelection() { toggleForSelection(Switch::mute); }
    void toggleSoloForSelection() { toggleForSelection(Switch::solo); }
    // The selection's toggle with two or more lanes selected, else every mute (solo) cleared.
    void performGlobalMute() { performGlobal(Switch::mute); }
    void performGlobalSolo() { performGlobal(Switch::solo); }
    void clearAllMutes() { clearAll(Switch::mute); }
    void clearAllSolos() { clearAll(Switch::solo); }
    void setFaderDB(float db, const kadro::Uuid& id);
    float faderDBFor(const kadro::Uuid& id) const;
    const std::optional<float>& normalizeTargetDBFS() const noexcept { return normalizeTargetDBFS_; }
    void setNormalizeTargetDBFS(std::optional<float> target);
    const std::optional<float>& waveformScaleTargetDBFS() const noexcept { return waveformScaleTargetDBFS_; }
    void setWaveformScaleTargetDBFS(std::optional<float> target);

private:
    friend class MultiTrackEngine;
    friend class EngineSelection;

    // Mute and solo work alike; turning one on for a lane turns the other off there.
    enum class Switch { mute, solo };
    static Switch opposite(Switch which) { return which == Switch::mute ? Switch::solo : Switch::mute; }
    const UuidSet& lanes(Switch which) const;
    void assign(Switch which, UuidSet next);
    void toggle(Switch which, std::optional<kadro::Uuid> id);
    void toggleForSelection(Switch which);
    void performGlobal(Switch which);
    void clearAll(Switch which);

    void assignMuted(UuidSet next);
    void assignSoloed(UuidSet next);
    void assignFaderDB(LevelMap next);
    // Forgets a removed lane's mute, solo and fader entries, each by an assignment.
    void dropLane(const kadro::Uuid& id);
    void pushGains();

    MultiTrackEngine& engine_;
    std::optional<float> normalizeTargetDBFS_;
    std::optional<float> waveformScaleTargetDBFS_;
};

} // namespace norvi::editor
