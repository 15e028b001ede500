#pragma once

#include "NorviEditorEngine/Views/Motion/ClockFade.h"
#include "NorviEditorEngine/Views/Motion/SpringPlacements.h"
#include "NorviEditorEngine/Views/Timeline/Panes/MultiTrackGutterContent.h"
#include "NorviEditorEngine/Views/Track/TrackHeader.h"

#include "NorviEditorEngine/Views/QueuedRefresh.h"

#include <QWidget>

#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace norvi::editor {

class PaneContentHost;
class TrackHeaderView;

// The widget that hosts the track list content in the layout view's track list host: one header per
// materialised row, in step with its lane. It outlives re-hosts, so a reorder drag and a header's
// editing carry over; it keeps the drop target of a reorder drag and runs the shared edge scroller
// while one lasts. Headers slide into new rows on the reorder spring when the engine's order changes,
// a dragged header springs back when let go, and the header of a removed track fades out with its lane.
class MultiTrackGutterPane final : public QWidget {
public:
    explicit MultiTrackGutterPane(PaneContentHost& host);
    ~MultiTrackGutterPane() override;

    void host(MultiTrackGutterContent content);
    const MultiTrackGutterContent& content() const noexcept { return content_; }
    int hostings() const noexcept { return hostings_; }
    const std::optional<ReorderDrag>& reorderDrag() const noexcept { return reorderDrag_; }
    TrackHeaderView* headerView(const kadro::Uuid& trackID) const;
    std::size_t headerCount() const noexcept { return headers_.size(); }
    // Whether a header is still sliding into its row.
    bool isSliding(const kadro::Uuid& trackID) const { return slides_.isMoving(trackID); }
    bool isFadingRows() const { return rowFades_.isFading(); }

    void reorderDragChanged(int sourceIndex, double translationY);
    void reorderDragEnded();

private:
    void materialize();
    void placeHeaders();
    void place(TrackHeaderView& view, const Track& track);
    void moveHeaders(const std::vector<kadro::Uuid>& trackIDs);
    void forgetHeader(const kadro::Uuid& trackID);
    TrackHeader::Inputs inputsFor(const Track& track) const;
    const Track* track(const kadro::Uuid& id) const;

    PaneContentHost& paneHost_;
    MultiTrackGutterContent content_;
    int hostings_ = 0;
    std::optional<ReorderDrag> reorderDrag_;
    std::unordered_map<kadro::Uuid, TrackHeaderView*> headers_;
    RowVirtualizationWindow* observedRows_ = nullptr;
    std::uint64_t rowToken_ = 0;
    QueuedRefresh materializeSoon_{this, [this] { materialize(); }};
    SpringPlacements<double> slides_;
    ClockFade rowFades_;
    std::unordered_set<kadro::Uuid> leavingTracks_; // while a host that removed them materialises
    bool slidesAll_ = false;                // while a host that changed the order places the headers
    std::unordered_set<kadro::Uuid> held_; // headers a drag held when last placed
    std::shared_ptr<MultiTrackGutterPane*> self_;

    // A callback for the host and the windows, which may outlive the pane (or die first, when the
    // layout view goes): it does nothing once the pane is gone.
    template <class Act> auto guarded(Act act) {
        return [weak = std::weak_ptr<MultiTrackGutterPane*>(self_), act](auto&&...) {
            if (const auto pane = weak.lock()) act(**pane);
        };
    }
};

} // namespace norvi::editor
