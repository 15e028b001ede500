#pragma once
// The sheet that picks the track a clip moves to: one coloured button per target, the empty text when
// there is none, and "Create new" when the host can make a track for the clip. Escape cancels.
#include "Kadro2PanelUI/Views/Visualizer/VisualizerSheet.h"

#include "KadroShared/Models/Project/EntityID.h"
#include "KadroShared/Models/Project/Track.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QScrollArea;

namespace kadro {

class PanelActionButton;

class MoveClipToTrackSheet final : public VisualizerSheet {
public:
    struct Target {
        EntityID<Track> id;
        std::string name;
        std::uint32_t colorARGB = 0;
        bool operator==(const Target&) const = default;
    };
    static constexpr const char* emptyText = "No compatible audio tracks for this clip.";

    MoveClipToTrackSheet(std::vector<Target> targets, std::function<void(const EntityID<Track>&)> onPick,
                         std::function<void()> onCancel, std::function<void()> onCreateNew,
                         const std::string& whenEmpty = emptyText, QWidget* parent = nullptr);

    const std::vector<Target>& targets() const { return targets_; }
    std::vector<PanelActionButton*> targetButtons() const;
    PanelActionButton* createNewButton() const { return createNew_; }
    QLabel* emptyLabel() const { return empty_; }
    QScrollArea* list() const { return list_; }

private:
    std::vector<Target> targets_;
    QScrollArea* list_ = nullptr;
    PanelActionButton* createNew_ = nullptr;
    QLabel* empty_ = nullptr;
};

} // namespace kadro
