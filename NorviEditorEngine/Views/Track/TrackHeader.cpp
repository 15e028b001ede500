/*
 * Turns clicks, drags, menu choices and typed text on a lane header into engine calls for its
 * track. The inputs are only read here: a change goes to the engine, and the host brings the
 * result back by replacing `in`. The engine is held weakly, and its calls are skipped once it is
 * gone. A drag runs from press through moves to release or cancel, while the name and fader drafts
 * live here until committed. The two `WillChange` methods compare old with new, so they must run
 * before `in` is replaced.
 */
#include "NorviEditorEngine/Views/Track/TrackHeader.h"

#include "NorviEditorEngine/Core/Audio/FaderLevel.h"
#include "NorviEditorEngine/Views/Ink/EditorInk.h"

#include <algorithm>
#include <cmath>

namespace norvi::editor {

// A row of 96 gives spacing 15.2 and inset 13.7 and shows both lines. A row of 60 gives the
// minimum spacing of 4, an inset of 8.6, and the category without the fader.
TrackHeader::Metrics TrackHeader::Metrics::of(double h) {
    return {std::clamp((h - 58) / 2.5, 4.0, 16.0), std::clamp(h / 7, 3.0, 14.0), h >= 58, h >= 76};
}

MuteSoloSelection TrackHeader::pickerSelection() const {
    // Mute wins when a track is both muted and soloed, since one choice can be shown.
    if (in.isMuted) return MuteSoloSelection::mute;
    return in.isSoloed ? MuteSoloSelection::solo : MuteSoloSelection::none;
}

// A lane outside the selection counts as one track, however many others are selected.
bool TrackHeader::movesSeveral() const {
    const auto engine = this->engine();
    return in.isSelected && engine && engine->selectedTrackIDs().size() > 1;
}

std::int64_t TrackHeader::movingTrackCount() const {
    return movesSeveral() ? std::int64_t(engine()->selectedTrackIDs().size()) : 1;
}

std::string TrackHeader::movingTracksLabel() const {
    return movesSeveral() ? std::to_string(movingTrackCount()) + " Tracks" : "Track";
}

std::string TrackHeader::reorderHelp() const {
    if (movesSeveral())
        return "Drag to move the " + std::to_string(movingTrackCount()) + " selected tracks together";
    return "Drag up or down to reorder. Select several tracks (⌘-click / ⇧-click) to move them together.";
}

std::uint32_t TrackHeader::ink(bool dark, double target) const {
    return EditorInk::legible(in.track.category.color, dark, target);
}

std::vector<TrackHeader::MenuItem> TrackHeader::contextMenu() {
    // Engine items hold a weak pointer and the track's id, so they do nothing once the engine is
    // gone. The rename and reset items capture `this` instead, so the list must not be used after
    // the header is destroyed.
    const std::weak_ptr<MultiTrackEngine> weak = in.engine;
    const kadro::Uuid id = in.track.id;
    const auto call = [weak](auto act) {
        return [weak, act] {
            if (const auto engine = weak.lock()) act(*engine);
        };
    };
    std::vector<MenuItem> items;
    items.push_back({in.track.name, false, false, false, true, {}, {}});
    items.push_back({"Rename Track…", true, false, false, false, {}, [this] { beginRename(); }});
    // An item without a title is a separator.
    items.push_back({});
    items.push_back(
        {"Reset Fader to 0.0 dB", in.faderDB != 0, false, false, false, {}, [this] { resetFader(); }});
    items.push_back({});
    if (!in.trackCategories.empty()) {
        MenuItem categories{"Category", true, false, false, false, {}, {}};
        for (const TrackCategory& category : in.trackCategories)
            categories.submenu.push_back(
                {category.name,
                 true,
                 false,
                 category == in.track.category,
                 false,
                 {},
                 call([id, category](MultiTrackEngine& e) { e.setTrackCategory(id, category); })});
        items.push_back(std::move(categories));
    }
    const std::string label = movingTracksLabel();
    // The first track has nowhere to go, so index 0 disables the item.
    items.push_back({"Move " + label + " Up",
                     in.track.index != 0,
                     false,
                     false,
                     false,
                     {},
                     call([id](MultiTrackEngine& e) { e.moveTrack(id, -1); })});
    items.push_back(
        {"Move " + label + " Down", true, false, false, false, {}, call([id](MultiTrackEngine& e) {
             e.moveTrack(id, 1);
         })});
    if (!in.trackMenuActions.empty()) {
        items.push_back({});
        for (const TrackMenuAction& action : in.trackMenuActions)
            items.push_back(
                {action.title, true, false, false, false, {}, [run = action.action, id] { run(id); }});
    }
    items.push_back({});
    items.push_back({"Remove Track", true, true, false, false, {}, call([id](MultiTrackEngine& e) {
                         e.removeTrack(id);
                     })});
    return items;
}

// Selection and reorder.

void TrackHeader::select(PointerKeys keys) {
    const auto engine = this->engine();
    if (!engine) return;
    engine->selLog().notice("header click '" + in.track.name + "' ⌘=" + (keys.command ? "1" : "0") +
                            " ⇧=" + (keys.shift ? "1" : "0"));
    // Command is tested before shift, so holding both toggles this track instead of selecting a
    // range.
    if (keys.command) return engine->toggleTrackSelection(in.track.id);
    if (keys.shift) return engine->selectTrackRange(in.track.id);
    engine->selectTrack(in.track.id);
}

void TrackHeader::dragPressed() {
    isDragging_ = true;
    isReorderArmed_ = false;
    dragOffset_ = 0;
}

// Arms on the larger of the two axes: a travel of (5, 5) is still a click, while (6, 0) arms the
// reorder. Once armed it stays so, even if the pointer returns to the start. Only the vertical
// part becomes the offset.
void TrackHeader::dragMoved(QPointF travel) {
    if (!isDragging_) return;
    if (!isReorderArmed_ && std::max(std::abs(travel.x()), std::abs(travel.y())) < armDistance) return;
    isReorderArmed_ = true;
    dragOffset_ = travel.y();
    in.onReorderChanged(travel.y());
}

void TrackHeader::dragReleased(QPointF travel, PointerKeys keys) {
    if (!isDragging_) return;
    const auto engine = this->engine();
    if (engine)
        engine->selLog().notice("header release '" + in.track.name +
                                "' armed=" + (isReorderArmed_ ? "1" : "0") +
                                " dy=" + std::to_string(std::int64_t(travel.y())) +
                                " rowH=" + std::to_string(std::int64_t(in.rowHeight)) +
                                " selected=" + std::to_string(engine->selectedTrackIDs().size()));
    if (isReorderArmed_) {
        // A row of no height or a travel off the scale moves nothing.
        const double rows = std::round(travel.y() / in.rowHeight);
        if (engine && in.rowHeight > 0 && std::isfinite(rows) && rows != 0)
            engine->moveTrack(in.track.id, std::int64_t(rows));
    } else {
        select(keys);
    }
    // Clears the drag after the move or selection is done. `onReorderEnded` therefore also runs
    // after a plain click, without any `onReorderChanged` before it.
    dragCancelled();
}

void TrackHeader::dragCancelled() {
    // Ends a drag once: a cancel after the release does nothing.
    if (!isDragging_) return;
    dragOffset_ = 0;
    isDragging_ = false;
    isReorderArmed_ = false;
    in.onReorderEnded();
}

// Renaming.

void TrackHeader::beginRename() {
    draftName_ = in.track.name;
    isEditingName_ = true;
}

void TrackHeader::commitRename() {
    if (!isEditingName_) return;
    // Cleared before the engine call, so a focus loss that follows finds no edit open and cannot
    // rename twice.
    isEditingName_ = false;
    if (const auto engine = this->engine()) engine->renameTrack(in.track.id, draftName_);
}

void TrackHeader::cancelRename() {
    // The draft is left as it is, because the next `beginRename` overwrites it.
    isEditingName_ = false;
}

void TrackHeader::selectionWillChange(bool isSelected) {
    // Losing the selection commits the open edit while `in` still names the edited track. Dropping
    // the focus may already commit it, in which case the second call returns at once.
    if (in.isSelected && !isSelected && isEditingName_) {
        dropNameFocus();
        commitRename();
    }
}

// Fader.

float TrackHeader::sliderPosition() const {
    return FaderLevel::position(in.faderDB);
}

void TrackHeader::sliderMoved(float position) {
    if (const auto engine = this->engine())
        engine->setFaderDB(FaderLevel::decibelsAtPosition(position), in.track.id);
}

void TrackHeader::sliderDragBegan(bool fieldFocused) {
    if (!fieldFocused) return;
    // Resets the draft before dropping the focus. This clears the typed flag, so the focus loss
    // does not commit old text over the level being dragged.
    showLevel(in.faderDB);
    dropFaderFocus();
}

void TrackHeader::showLevel(float db) {
    faderDraft_ = FaderLevel::displayString(db);
    // Text written from a level does not count as typed, so losing the focus will not commit it.
    faderDraftTyped_ = false;
}

void TrackHeader::faderFieldShown() {
    showLevel(in.faderDB);
}

void TrackHeader::faderFocusGained() {
    showLevel(in.faderDB);
}

void TrackHeader::typeFaderDraft(std::string text) {
    faderDraft_ = std::move(text);
    faderDraftTyped_ = true;
}

void TrackHeader::faderSubmitted() {
    commitFaderDraft();
}

void TrackHeader::faderEscaped() {
    // As with a slider drag, the typed flag must be cleared before the focus goes, or Escape would
    // commit the text.
    showLevel(in.faderDB);
    dropFaderFocus();
}

// Only text the user typed is committed: leaving the field untouched changes no level.
void TrackHeader::faderFocusLost() {
    if (faderDraftTyped_) commitFaderDraft();
}

void TrackHeader::faderLevelWillChange(float db, bool fieldFocused) {
    // A focused field keeps its text, so a level arriving from elsewhere does not overwrite what
    // is being typed.
    if (!fieldFocused && db != in.faderDB) showLevel(db);
}

void TrackHeader::commitFaderDraft() {
    const auto level = FaderLevel::parse(faderDraft_);
    // Text that is not a level restores the current one and leaves the field; the engine is not
    // called.
    if (!level) {
        showLevel(in.faderDB);
        dropFaderFocus();
        return;
    }
    if (const auto engine = this->engine()) engine->setFaderDB(*level, in.track.id);
    // Shows the parsed level, as `in` may hold the old one until the host replaces it. The cleared
    // flag also keeps a later focus loss from committing again.
    showLevel(*level);
}

void TrackHeader::resetFader() {
    if (const auto engine = this->engine()) engine->setFaderDB(0, in.track.id);
    showLevel(0);
}

} // namespace norvi::editor
