#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackLayoutView.h"

#include "NorviEditorEngine/Views/Ink/EditorInk.h"
#include "NorviEditorEngine/Views/Timeline/Grid/GridlineView.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/RetainedBodyLayer.h"
#include "NorviEditorEngine/Views/Timeline/Panes/ContentSignature.h"
#include "NorviEditorEngine/Views/Timeline/Panes/FocalScrollView.h"
#include "NorviEditorEngine/Views/Timeline/Panes/MultiTrackLanesPane.h"
#include "NorviEditorEngine/Views/Timeline/Panes/PaneContentHost.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformMetalOverlayView.h"

namespace norvi::editor {

namespace {

void addRange(ContentSignature& signature, const std::optional<TimeRange>& range) {
    signature.add(range.has_value());
    if (range) signature.add(range->start).add(range->end);
}

} // namespace

// The retained body: the layers under the ruler and the track list, kept while playing, when only the
// playhead moves over them and the view follows it.

void MultiTrackLayoutView::setUpRetainedBody() {
    retainedBody_->setLayers({gridView_, waveformOverlay_, bodyScroll_, frontGridView_});
    retainedBody_->state = [this] {
        const auto* lanes = dynamic_cast<const MultiTrackLanesPane*>(lanesHost_->content());
        return RetainedBodyLayer::State{
            bodyScroll_->origin(), EditorInk::surface(EditorInk::isDark(*this)), retainedSignature(),
            lanes ? lanes->drawnCards(bodyScroll_->visibleRect()) : std::vector<RetainedBodyLayer::Part>{}};
    };
    retainedBody_->wanted = [this] { return retainsBody(); };
    retainedBody_->unsettled = [this] {
        return waveformOverlay_->isVisible() ? waveformOverlay_->pendingRects() : std::vector<QRect>{};
    };
    retainedBody_->hide();
    // While the layer keeps the overlay's pixels, the overlay paints only what the layer asks for.
    waveformOverlay_->keepsFrame = [this] { return retainedBody_->isHidden(); };
}

void MultiTrackLayoutView::refreshRetainedBody() {
    retainedBody_->follow();
}

std::size_t MultiTrackLayoutView::retainedSignature() const {
    ContentSignature signature;
    signature.add(pointsPerSecond)
        .add(verticalZoom)
        .add(contentWidth_)
        .add(lanesHeight_)
        .add(trailingHeight_);
    signature.add(gridView_->inputsVersion()).add(frontGridView_->inputsVersion());
    signature.add(selectionView_->isVisible()).add(selectionView_->palette().color(QPalette::Window).rgba());
    addRange(signature, selection_);
    addRange(signature, previewRange_);
    addRange(signature, fadingTint_);
    signature.add(waveformOverlay_->isVisible()).add(palette().cacheKey());
    if (const auto* lanes = dynamic_cast<const MultiTrackLanesPane*>(lanesHost_->content()))
        signature.add(lanes->hostings());
    return signature.value();
}

// While playing with the overlay's waveforms (metal backend), unless something under the layer moves or
// the waveforms' inputs changed since their last frame: then the layers paint themselves.
bool MultiTrackLayoutView::retainsBody() const {
    if (!isPlaying_ || backend_ != waveform_backend::Resolved::metal) return false;
    if (zoom_.isZooming() || isSelectionFading() || !trailingBodyHost_->isHidden()) return false;
    if (waveformOverlay_->isVisible() && !waveformOverlay_->isKeptFrameCurrent()) return false;
    const auto* lanes = dynamic_cast<const MultiTrackLanesPane*>(lanesHost_->content());
    return !lanes || !lanes->isInMotion();
}

} // namespace norvi::editor
