#pragma once

#include "NorviEditorEngine/Views/Motion/ClockFade.h"
#include "NorviEditorEngine/Views/Motion/SpringPlacements.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/RetainedBodyLayer.h"
#include "NorviEditorEngine/Views/Timeline/Panes/MultiTrackLanesContent.h"
#include "NorviEditorEngine/Views/Track/TrackCard.h"

#include "NorviEditorEngine/Views/QueuedRefresh.h"

#include <QWidget>

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace norvi::editor {

class PaneContentHost;
class TrackCardView;

// The widget that hosts the lanes content in the layout view's lanes host: lane selection bands,
// the drop highlight of a cross-lane drag, the cards of the materialised rows and columns, and dim
// ranges over them. It outlives re-hosts, so a drag under way and the cards' gesture state carry
// over when a new content arrives; cards are kept by clip id and made only where the windows say.
// Cards slide into new places on the reorder spring when the engine's order changes and when a
// moved card is let go; a moved card lifts and settles on the same spring. Cards of lanes that come
// or go fade in or out.
class MultiTrackLanesPane final : public QWidget {
public:
    explicit MultiTrackLanesPane(PaneContentHost& host);
    ~MultiTrackLanesPane() override;

    // Takes a new content: rows and cards are rebuilt from it.
    void host(MultiTrackLanesContent content);
    const MultiTrackLanesContent& content() const noexcept { return content_; }
    int hostings() const noexcept { return hostings_; }
    const std::optional<ClipDrag>& clipDrag() const noexcept { return clipDrag_; }
    TrackCardView* cardView(const kadro::Uuid& clipID) const;
    std::size_t cardCount() const noexcept { return cards_.size(); }
    // Whether a card is still sliding into its place.
    bool isSliding(const kadro::Uuid& clipID) const { return slides_.isMoving(clipID); }
    // Whether cards of lanes that came or went are still fading.
    bool isFadingRows() const { return rowFades_.isFading(); }
    static constexpr double rowFadeSeconds = 0.22;
    static constexpr double highlightSeconds = 0.15;
    // How strongly a lane's drop highlight shows now, 0 ... 1: a new target fades in while the one
    // before fades out.
    double highlightLevel(int lane) const;
    // A card's lift now, 0 (resting) to 1 (lifted).
    double liftLevel(const kadro::Uuid& clipID) const;
    // Whether anything it draws is moving (a slide, a lift, a fade, a drag or its highlight) or drawn
    // through an effect.
    bool isInMotion() const;
    // The cards in `visible` (content points): each one's look (place, shape, parts) and frame.
    std::vector<RetainedBodyLayer::Part> drawnCards(const QRectF& visible) const;
    // Content points of a pane-local point and back.
    QPointF toContent(QPointF local) const;
    QPointF fromContent(QPointF content) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    class DimLayer;
    struct Located {
        const Track* track = nullptr;
        const TrackClip* clip = nullptr;
    };
    struct Staged {
        TrackCardView* view = nullptr;
        const TrackClip* clip = nullptr;
        int row = 0;
    };

    Located locate(const kadro::Uuid& clipID) const;
    void observeWindows();
    void materialize();
    void placeCards();
    // A card's frame in content points, as its drag, trim, slide and lift place it.
    QRectF cardFrame(const TrackCardView& view, const TrackClip& clip, int row) const;
    QRectF restingFrame(const TrackCardView& view, const TrackClip& clip, int row) const;
    // Starts or follows the card's slide and lift toward its resting place and look.
    void followMotion(const TrackCardView& view, const TrackClip& clip, int row);
    void moveCards(const std::vector<kadro::Uuid>& clipIDs);
    void forgetCard(const kadro::Uuid& clipID);
    void placeCard(TrackCardView& view, const TrackClip& clip, int row);
    std::vector<Staged> stagedCards() const;
    // Sizes the stage to hold every card and places them on it.
    void restage();
    TrackCard::Inputs inputsFor(const Track& track, const TrackClip& clip);
    void clipDragChanged(const kadro::Uuid& clipID, double translationY);
    void clipDragEnded(const kadro::Uuid& clipID, QSizeF translation);
    void bodyDragReset();
    void paintDims(QPainter& painter) const;
    void moveHighlight(int from);

    PaneContentHost& paneHost_;
    MultiTrackLanesContent content_;
    int hostings_ = 0;
    std::optional<ClipDrag> clipDrag_;
    std::unordered_map<kadro::Uuid, TrackCardView*> cards_;
    // The cards' parent: it spans the cards in content points and moves as one when the pane scrolls,
    // so a scroll moves one widget instead of every card. Presses on it reach the pane.
    QWidget* stage_ = nullptr;
    QRectF stageRect_;
    bool isRestaging_ = false;
    DimLayer* dims_ = nullptr;
    RowVirtualizationWindow* observedRows_ = nullptr;
    ColumnVirtualizationWindow* observedColumns_ = nullptr;
    std::uint64_t rowToken_ = 0, columnToken_ = 0;
    QueuedRefresh materializeSoon_{this, [this] { materialize(); }};
    std::optional<QPointF> pressAt_;
    SpringPlacements<QPointF> slides_;
    SpringPlacements<double> lifts_;
    bool slidesAll_ = false;                // while a host that changed the order places the cards
    std::unordered_set<kadro::Uuid> held_; // cards a body drag held when last placed
    ClockFade rowFades_;
    ViewTimer highlightMove_;
    double highlightStart_ = 0;
    std::optional<int> highlightFrom_; // the target a drag left, fading out
    // While a host places the cards: lanes it brings and clips of lanes it takes away.
    std::unordered_set<kadro::Uuid> arrivingLanes_, leavingClips_;
    std::shared_ptr<MultiTrackLanesPane*> self_;

    // A callback for the host and the windows, which may outlive the pane (or die first, when the
    // layout view goes): it does nothing once the pane is gone.
    template <class Act> auto guarded(Act act) {
        return [weak = std::weak_ptr<MultiTrackLanesPane*>(self_), act](auto&&...) {
            if (const auto pane = weak.lock()) act(**pane);
        };
    }
};

} // namespace norvi::editor
