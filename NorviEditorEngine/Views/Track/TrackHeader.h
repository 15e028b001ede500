#pragma once

#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"
#include "NorviEditorEngine/Views/Components/MuteSoloSelection.h"
#include "NorviEditorEngine/Views/Timeline/Interaction/PointerKeys.h"
#include "NorviEditorEngine/Views/Track/TrackMenuAction.h"

#include <QPointF>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norvi::editor {

// The header of one lane without its widget: the inputs the track list gives it, its editing and
// drag state, and what it shows and does. Every change goes through the engine; the header keeps only
// the texts being edited and the drag under way. A press becomes a reorder once it travels 6 points;
// released before that it selects the lane. Main thread only.
class TrackHeader {
public:
    static constexpr double armDistance = 6;

    struct Inputs {
        std::weak_ptr<MultiTrackEngine> engine;
        Track track;
        bool isSelected = false;
        bool isMuted = false;
        bool isSoloed = false;
        float faderDB = 0;
        std::vector<TrackCategory> trackCategories;
        std::vector<TrackMenuAction> trackMenuActions;
        double rowHeight = 96;
        bool isDropTarget = false;
        std::optional<std::int64_t> channelCount;
        bool reportsControlFrames = false;
        std::function<void(double)> onReorderChanged = [](double) {};
        std::function<void()> onReorderEnded = [] {};
    };

    // Sizes that follow the row height.
    struct Metrics {
        double spacing = 4;
        double stripInset = 3;
        bool showsCategory = false;
        bool showsFader = false;
        static Metrics of(double rowHeight);
        bool operator==(const Metrics&) const = default;
    };

    struct MenuItem {
        std::string title; // empty: a separator
        bool isEnabled = true;
        bool isDestructive = false;
        bool isChecked = false;
        bool isSectionTitle = false;
        std::vector<MenuItem> submenu;
        std::function<void()> action;
    };

    Inputs in;
    // Asks the widget to take the focus away from a field.
    std::function<void()> dropFaderFocus = [] {};
    std::function<void()> dropNameFocus = [] {};

    MuteSoloSelection pickerSelection() const;
    std::int64_t movingTrackCount() const;
    std::string movingTracksLabel() const;
    std::string reorderHelp() const;
    std::vector<MenuItem> contextMenu();
    // The category colour made legible against the surface at `target`.
    std::uint32_t ink(bool dark, double target) const;

    // Selection click and reorder drag; travel is from the press point, keys at the event.
    void select(PointerKeys keys);
    void dragPressed();
    void dragMoved(QPointF travel);
    void dragReleased(QPointF travel, PointerKeys keys);
    void dragCancelled();
    bool isDragging() const noexcept { return isDragging_; }
    bool isReorderArmed() const noexcept { return isReorderArmed_; }
    double dragOffset() const noexcept { return dragOffset_; }

    // Renaming.
    void beginRename();
    void editName(std::string text) { draftName_ = std::move(text); }
    void commitRename();
    void cancelRename();
    // The host's new selection flag, before the inputs are replaced.
    void selectionWillChange(bool isSelected);
    bool isEditingName() const noexcept { return isEditingName_; }
    const std::string& draftName() const noexcept { return draftName_; }

    // The fader: slider positions 0 ... 1 on the fader taper; the dB field's text follows the level
    // until the user types, and only typed text is committed on focus loss.
    float sliderPosition() const;
    void sliderMoved(float position);
    void sliderDragBegan(bool fieldFocused);
    void faderFieldShown();
    void faderFocusGained();
    void typeFaderDraft(std::string text);
    void faderSubmitted();
    void faderEscaped();
    void faderFocusLost();
    // The host's new level, before the inputs are replaced.
    void faderLevelWillChange(float db, bool fieldFocused);
    void resetFader();
    const std::string& faderDraft() const noexcept { return faderDraft_; }
    bool isFaderDraftTyped() const noexcept { return faderDraftTyped_; }

private:
    std::shared_ptr<MultiTrackEngine> engine() const { return in.engine.lock(); }
    bool movesSeveral() const;
    void showLevel(float db);
    void commitFaderDraft();

    double dragOffset_ = 0;
    bool isDragging_ = false;
    bool isReorderArmed_ = false;
    bool isEditingName_ = false;
    std::string draftName_;
    std::string faderDraft_;
    bool faderDraftTyped_ = false;
};

} // namespace norvi::editor
