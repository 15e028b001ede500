/*
 * Keeps mute, solo and fader state per lane and turns it into player gains. An edit builds a new
 * set or map from the current one, an assign method swaps it in and notes the old value for undo,
 * and pushGains then recomputes the gains of all lanes. That push has to follow the assignments,
 * because it reads the engine's live fields. The normalisation target also feeds the gains but is
 * not noted for undo, and the waveform scale target only changes the display scale.
 */
#include "NorviEditorEngine/Core/Engine/EngineMix.h"
#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"

#include "NorviEditorEngine/Core/Audio/FaderLevel.h"
#include "NorviEditorEngine/Core/Audio/MultiTrackMix.h"

#include <algorithm>
#include <cmath>

namespace norvi::editor {

namespace {

// Works on its own copy, so the engine's live set stays unchanged until the result is assigned.
EngineMix::UuidSet without(EngineMix::UuidSet set, const EngineMix::UuidSet& ids) {
    for (const auto& id : ids)
        set.erase(id);
    return set;
}

EngineMix::UuidSet flipped(EngineMix::UuidSet set, const kadro::Uuid& id) {
    // erase returns the number removed, so 0 means the id was absent and has to be inserted.
    if (!set.erase(id)) set.insert(id);
    return set;
}

// The ids the selection toggles act on: the selected lanes, else the anchor.
EngineMix::UuidSet selectedLanes(const MultiTrackEngine& engine) {
    if (!engine.selectedTrackIDs().empty()) return engine.selectedTrackIDs();
    if (engine.selectedTrackID()) return {*engine.selectedTrackID()};
    return {};
}

// True for an empty ids, which is why toggleForSelection returns early when nothing is selected.
bool allIn(const EngineMix::UuidSet& ids, const EngineMix::UuidSet& set) {
    return std::all_of(ids.begin(), ids.end(), [&](const kadro::Uuid& id) { return set.contains(id); });
}

// Absent and present differ; NaN differs from anything.
bool differs(const std::optional<float>& a, const std::optional<float>& b) {
    return a.has_value() != b.has_value() || (a && !(*a == *b));
}

} // namespace

// The old set goes in the argument slot for mutes and the other slots stay empty; assignSoloed and
// assignFaderDB fill their own slots in the same way.
void EngineMix::assignMuted(UuidSet next) {
    auto before = engine_.assign(engine_.mutedTrackIDs, std::move(next));
    engine_.noteUndoable("Mute / Solo", std::nullopt, std::nullopt, std::move(before), std::nullopt,
                         std::nullopt);
}

void EngineMix::assignSoloed(UuidSet next) {
    auto before = engine_.assign(engine_.soloedTrackIDs, std::move(next));
    engine_.noteUndoable("Mute / Solo", std::nullopt, std::nullopt, std::nullopt, std::move(before),
                         std::nullopt);
}

void EngineMix::assignFaderDB(LevelMap next) {
    auto before = engine_.assign(engine_.faderDB, std::move(next));
    engine_.noteUndoable("Fader", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::move(before));
}

const EngineMix::UuidSet& EngineMix::lanes(Switch which) const {
    return which == Switch::mute ? engine_.mutedTrackIDs() : engine_.soloedTrackIDs();
}

void EngineMix::assign(Switch which, UuidSet next) {
    if (which == Switch::mute) return assignMuted(std::move(next));
    assignSoloed(std::move(next));
}

void EngineMix::toggle(Switch which, std::optional<kadro::Uuid> id) {
    const auto target = id ? id : engine_.selectedTrackID();
    if (!target) return;
    // A target outside the selection, or a selection of one, falls through to the single-lane
    // toggle below.
    if (engine_.selectedTrackIDs().size() >= 2 && engine_.selectedTrackIDs().contains(*target))
        return toggleForSelection(which);
    const Switch other = opposite(which);
    // The other switch is cleared only when this one is about to turn on. Muting a soloed lane
    // first drops its solo and then adds the mute; unmuting leaves the solo set alone.
    if (!lanes(which).contains(*target)) assign(other, without(lanes(other), {*target}));
    assign(which, flipped(lanes(which), *target));
    // Pushed once, after both sets have settled, so the player never gets gains for the state in
    // between.
    pushGains();
}

void EngineMix::toggleForSelection(Switch which) {
    const auto selected = selectedLanes(engine_);
    if (selected.empty()) return;
    UuidSet next;
    // A mixed selection turns fully on first: with A muted and B not, one call mutes both and the
    // next unmutes both.
    if (allIn(selected, lanes(which))) {
        next = without(lanes(which), selected);
    } else {
        const Switch other = opposite(which);
        assign(other, without(lanes(other), selected));
        next = lanes(which);
        next.insert(selected.begin(), selected.end());
    }
    assign(which, std::move(next));
    pushGains();
}

void EngineMix::performGlobal(Switch which) {
    if (engine_.selectedTrackIDs().size() < 2) return clearAll(which);
    toggleForSelection(which);
}

void EngineMix::clearAll(Switch which) {
    // With nothing to clear, neither an undo step nor a gain push is made.
    if (lanes(which).empty()) return;
    assign(which, {});
    pushGains();
}

void EngineMix::setFaderDB(float db, const kadro::Uuid& id) {
    const auto& lanes = engine_.tracks();
    // Levels for ids that name no lane are dropped, so the map gains no entries that removing a
    // lane would never clean up.
    if (std::none_of(lanes.begin(), lanes.end(), [&](const Track& t) { return t.id == id; })) return;
    // Set before assignFaderDB notes the change it is meant for, and after the early return, so
    // that no key is left waiting for an unrelated edit.
    engine_.history_.setNextCoalescingKey(TimelineSnapshot::CoalescingKey::faderOf(id));
    auto next = engine_.faderDB();
    next[id] = FaderLevel::clamped(db);
    assignFaderDB(std::move(next));
    pushGains();
}

float EngineMix::faderDBFor(const kadro::Uuid& id) const {
    const auto found = engine_.faderDB().find(id);
    // A lane whose fader was never set has no entry and reads as unity.
    return found == engine_.faderDB().end() ? FaderLevel::unity : found->second;
}

void EngineMix::setNormalizeTargetDBFS(std::optional<float> target) {
    // Compared before the field is overwritten; afterwards the two would match and the gains would
    // not be pushed.
    const bool changed = differs(normalizeTargetDBFS_, target);
    normalizeTargetDBFS_ = target;
    if (changed) pushGains();
}

void EngineMix::setWaveformScaleTargetDBFS(std::optional<float> target) {
    const bool changed = differs(waveformScaleTargetDBFS_, target);
    waveformScaleTargetDBFS_ = target;
    // Converts decibels to an amplitude factor: a target of -20 gives 10 to the power of -1, or
    // 0.1. No target gives 1.
    if (changed) engine_.assign(engine_.waveformDisplayScale, target ? std::pow(10.0f, *target / 20) : 1.0f);
}

// Does not push gains itself; removeTrack calls it while the removal is still under way and hands
// the lanes over at the end.
void EngineMix::dropLane(const kadro::Uuid& id) {
    auto muted = engine_.mutedTrackIDs();
    muted.erase(id);
    assignMuted(std::move(muted));
    auto soloed = engine_.soloedTrackIDs();
    soloed.erase(id);
    assignSoloed(std::move(soloed));
    auto faders = engine_.faderDB();
    faders.erase(id);
    assignFaderDB(std::move(faders));
}

void EngineMix::pushGains() {
    std::vector<kadro::Uuid> ids;
    ids.reserve(engine_.tracks().size());
    for (const auto& track : engine_.tracks())
        ids.push_back(track.id);
    // Stays empty without a target, so no lane gets a normalisation gain.
    LevelMap normalize;
    if (normalizeTargetDBFS_)
        for (const auto& [id, peak] : engine_.lanePeaks_.levels())
            normalize[id] = FaderLevel::normalizeGain(peak, *normalizeTargetDBFS_);
    engine_.player_->setGains(MultiTrackMix::gains(ids, engine_.faderDB(), normalize, engine_.mutedTrackIDs(),
                                                   engine_.soloedTrackIDs()));
}

} // namespace norvi::editor
