#pragma once
// The panel's single owner of the project being prepared for import. Edits follow ProjectEditor's rules;
// the manager adds the guards, a capped history of earlier states, the track order after category
// changes and the limits of multi-AAF blocks. Main thread only.
#include "Kadro2PanelUI/Core/Services/Project/ProjectManaging.h"
#include "Kadro2PanelUI/Core/Services/Project/UndoHistory.h"

#include "KadroShared/Models/Settings/CategorySettings.h"

#include <functional>

namespace kadro {

class ProjectManager final : public ProjectManaging {
public:
    // Asked anew at every use, so sorting and re-tagging follow the settings in force.
    using CategorySettingsProvider = std::function<CategorySettings()>;

    explicit ProjectManager(CategorySettingsProvider categorySettings);

    const std::optional<Project>& project() const override { return project_; }
    bool canShowOriginal() const override { return canShowOriginal_; }
    bool isShowingOriginal() const override { return isShowingOriginal_; }
    const std::optional<Project>& displayedProject() const override {
        return isShowingOriginal_ ? originalProject_ : project_;
    }
    bool canMoveClips(const ProjectEditor::ClipIDs& clipIDs, const EntityID<Track>& toTrack) const override;
    bool moveClips(const ProjectEditor::ClipIDs& clipIDs, const EntityID<Track>& toTrack) override;
    void changeCategory(const ProjectEditor::TrackIDs& of, ClipCategory to) override;
    void setSlate(const EntityID<Clip>& of, const std::optional<std::string>& scene,
                  const std::optional<std::string>& take) override;

    const std::optional<Project>& originalProject() const override { return originalProject_; }
    void load(Project original, Project edited, std::optional<MultiAAFManifest> trackBlocks) override;
    void close() override;
    void setShowingOriginal(bool showing) override;
    void renameTracks(const ProjectEditor::TrackNames& names) override;
    std::optional<EntityID<Track>> addTrack(const std::string& named, ClipCategory category,
                                            std::int64_t channelCount,
                                            const std::optional<EntityID<Track>>& after) override;
    void deleteTracks(const ProjectEditor::TrackIDs& trackIDs) override;
    void moveTracks(const ProjectEditor::TrackIDs& trackIDs, std::int64_t to) override;
    void resortTracks() override;

    // The recorded earlier states; nothing in the panel restores them.
    const UndoHistory& history() const { return history_; }

private:
    bool editable() const { return project_.has_value() && !isShowingOriginal_; }
    void commit(Project edited);
    void commitIfChanged(Project edited);
    std::vector<Track> sortedTracks(std::vector<Track> tracks) const;
    std::optional<std::int64_t> blockOf(const Track& track) const;
    bool leavesBlock(const ProjectEditor::TrackIDs& trackIDs, std::int64_t to) const;

    std::optional<Project> project_;
    std::optional<Project> originalProject_;
    UndoHistory history_;
    bool isShowingOriginal_ = false;
    bool canShowOriginal_ = false;
    std::optional<MultiAAFManifest> trackBlocks_;
    CategorySettingsProvider categorySettings_;
};

} // namespace kadro
