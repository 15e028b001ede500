#pragma once
// The track operations of the timeline screen: a track header's context menu (rename, delete, change
// category) and the three requests that the track dialogs present (rename one track, rename several,
// create a track). A click on a lane becomes the project tracks it concerns; every commit is one edit
// of the project manager (two for a new track that clips move onto). Main thread only; menu handlers
// hold the actions weakly.
#include "Kadro2PanelUI/Core/Services/Project/ProjectManaging.h"
#include "Kadro2PanelUI/Core/Services/Project/TrackHeaderTargets.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/TrackMenuItem.h"

#include "KadroShared/Core/Coding/Uuid.h"
#include "KadroShared/Core/Managers/ObservableObject.h"
#include "KadroShared/Models/Settings/CategorySettings.h"
#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"
#include "NorviEditorEngine/Core/Engine/Published.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMouseEvent;
class QWidget;

namespace kadro {

class EngineProjectAdapter;

class TrackActions final : public ObservableObject {
public:
    template <class T> using Field = norvi::editor::Published<T, TrackActions>;
    using CategoriesProvider = std::function<CategorySettings()>;

    struct SingleRename {
        Uuid id;
        EntityID<Track> trackID;
        std::string name; // what the dialog starts with
        bool operator==(const SingleRename&) const = default;
    };
    struct BatchRename {
        Uuid id;
        std::vector<EntityID<Track>> trackIDs; // in project order
        std::vector<std::string> names;        // the current name of each, same order
        std::vector<std::string> others;       // the names of every other track, in project order
        bool operator==(const BatchRename&) const = default;
    };
    struct NewTrack {
        Uuid id;
        std::int64_t channelCount = 2;
        std::vector<EntityID<Clip>> clipIDs; // moved onto the new track; may be empty
        bool operator==(const NewTrack&) const = default;
    };

    TrackActions(ProjectManaging& projectManager, EngineProjectAdapter& adapter,
                 std::shared_ptr<norvi::editor::MultiTrackEngine> engine, CategoriesProvider categories);
    ~TrackActions() override;
    TrackActions(const TrackActions&) = delete;
    TrackActions& operator=(const TrackActions&) = delete;

    // The pending requests; each is shown by its dialog while set.
    Field<std::optional<SingleRename>> singleRename{std::nullopt};
    Field<std::optional<BatchRename>> batchRename{std::nullopt};
    Field<std::optional<NewTrack>> newTrack{std::nullopt};

    // The settings in force, asked afresh at every use.
    CategorySettings categories() const { return categories_(); }

    // The header menu of a lane: none when the click is not handled here (no track, no plan lane); an
    // empty list when it is consumed without a menu (the original project is shown). Makes the lane the
    // only selected one unless it is selected already.
    std::optional<std::vector<TrackMenuItem>> headerMenu(const Uuid& forLane);
    // Builds the lane's menu and pops it up, without blocking, at the event in `in`; true when the event
    // is consumed.
    bool showHeaderMenu(const Uuid& forLane, const QMouseEvent& event, QWidget& in);

    void rename(const std::vector<EntityID<Track>>& tracks);
    void commitRename(const SingleRename& request, const std::string& to);
    void commitBatchRename(const BatchRename& request, const std::vector<std::string>& to);
    void requestNewTrack(std::int64_t channelCount, const std::vector<EntityID<Clip>>& moving);
    // A blank name changes nothing and leaves the request set.
    void commitNewTrack(const NewTrack& request, const std::string& name, ClipCategory category);

    // A dialog's cancel.
    void dismissSingleRename() { publish(singleRename, std::optional<SingleRename>()); }
    void dismissBatchRename() { publish(batchRename, std::optional<BatchRename>()); }
    void dismissNewTrack() { publish(newTrack, std::optional<NewTrack>()); }

    static constexpr std::size_t nameLimit = 64;

private:
    using Weak = std::weak_ptr<TrackActions*>;

    template <class T> void publish(Field<T>& field, T value) {
        objectWillChange();
        field.assign(std::move(value));
    }
    std::optional<TrackHeaderTargets::Row> row(const Uuid& ofLane) const;
    std::vector<TrackHeaderTargets::Row> selectedRows() const;
    std::vector<TrackMenuItem> menuItems(const TrackHeaderTargets& targets, bool showsCategories,
                                         std::optional<ClipCategory> current);
    void changeCategory(const std::vector<EntityID<Track>>& of, ClipCategory to);
    // Runs `body` on the actions when they still exist.
    static std::function<void()> weakly(Weak weak, std::function<void(TrackActions&)> body);

    std::shared_ptr<TrackActions*> self_;
    ProjectManaging& projectManager_;
    EngineProjectAdapter& adapter_;
    std::shared_ptr<norvi::editor::MultiTrackEngine> engine_;
    CategoriesProvider categories_;
};

} // namespace kadro
