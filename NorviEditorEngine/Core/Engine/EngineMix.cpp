// Mute, solo, faders, normalisation and the gain push of MultiTrackEngine.
#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"

#include "NorviEditorEngine/Core/Audio/FaderLevel.h"
#include "NorviEditorEngine/Core/Audio/MultiTrackMix.h"

#include <algorithm>
#include <cmath>

namespace norvi::editor {

namespace {

MultiTrackEngine::UuidSet without(MultiTrackEngine::UuidSet set, const MultiTrackEngine::UuidSet& ids) {
    for (const auto& id : ids)
        set.erase(id);
    return set;
}

MultiTrackEngine::UuidSet flipped(MultiTrackEngine::UuidSet set, const kadro::Uuid& id) {
    if (!set.erase(id)) set.insert(id);
    return set;
}

// The ids the selection toggles act on: the selected lanes, else the anchor.
MultiTrackEngine::UuidSet selectedLanes(const MultiTrackEngine& engine) {
    if (!engine.selectedTrackIDs().empty()) return engine.selectedTrackIDs();
    if (engine.selectedTrackID()) return {*engine.selectedTrackID()};
    return {};
}

bool allIn(const MultiTrackEngine::UuidSet& ids, const MultiTrackEngine::UuidSet& set) {
    return std::all_of(ids.begin(), ids.end(), [&](const kadro::Uuid& id) { return set.contains(id); });
}

// Absent and present differ; NaN differs from anything.
bool differs(const std::optional<float>& a, const std::optional<float>& b) {
    return a.has_value() != b.has_value() || (a && !(*a == *b));
}

} // namespace

void MultiTrackEngine::assignMuted(UuidSet next) {
    auto before = assign(mutedTrackIDs, std::move(next));
    noteUndoable("Mute / Solo", std::nullopt, std::nullopt, std::move(before), std::nullopt, std::nullopt);
}

void MultiTrackEngine::assignSoloed(UuidSet next) {
    auto before = assign(soloedTrackIDs, std::move(next));
    noteUndoable("Mute / Solo", std::nullopt, std::nullopt, std::nullopt, std::move(before), std::nullopt);
}

void MultiTrackEngine::assignFaderDB(LevelMap next) {
    auto before = assign(faderDB, std::move(next));
    noteUndoable("Fader", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::move(before));
}

void MultiTrackEngine::toggleMute(std::optional<kadro::Uuid> id) {
    const auto target = id ? id : selectedTrackID();
    if (!target) return;
    if (selectedTrackIDs().size() >= 2 && selectedTrackIDs().contains(*target))
        return toggleMuteForSelection();
    if (!mutedTrackIDs().contains(*target)) assignSoloed(without(soloedTrackIDs(), {*target}));
    assignMuted(flipped(mutedTrackIDs(), *target));
    pushGains();
}

void MultiTrackEngine::toggleSolo(std::optional<kadro::Uuid> id) {
    const auto target = id ? id : selectedTrackID();
    if (!target) return;
    if (selectedTrackIDs().size() >= 2 && selectedTrackIDs().contains(*target))
        return toggleSoloForSelection();
    if (!soloedTrackIDs().contains(*target)) assignMuted(without(mutedTrackIDs(), {*target}));
    assignSoloed(flipped(soloedTrackIDs(), *target));
    pushGains();
}

void MultiTrackEngine::toggleMuteForSelection() {
    const auto lanes = selectedLanes(*this);
    if (lanes.empty()) return;
    UuidSet next;
    if (allIn(lanes, mutedTrackIDs())) {
        next = without(mutedTrackIDs(), lanes);
    } else {
        assignSoloed(without(soloedTrackIDs(), lanes));
        next = mutedTrackIDs();
        next.insert(lanes.begin(), lanes.end());
    }
    assignMuted(std::move(next));
    pushGains();
}

void MultiTrackEngine::toggleSoloForSelection() {
    const auto lanes = selectedLanes(*this);
    if (lanes.empty()) return;
    UuidSet next;
    if (allIn(lanes, soloedTrackIDs())) {
        next = without(soloedTrackIDs(), lanes);
    } else {
        assignMuted(without(mutedTrackIDs(), lanes));
        next = soloedTrackIDs();
        next.insert(lanes.begin(), lanes.end());
    }
    assignSoloed(std::move(next));
    pushGains();
}

void MultiTrackEngine::performGlobalMute() {
    if (selectedTrackIDs().size() < 2) return clearAllMutes();
    toggleMuteForSelection();
}

void MultiTrackEngine::performGlobalSolo() {
    if (selectedTrackIDs().size() < 2) return clearAllSolos();
    toggleSoloForSelection();
}

void MultiTrackEngine::clearAllMutes() {
    if (mutedTrackIDs().empty()) return;
    assignMuted({});
    pushGains();
}

void MultiTrackEngine::clearAllSolos() {
    if (soloedTrackIDs().empty()) return;
    assignSoloed({});
    pushGains();
}

void MultiTrackEngine::setFaderDB(float db, const kadro::Uuid& id) {
    const auto& lanes = tracks();
    if (std::none_of(lanes.begin(), lanes.end(), [&](const Track& t) { return t.id == id; })) return;
    history_.setNextCoalescingKey(TimelineSnapshot::CoalescingKey::faderOf(id));
    auto next = faderDB();
    next[id] = FaderLevel::clamped(db);
    assignFaderDB(std::move(next));
    pushGains();
}

float MultiTrackEngine::faderDBFor(const kadro::Uuid& id) const {
    const auto found = faderDB().find(id);
    return found == faderDB().end() ? FaderLevel::unity : found->second;
}

void MultiTrackEngine::setNormalizeTargetDBFS(std::optional<float> target) {
    const bool changed = differs(normalizeTargetDBFS_, target);
    normalizeTargetDBFS_ = target;
    if (changed) pushGains();
}

void MultiTrackEngine::setWaveformScaleTargetDBFS(std::optional<float> target) {
    const bool changed = differs(waveformScaleTargetDBFS_, target);
    waveformScaleTargetDBFS_ = target;
    if (changed) assign(waveformDisplayScale, target ? std::pow(10.0f, *target / 20) : 1.0f);
}

void MultiTrackEngine::dropLaneMix(const kadro::Uuid& id) {
    auto muted = mutedTrackIDs();
    muted.erase(id);
    assignMuted(std::move(muted));
    auto soloed = soloedTrackIDs();
    soloed.erase(id);
    assignSoloed(std::move(soloed));
    auto faders = faderDB();
    faders.erase(id);
    assignFaderDB(std::move(faders));
}

void MultiTrackEngine::pushGains() {
    std::vector<kadro::Uuid> ids;
    ids.reserve(tracks().size());
    for (const auto& track : tracks())
        ids.push_back(track.id);
    LevelMap normalize;
    if (normalizeTargetDBFS_)
        for (const auto& [id, peak] : lanePeaks_.levels())
            normalize[id] = FaderLevel::normalizeGain(peak, *normalizeTargetDBFS_);
    player_->setGains(MultiTrackMix::gains(ids, faderDB(), normalize, mutedTrackIDs(), soloedTrackIDs()));
}

} // namespace norvi::editor
