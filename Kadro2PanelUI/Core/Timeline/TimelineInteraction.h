#pragma once
// The timeline screen's pointer model over the editor engine: the active tool, the command-click clip
// set, the inspected clip, the lane drop hint while the grabber drags clips, and the marker switch. It
// keeps the engine's own clip and range selection in step. Main thread only; publishes as the engine
// does (every assignment, before it is stored).
#include "KadroShared/Core/Coding/Uuid.h"
#include "KadroShared/Core/Managers/ObservableObject.h"
#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"
#include "NorviEditorEngine/Core/Engine/Published.h"

#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace kadro {

class TimelineInteraction final : public ObservableObject {
public:
    template <class T> using Field = norvi::editor::Published<T, TimelineInteraction>;
    using CanMove = std::function<bool(const std::vector<Uuid>& clips, const Uuid& toLane)>;

    enum class Tool { selector, grabber };
    enum class Outcome { handled, passThrough };
    struct DropHint {
        std::unordered_set<Uuid> compatibleLanes;
        std::optional<Uuid> hoveredLane;
        bool operator==(const DropHint&) const = default;
    };

    TimelineInteraction(std::shared_ptr<norvi::editor::MultiTrackEngine> engine, CanMove canMove);

    Field<Tool> tool{Tool::selector};
    Field<std::unordered_set<Uuid>> selectedClipIDs{{}};
    Field<std::optional<Uuid>> inspectedClipID{std::nullopt};
    Field<std::optional<DropHint>> dropHint{std::nullopt};
    Field<bool> showsMarkers{false};

    norvi::editor::MultiTrackEngine& engine() const { return *engine_; }
    void setShowsMarkers(bool shows) { publish(showsMarkers, shows); }

    void setTool(Tool to);
    Outcome plainClick();
    Outcome commandClick(const std::optional<norvi::editor::TrackClip>& on);
    Outcome doubleClick(const std::optional<norvi::editor::TrackClip>& on);
    void dragBegan(const norvi::editor::TrackClip& on);
    void dragMoved(const std::optional<Uuid>& over);
    void dragEnded();
    void closeInspector();
    void clearClipSelection();
    // Drops the ids of clips the engine no longer holds.
    void prune();
    // The whole command-click set, in engine order, when the clip belongs to a set of two or more.
    std::vector<Uuid> group(const Uuid& of) const;

private:
    template <class T> void publish(Field<T>& field, T value) {
        objectWillChange();
        field.assign(std::move(value));
    }
    // The first clip in engine order whose id is in `set`.
    std::optional<Uuid> firstInEngineOrder(const std::unordered_set<Uuid>& set) const;

    std::shared_ptr<norvi::editor::MultiTrackEngine> engine_;
    CanMove canMove_;
    std::vector<Uuid> draggedGroup_;
};

} // namespace kadro
