#pragma once
// The project being prepared for import, as the panel's views and the timeline bridge use it: the edited
// project, the original as the analysis produced it, and every edit. Main thread; observers are told
// before each change of the published state (project, original, history, showing the original).
#include "Kadro2PanelUI/Core/Services/Project/ProjectEditor.h"

#include "KadroShared/Core/Managers/ObservableObject.h"
#include "KadroShared/Models/Classification/ClipCategory.h"
#include "KadroShared/Models/MultiAAF/MultiAAFManifest.h"
#include "KadroShared/Models/Project/Project.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kadro {

class ProjectManaging : public ObservableObject {
public:
    // The edited project; none while no project is loaded.
    virtual const std::optional<Project>& project() const = 0;
    // Whether the original differed from the edited project when both were loaded.
    virtual bool canShowOriginal() const = 0;
    virtual bool isShowingOriginal() const = 0;
    // The original while it is shown, else the edited project.
    virtual const std::optional<Project>& displayedProject() const = 0;

    // Every edit below is ignored (false, none) while no project is loaded or the original is shown.
    virtual bool canMoveClips(const ProjectEditor::ClipIDs& clipIDs,
                              const EntityID<Track>& toTrack) const = 0;
    // True when the move was applied.
    virtual bool moveClips(const ProjectEditor::ClipIDs& clipIDs, const EntityID<Track>& toTrack) = 0;
    // Re-categorises the tracks (never to or from video) and re-sorts all tracks.
    virtual void changeCategory(const ProjectEditor::TrackIDs& of, ClipCategory to) = 0;
    // Sets or, for a missing or blank value, removes the clip's SCENE and TAKE.
    virtual void setSlate(const EntityID<Clip>& of, const std::optional<std::string>& scene,
                          const std::optional<std::string>& take) = 0;

    virtual const std::optional<Project>& originalProject() const = 0;
    // Replaces all state; the manifest's blocks are kept only when its entries stay apart.
    virtual void load(Project original, Project edited, std::optional<MultiAAFManifest> trackBlocks) = 0;
    virtual void close() = 0;
    // Shows the original only when it differs from the edited project.
    virtual void setShowingOriginal(bool showing) = 0;
    virtual void renameTracks(const ProjectEditor::TrackNames& names) = 0;
    // The new track's id; none for a blank name. Placed below `after`, else at the end.
    virtual std::optional<EntityID<Track>> addTrack(const std::string& named, ClipCategory category,
                                                    std::int64_t channelCount,
                                                    const std::optional<EntityID<Track>>& after) = 0;
    virtual void deleteTracks(const ProjectEditor::TrackIDs& trackIDs) = 0;
    // Refused, with a log line, when a moved track would leave its AAF block.
    virtual void moveTracks(const ProjectEditor::TrackIDs& trackIDs, std::int64_t to) = 0;
    // Sorts the edited project's tracks by the category settings in force, without history; also while
    // the original is shown.
    virtual void resortTracks() = 0;
};

} // namespace kadro
