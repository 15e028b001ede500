/*
 * Draws clip cards and waveforms into an image kept between paints, then copies that image to the
 * widget. A paint first tries to reuse the kept pixels, by shifting them after a scroll or
 * repainting the changed clips, and otherwise paints the whole view; these routes meet in
 * renderRegion, which builds the frame, looks up its tiles and renders them. The retained record
 * says which inputs the image shows and which parts still await final tiles. Apart from painting,
 * a delayed warm-up on the main executor asks for tiles of rows outside the view, and a generation
 * number ends work that a newer change has overtaken.
 */
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformMetalOverlayView.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "NorviEditorEngine/Views/Ink/EditorInk.h"
#include "NorviEditorEngine/Views/Ink/PixelScroll.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformPerfLog.h"

#include <asio/post.hpp>

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <unordered_set>

namespace norvi::editor {

namespace {

double seconds(kadro::Duration d) {
    return std::chrono::duration<double>(d).count();
}

std::string figure(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// NaN on either side counts as a difference, so a setter given NaN goes on to invalidate instead
// of returning early.
bool offsetDiffers(double a, double b) {
    return a != b || a != a || b != b;
}

// Whether two snapshots of a clip draw alike; waveforms are alike only when they share storage.
bool drawsAlike(const ClipRenderSnapshot& a, const ClipRenderSnapshot& b) {
    return a.row == b.row && a.startTime == b.startTime && a.duration == b.duration &&
           a.sourceStart == b.sourceStart && a.sampleRate == b.sampleRate && a.channelPeaks == b.channelPeaks &&
           a.colorRGB == b.colorRGB &&
           std::ranges::equal(a.pyramids, b.pyramids,
                              [](const PeakPyramid& x, const PeakPyramid& y) { return x.sharesStorageWith(y); });
}

} // namespace

// Callbacks and coroutines get weak references to self_, a shared holder of the plain view
// pointer. Once the view has released it, locking fails and they do nothing.
WaveformMetalOverlayView::WaveformMetalOverlayView(kadro::Clock& clock, QWidget* parent,
                                                   std::shared_ptr<TileBuildQueue> visibleQueue,
                                                   std::shared_ptr<TileBuildQueue> warmupQueue)
    : QWidget(parent), clock_(clock), visibleQueue_(std::move(visibleQueue)),
      warmupQueue_(std::move(warmupQueue)),
      coldFallback_(WaveformColdFallbackPolicy::Configuration::fromEnvironment()),
      self_(std::make_shared<WaveformMetalOverlayView*>(this)) {
    logLine = [](const std::string& line) { logWaveformPerf(line); };
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
}

WaveformMetalOverlayView::~WaveformMetalOverlayView() {
    warmupStart_.cancel();
}

QSize WaveformMetalOverlayView::drawableSize(QSizeF points, double contentsScale) {
    // At least one pixel each way, so a tiny view still gives a valid image size. For example,
    // 100.3 points at scale 1.5 are 150.45, rounded to 150.
    auto pixels = [&](double v) { return std::max(1, int(std::round(v * contentsScale))); };
    return {pixels(points.width()), pixels(points.height())};
}

void WaveformMetalOverlayView::setUpIfNeeded() {
    if (didAttemptSetup_) return;
    // Set before the work, so setup runs at most once for the life of the view.
    didAttemptSetup_ = true;
    auto* context = WaveformMetalContext::shared();
    std::weak_ptr<WaveformMetalOverlayView*> weak = self_;
    auto ready = [weak] {
        if (auto view = weak.lock()) (*view)->update();
    };
    if (visibleQueue_ && warmupQueue_)
        tileCache_ = std::make_unique<WaveformTileCache>(coldFallback_, ready, visibleQueue_, warmupQueue_);
    else
        tileCache_ = std::make_unique<WaveformTileCache>(coldFallback_, ready);
    renderer_ = std::make_unique<WaveformOverlayRenderer>(*context);
    // The hooks keep a plain pointer to the cache, so the cache must not be replaced or freed
    // while the renderer can still call them.
    renderer_->onBufferSubmitted = [cache = tileCache_.get()](const TileBuffer& b) {
        cache->bufferWasSubmitted(b);
    };
    renderer_->onBufferCompleted = [cache = tileCache_.get()](const TileBuffer& b) {
        cache->bufferDidComplete(b);
    };
    resolveCardFill();
}

// The colours are premultiplied; with alpha 1 the components are the same either way. The dark
// flag is stored with them because it is also part of the frame key.
void WaveformMetalOverlayView::resolveCardFill() {
    isDarkAppearance_ = EditorInk::isDark(*this);
    cardFillColor_ =
        isDarkAppearance_ ? ShaderFloat4{0.118f, 0.118f, 0.122f, 1.0f} : ShaderFloat4{1, 1, 1, 1};
}

// Raising the generation makes warm-up turns already posted for the old viewport stop at their
// next check. The kept image is left alone: the next paint decides whether its pixels can be
// reused.
void WaveformMetalOverlayView::invalidateViewport() {
    if (tileCache_) tileCache_->cancelWarmupBuilds();
    ++warmupGeneration_;
    scheduleWarmupStart(warmupGeneration_, false);
    update();
}

void WaveformMetalOverlayView::setContentOffsetX(double value) {
    if (!offsetDiffers(value, contentOffsetX_)) return;
    contentOffsetX_ = value;
    invalidateViewport();
}

void WaveformMetalOverlayView::setContentOffsetY(double value) {
    if (!offsetDiffers(value, contentOffsetY_)) return;
    contentOffsetY_ = value;
    invalidateViewport();
}

void WaveformMetalOverlayView::setPointsPerSecond(double value) {
    if (!offsetDiffers(value, pointsPerSecond_)) return;
    pointsPerSecond_ = value;
    invalidateViewport();
}

void WaveformMetalOverlayView::setRowHeight(double value) {
    if (value == rowHeight_) return;
    rowHeight_ = value;
    update();
}

void WaveformMetalOverlayView::setRenderMode(WaveformRenderMode value) {
    if (value == renderMode_) return;
    renderMode_ = value;
    update();
}

void WaveformMetalOverlayView::setDisplayScale(float value) {
    if (value == displayScale_) return;
    displayScale_ = value;
    update();
}

void WaveformMetalOverlayView::setSnapshots(std::vector<ClipRenderSnapshot> value) {
    // The same clips in the same order (a clip moved or trimmed) leave nothing to evict, and only
    // where the changed ones were and are is painted again.
    const bool sameClips = std::ranges::equal(value, snapshots_, {}, &ClipRenderSnapshot::clipID,
                                              &ClipRenderSnapshot::clipID);
    // No list means that the changes can't be told clip by clip, so repaintChangedClips declines
    // and the frame is painted whole. The list gathers across several calls until a paint takes it
    // up.
    if (!sameClips) changedClips_.reset();
    // Both the old and the new span are noted: the old place must be cleared of the clip and the
    // new one must gain it.
    for (std::size_t i = 0; sameClips && changedClips_ && i < value.size(); ++i)
        if (!drawsAlike(value[i], snapshots_[i]))
            for (const ClipRenderSnapshot* s : {&snapshots_[i], &value[i]})
                changedClips_->push_back({s->row, s->startTime, s->endTime()});
    snapshots_ = std::move(value);
    rowOrder_.resize(snapshots_.size());
    std::iota(rowOrder_.begin(), rowOrder_.end(), std::size_t(0));
    // Indices sorted by row let snapshotsInViewRows use a binary search. They must be rebuilt with
    // each new list, since they point into snapshots_.
    std::ranges::stable_sort(rowOrder_, {}, [this](std::size_t k) { return snapshots_[k].row; });
    // The version is part of the frame key, so the scroll route refuses a kept frame made from
    // older snapshots.
    ++snapshotsVersion_;
    if (tileCache_ && !sameClips) {
        std::unordered_set<kadro::Uuid> ids;
        ids.reserve(snapshots_.size());
        for (const auto& s : snapshots_)
            ids.insert(s.clipID);
        tileCache_->evictClips(ids);
    }
    update();
    ++warmupGeneration_;
    scheduleWarmupStart(warmupGeneration_, false);
}

void WaveformMetalOverlayView::setSynchronousPresentation(bool value) {
    if (value == isSynchronousPresentation_) return;
    isSynchronousPresentation_ = value;
    // Warm-up builds run only while synchronous presentation is on. Turning it off raises the
    // generation, which ends the posted turns, and cancels the builds in the cache.
    ++warmupGeneration_;
    if (value)
        scheduleWarmupStart(warmupGeneration_, false);
    else if (tileCache_)
        tileCache_->cancelWarmupBuilds();
}

bool WaveformMetalOverlayView::canDraw() const {
    return !isHidden() && width() >= 1 && height() >= 1;
}

void WaveformMetalOverlayView::paintEvent(QPaintEvent* event) {
    if (keepsFrame())
        renderFrame();
    else
        renderAsked(event->region());
    // The image is still null when nothing could be prepared, for instance on a view below one
    // point in size.
    if (image_.isNull()) return;
    QPainter painter(this);
    painter.drawImage(rect(), image_);
}

void WaveformMetalOverlayView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
        // The new dark flag changes the frame key, so the paint asked for here won't reuse pixels
        // of the other appearance.
        resolveCardFill();
        update();
    }
}

bool WaveformMetalOverlayView::prepareImage(double scale) {
    kadro::MainExecutor::require("WaveformMetalOverlayView::renderFrame");
    setUpIfNeeded();
    if (!renderer_ || !tileCache_ || !canDraw()) return false;
    const QSize pixels = drawableSize(QSizeF(width(), height()), scale);
    // A new image has undefined pixels, so the retained record is dropped with the old one and the
    // next paint can't take the scroll or changed-clip route. The image must have its final size
    // before the frame key is made from it.
    if (image_.size() != pixels) {
        image_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(scale);
        retained_.reset();
    }
    return true;
}

// Tries the routes from cheapest to dearest: shift the kept pixels, repaint the changed clips,
// paint the whole view. The first two return false before they touch the image if they don't
// apply.
void WaveformMetalOverlayView::renderFrame() {
    const double scale = devicePixelRatioF();
    if (!prepareImage(scale)) return;
    // An image of which only some regions were painted can't be shifted or patched, as its other
    // pixels may belong to another offset.
    if (retained_ && !retained_->whole) retained_.reset();
    ++tileCache_->accessCounter;
    const QSize pixels = image_.size();
    const FrameKey key = frameKey(pixels, scale);
    if (scrollRetainedFrame(key, scale)) return;
    if (repaintChangedClips(key, scale)) return;
    const QRect whole(QPoint(0, 0), pixels);
    retained_ = Retained{key, contentOffsetX_, contentOffsetY_, {}};
    // An empty list, unlike no list, says that changes from now on are known relative to this
    // frame.
    changedClips_.emplace();
    // Parts with stale, coarse or missing tiles stay pending, and a later paint of the same frame
    // does them again.
    if (!renderRegion(whole, scale, true)) retained_->pending.push_back(whole);
}

// The regions get the pixels a whole frame gives them; the rest of the image is left as it is, so the
// frame it holds is no longer whole. A frame of other inputs, or the whole one kept here, is painted
// as any other paint paints it.
void WaveformMetalOverlayView::renderAsked(const QRegion& asked) {
    const double scale = devicePixelRatioF();
    if (!prepareImage(scale)) return;
    const FrameKey key = frameKey(image_.size(), scale);
    // The region route is left for an image already partly painted, or for one at another offset
    // with the same key. Where the kept frame is whole and unmoved, renderFrame only redoes its
    // pending parts.
    if (!retained_ || !(retained_->key == key) ||
        (retained_->whole && retained_->offsetX == contentOffsetX_ && retained_->offsetY == contentOffsetY_))
        return renderFrame();
    ++tileCache_->accessCounter;
    std::vector<QRect> regions;
    const QRect image(QPoint(0, 0), image_.size());
    // Rounded outwards to whole pixels, so no asked pixel is missed: 5 points from x = 3 at scale
    // 1.5 run from 4.5 to 12 and become pixels 4 ..< 12.
    for (const QRect& points : asked)
        if (const QRect pixels = QRectF(QPointF(points.topLeft()) * scale, QSizeF(points.size()) * scale)
                                     .toAlignedRect() &
                                 image;
            !pixels.isEmpty())
            regions.push_back(pixels);
    retained_ = Retained{key, contentOffsetX_, contentOffsetY_, {}, false};
    // Only the last region records, so one paint counts as one frame however many regions it has.
    for (std::size_t i = 0; i < regions.size(); ++i)
        if (!renderRegion(regions[i], scale, i + 1 == regions.size()))
            retained_->pending.push_back(regions[i]);
}

// Offsets are not compared: a frame that has only been scrolled since still counts as current.
bool WaveformMetalOverlayView::isKeptFrameCurrent() const {
    if (!retained_) return false;
    const double scale = devicePixelRatioF();
    return retained_->key == frameKey(drawableSize(QSizeF(width(), height()), scale), scale);
}

std::vector<QRect> WaveformMetalOverlayView::pendingRects() const {
    std::vector<QRect> rects;
    if (!retained_) return rects;
    const double scale = retained_->key.scale;
    // Pixels go back to points, rounded outwards: 4 pixels from x = 5 at scale 2 span 2.5 to 4.5
    // and give points 2 ..< 5.
    for (const QRect& pixels : retained_->pending)
        rects.push_back(
            QRectF(QPointF(pixels.topLeft()) / scale, QSizeF(pixels.size()) / scale).toAlignedRect());
    return rects;
}

// Gathers the inputs, other than the scroll offsets, that decide the frame's pixels. The offsets
// are kept beside the key so that a scrolled frame can still match. A new input that alters the
// drawing belongs here, or old pixels would be reused.
WaveformMetalOverlayView::FrameKey WaveformMetalOverlayView::frameKey(QSize pixels, double scale) const {
    const ClipRenderOverride* override = overrides_ ? overrides_->current() : nullptr;
    return {pixels,
            scale,
            pointsPerSecond_,
            rowHeight_,
            renderMode_,
            displayScale_,
            isDarkAppearance_,
            snapshotsVersion_,
            override ? std::optional(*override) : std::nullopt};
}

// A frame that differs from the kept one only by a whole-pixel scroll: the kept pixels move and only
// the strips that came into view are painted, the same pixels a whole paint would give them.
bool WaveformMetalOverlayView::scrollRetainedFrame(const FrameKey& key, double scale) {
    if (!retained_ || !(retained_->key == key)) return false;
    const double dxPixels = (contentOffsetX_ - retained_->offsetX) * scale;
    const double dyPixels = (contentOffsetY_ - retained_->offsetY) * scale;
    const int w = image_.width(), h = image_.height();
    // Pixels can only move by whole steps: from 10 to 12.5 points at scale 2 is 5 pixels and
    // passes, from 10 to 10.25 is half a pixel and doesn't. A NaN offset fails the same test, and
    // a move of a full width or height leaves nothing to keep.
    if (dxPixels != std::round(dxPixels) || dyPixels != std::round(dyPixels) || std::abs(dxPixels) >= w ||
        std::abs(dyPixels) >= h)
        return false;
    const int dx = int(dxPixels), dy = int(dyPixels);
    if (dx == 0 && dy == 0 && retained_->pending.empty()) return true;
    std::vector<QRect> regions;
    const QRect image(0, 0, w, h);
    // Unfinished parts travel with the pixels, against the direction of the scroll, and are cut to
    // the image; what left the view is forgotten.
    for (const QRect& pending : retained_->pending)
        if (const QRect moved = pending.translated(-dx, -dy).intersected(image); !moved.isEmpty())
            regions.push_back(moved);
    if (dx != 0 || dy != 0) {
        for (const QRect& exposed : scrollPixels(image_, dx, dy))
            regions.push_back(exposed);
        ++scrolledFrames_;
    }
    // Replaced only after the old pending parts were taken over above, since this empties the list
    // that the loop below fills again.
    retained_ = Retained{key, contentOffsetX_, contentOffsetY_, {}};
    for (std::size_t i = 0; i < regions.size(); ++i)
        if (!renderRegion(regions[i], scale, i + 1 == regions.size()))
            retained_->pending.push_back(regions[i]);
    return true;
}

// A clip's lane across its time, widened by a few points for the edges of its card.
QRect WaveformMetalOverlayView::pixelsOf(const ClipSpan& span, double scale) const {
    constexpr double edge = 4;
    // Row 2 at height 40 from 1 s to 3 s at 100 points a second gives x = 96, y = 76, width 208
    // and height 48. The current zoom and offset are used for old spans too, which holds because
    // repaintChangedClips has checked that neither changed.
    const QRectF content(span.start * pointsPerSecond_ - edge, double(span.row) * rowHeight_ - edge,
                         (span.end - span.start) * pointsPerSecond_ + 2 * edge, rowHeight_ + 2 * edge);
    const QRectF view = content.translated(-contentOffsetX_, -contentOffsetY_);
    const QRectF pixels(view.topLeft() * scale, view.size() * scale);
    return pixels.toAlignedRect().intersected(QRect(QPoint(0, 0), image_.size()));
}

// Each changed part gets the pixels a whole frame gives it: the frame is built whole for every part.
bool WaveformMetalOverlayView::repaintChangedClips(const FrameKey& key, double scale) {
    if (!retained_ || !changedClips_ || retained_->offsetX != contentOffsetX_ ||
        retained_->offsetY != contentOffsetY_)
        return false;
    // The keys must agree once the snapshot version is set aside: a change of zoom, size, mode or
    // override touches more than the listed clips.
    FrameKey kept = retained_->key;
    kept.snapshotsVersion = key.snapshotsVersion;
    if (!(kept == key)) return false;
    // Parts still unfinished are painted again along with the changed clips, as the new record
    // starts with nothing pending.
    std::vector<QRect> regions = retained_->pending;
    for (const ClipSpan& span : *changedClips_)
        if (const QRect r = pixelsOf(span, scale); !r.isEmpty()) regions.push_back(r);
    retained_ = Retained{key, contentOffsetX_, contentOffsetY_, {}};
    changedClips_.emplace();
    for (std::size_t i = 0; i < regions.size(); ++i)
        if (!renderRegion(regions[i], scale, i + 1 == regions.size()))
            retained_->pending.push_back(regions[i]);
    return true;
}

// Paints one pixel rectangle of the kept image and returns true when its content is final, so that
// callers can put it on the pending list otherwise. The rectangle must lie within the image,
// because the target is addressed straight into its memory.
bool WaveformMetalOverlayView::renderRegion(const QRect& region, double scale, bool record) {
    // A view onto the pixels of image_, not a copy: it starts 4 bytes a pixel into the row and
    // keeps the full image's stride, so what is rendered lands in place.
    QImage target(image_.bits() + region.y() * image_.bytesPerLine() + region.x() * 4, region.width(),
                  region.height(), image_.bytesPerLine(), QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(scale);
    const kadro::Duration start = clock_.now();
    const auto wall = std::chrono::steady_clock::now();
    // The region gets its own offset and viewport, as if it were a small view scrolled to that
    // spot. At scale 2, a region at pixel 50 starts 25 points past the view's offset.
    const double ox = contentOffsetX_ + region.x() / scale, oy = contentOffsetY_ + region.y() / scale;
    const double vw = region.width() / scale, vh = region.height() / scale;
    WaveformFrameUniforms uniforms;
    uniforms.viewportSizePoints = {float(vw), float(vh)};
    uniforms.contentOffsetPoints = {float(ox), float(oy)};
    uniforms.contentsScale = float(scale);
    // With no clips the renderer still runs on the target, and the result is final at once; such a
    // frame isn't recorded.
    if (snapshots_.empty()) {
        renderer_->render(uniforms, {}, {}, target);
        return true;
    }
    const ClipRenderOverride* override = overrides_ ? overrides_->current() : nullptr;
    // The frame and its tiles are those of the whole view, whatever part is painted, so that a part
    // gets the pixels a whole frame gives it; clips away from the part are left out.
    const double viewWidth = width(), viewHeight = height();
    const auto among = snapshotsInViewRows();
    const auto frame = WaveformOverlayFrameBuilder::build(
        snapshots_, override, {contentOffsetX_, contentOffsetY_}, {viewWidth, viewHeight}, pointsPerSecond_,
        rowHeight_, renderMode_, displayScale_, cardFillColor_, isDarkAppearance_, {{ox, oy, vw, vh}},
        among ? &*among : nullptr);
    const auto built = std::chrono::steady_clock::now();

    // One budget serves the tile lookups of this call, and it is twice as large in synchronous
    // mode.
    int budget = isSynchronousPresentation_ ? 8 : 4;
    const double visibleLeft = contentOffsetX_, visibleRight = contentOffsetX_ + viewWidth;
    std::vector<WaveformOverlayRenderer::WaveDraw> waves;
    waves.reserve(frame.laneRequests.size());
    std::int64_t exact = 0, stale = 0, coarse = 0;
    bool missing = false; // a wave with nothing to draw yet: the frame is not final
    for (const auto& request : frame.laneRequests) {
        const ClipRenderSnapshot& s = snapshots_[std::size_t(request.snapshotIndex)];
        const PeakPyramid& pyramid = s.pyramids[std::size_t(request.channel)];
        const double zoom = request.descriptor.samplesPerPixel;
        double duration = s.duration, sourceStart = s.sourceStart;
        // While a clip is being previewed, its trimmed length and start replace those of the
        // snapshot, so the columns asked for match what is shown.
        if (override && override->clipID == s.clipID) {
            duration = override->previewDuration;
            sourceStart = override->previewSourceStart;
        }
        const auto offset = std::int64_t(sourceStart * s.sampleRate);
        const double left = std::max(request.clipLeftX, visibleLeft);
        const double right = std::min(visibleRight, request.clipLeftX + duration * pointsPerSecond_);
        if (right <= left || zoom <= 0) continue;
        // Columns the whole clip has at this zoom: 2 s at 48000 samples a second and 480 samples a
        // column make 200.
        const auto total = std::int64_t(std::ceil(duration * s.sampleRate / zoom));
        if (total <= 0) continue;
        // One spare column on each side, kept inside the clip. A visible part from 10.4 to 50.2
        // points past the clip's left edge asks for columns 9 ..< 52.
        const std::int64_t first =
            std::max<std::int64_t>(0, std::int64_t(std::floor(left - request.clipLeftX)) - 1);
        const std::int64_t end = std::min(total, std::int64_t(std::ceil(right - request.clipLeftX)) + 1);
        if (first >= end) continue;
        auto tile = tileCache_->tile(request, pyramid, first, end, offset, zoom, budget);
        if (!tile) {
            // The other waves are still drawn; the region is merely reported as not final, so it
            // is painted again later.
            missing = true;
            continue;
        }
        using Q = WaveformTileCache::Resolved::Quality;
        (tile->quality == Q::exact ? exact : tile->quality == Q::stale ? stale : coarse) += 1;
        waves.push_back(
            {WaveformOverlayFrameBuilder::waveInstance(request, tile->descriptor, zoom), tile->buffer});
    }
    const auto tiled = std::chrono::steady_clock::now();
    const auto timings = renderer_->render(uniforms, frame.cardInstances, waves, target);
    // The cache's counters run on until the frame's last part records them.
    if (!record) return stale == 0 && coarse == 0 && !missing;
    // Taken and zeroed together, so each recorded frame adds only what the cache counted since the
    // previous record.
    const auto counters = tileCache_->counters;
    tileCache_->counters = {};
    recordFrame(start, std::chrono::duration<double>(built - wall).count(),
                std::chrono::duration<double>(tiled - built).count(), timings, std::int64_t(waves.size()),
                exact, stale, coarse, counters);
    return stale == 0 && coarse == 0 && !missing;
}

// Rows a row beyond each edge of the view: the frame builder decides which of them are in view.
std::optional<std::vector<std::size_t>> WaveformMetalOverlayView::snapshotsInViewRows() const {
    // Without a list the builder gets a null pointer in its place. That happens during an
    // override, and where the row arithmetic below would have no meaning.
    if ((overrides_ && overrides_->current()) || !(rowHeight_ > 0) || !std::isfinite(contentOffsetY_))
        return std::nullopt;
    // With offset 100, view height 200 and rows of 40, the view spans rows 2.5 to 7.5, and rows 1
    // to 9 are kept.
    const double first = std::floor(contentOffsetY_ / rowHeight_) - 1;
    const double last = std::ceil((contentOffsetY_ + height()) / rowHeight_) + 1;
    const auto rowOf = [this](std::size_t k) { return double(snapshots_[k].row); };
    const auto from = std::ranges::lower_bound(rowOrder_, first, {}, rowOf);
    const auto to = std::ranges::upper_bound(rowOrder_, last, {}, rowOf);
    std::vector<std::size_t> among(from, to);
    // The search yields indices in row order; sorting puts them back into the order of snapshots_.
    std::ranges::sort(among);
    return among;
}

void WaveformMetalOverlayView::recordFrame(kadro::Duration start, double build, double tiles,
                                           const WaveformOverlayRenderer::RenderTimings& timings,
                                           std::int64_t waveCount, std::int64_t exact, std::int64_t stale,
                                           std::int64_t coarse, const WaveformTileCache::Counters& counters) {
    ++recordedFrames_;
    const double now = seconds(clock_.now());
    // A negative start marks that no window has been opened yet, so the first recorded frame opens
    // it.
    if (perf_.windowStart < 0) perf_.windowStart = seconds(start);
    const double frameTime = now - seconds(start);
    ++perf_.frames;
    perf_.total += frameTime;
    perf_.max = std::max(perf_.max, frameTime);
    perf_.build += build;
    perf_.tiles += tiles;
    perf_.semWait += timings.semWait;
    perf_.drawable += timings.drawableWait;
    perf_.encode += timings.encodeTime;
    perf_.schedWait += timings.schedWait;
    perf_.dropped += timings.presented ? 0 : 1;
    perf_.exact += exact;
    perf_.stale += stale;
    perf_.coarse += coarse;
    perf_.counters += counters;
    const double window = now - perf_.windowStart;
    // The sums keep growing until at least a second has passed; the frame that reaches it writes
    // the line. In that line the wave count is that frame's own, while exact, stale and coarse are
    // totals of the window.
    if (window < 1.0) return;
    const double n = double(perf_.frames);
    auto ms = [&](double sum) { return figure(sum / n * 1000); };
    const auto& c = perf_.counters;
    logLine("overlay: " + std::to_string(perf_.frames) + " frames/" + figure(window) + "s avg " +
            ms(perf_.total) + "ms max " + figure(perf_.max * 1000) + "ms | build " + ms(perf_.build) +
            " tiles " + ms(perf_.tiles) + " semWait " + ms(perf_.semWait) + " drawable " +
            ms(perf_.drawable) + " encode " + ms(perf_.encode) + " schedWait " + ms(perf_.schedWait) +
            " | dropped " + std::to_string(perf_.dropped) + " waves " + std::to_string(waveCount) + " sync " +
            (isSynchronousPresentation_ ? "1" : "0") + " | " +
            (coldFallback_.isEnabled ? "coldfb=1" : "coldfb=0") + " exact " + std::to_string(perf_.exact) +
            " stale " + std::to_string(perf_.stale) + " coarse " + std::to_string(perf_.coarse) +
            " coldMiss " + std::to_string(c.coldMisses) + " toExact " + std::to_string(c.exactReplacements) +
            " fbFail " + std::to_string(c.fallbackFailures) + " wuBehind " +
            std::to_string(c.visibleBehindWarmup));
    // The next window starts at the end of this one, so idle time before its first frame counts
    // towards it.
    perf_ = Perf{};
    perf_.windowStart = now;
}

void WaveformMetalOverlayView::scheduleWarmupStart(std::int64_t generation, bool rolling) {
    // A pause already under way is enough: when it ends it compares generations and sees the newer
    // change.
    if (!rolling && isWarmupScheduled_) return;
    isWarmupScheduled_ = true;
    // One pause runs at a time: a rolling start comes from the pause that ends.
    warmupStart_ = kadro::spawn(kadro::MainExecutor::get(), startWarmupLater(self_, &clock_, generation),
                                "waveform warm-up start");
}

// The view's destruction cancels the pause, and the view is gone when it ends.
asio::awaitable<void>
WaveformMetalOverlayView::startWarmupLater(std::weak_ptr<WaveformMetalOverlayView*> weak, kadro::Clock* clock,
                                           std::int64_t generation) {
    co_await clock->sleep(std::chrono::milliseconds(400));
    auto view = weak.lock();
    if (!view) co_return;
    WaveformMetalOverlayView& self = **view;
    // Warm-up starts only after a pause without changes. If a pause begins at 0 ms and a scroll
    // comes at 300 ms, the generations differ at 400 ms and another pause runs to 800 ms.
    if (self.warmupGeneration_ == generation) {
        // Cleared before startWarmup, which may schedule a plain pause itself; with the flag still
        // set that request would be dropped.
        self.isWarmupScheduled_ = false;
        self.startWarmup(generation);
    } else {
        // The flag is still set here, so only a rolling request gets through.
        self.scheduleWarmupStart(self.warmupGeneration_, true);
    }
}

void WaveformMetalOverlayView::startWarmup(std::int64_t generation) {
    if (!tileCache_ || snapshots_.empty() || !canDraw()) return;
    if (!isSynchronousPresentation_) {
        // Outside synchronous presentation nothing is built; another pause is started, and the
        // mode is looked at again when it ends.
        scheduleWarmupStart(warmupGeneration_, false);
        return;
    }
    auto items = std::make_shared<std::vector<WarmupItem>>(warmupWorkList());
    if (!items->empty()) runWarmupTurn(items, 0, generation, 0, 0);
}

std::vector<WaveformMetalOverlayView::WarmupItem> WaveformMetalOverlayView::warmupWorkList() const {
    using FB = WaveformOverlayFrameBuilder;
    const double left = contentOffsetX_, right = left + width();
    const double top = contentOffsetY_, bottom = top + height();
    std::vector<WarmupItem> items;
    for (const auto& s : snapshots_) {
        const double rowTop = double(s.row) * rowHeight_, rowBottom = rowTop + rowHeight_;
        const bool above = top >= rowBottom, below = rowTop >= bottom;
        // Rows that touch the view are left out, since painting asks for their tiles itself.
        if (!above && !below) continue;
        const double cardX = s.startTime * pointsPerSecond_, cardWidth = s.duration * pointsPerSecond_;
        if (!(left < cardX + cardWidth && cardX < right)) continue;
        const double band = rowHeight_ - 2 * FB::cardInset - FB::bandTop - FB::bandBottom;
        if (!(band > 0) || !(pointsPerSecond_ > 0) || s.pyramids.empty()) continue;
        const double zoom = s.sampleRate / pointsPerSecond_;
        if (!(zoom > 0)) continue;
        // The same column range function and per-clip margin as the frame builder offers, so the
        // range depends on the clip, the zoom and the view's horizontal span, not on its row.
        const auto range = FB::columnRange(cardX, cardWidth, left, right, s.duration, s.sampleRate, zoom,
                                           FB::marginFraction(s.clipID));
        if (range.first >= range.end) continue;
        if (FB::laneGeometry(band, s.pyramids.size()).laneHeight <= 0) continue;
        const auto offset = std::int64_t(s.sourceStart * s.sampleRate);
        // Gap in points between the row and the nearer edge of the view. For a view from 100 to
        // 300 and rows of 40, row 1 ends at 80 and row 8 starts at 320, so both are 20 away.
        const double distance = above ? top - rowBottom : rowTop - bottom;
        for (std::size_t c = 0; c < s.pyramids.size(); ++c)
            items.push_back({{s.clipID, std::int64_t(c), range.first, range.end - range.first, zoom},
                             s.pyramids[c],
                             offset,
                             renderMode_ == WaveformRenderMode::full,
                             s.row,
                             std::int64_t(c),
                             distance});
    }
    // Nearest rows first, so an interrupted warm-up has covered those closest to the view. At
    // equal distance the lower row number wins, then the lower channel.
    std::stable_sort(items.begin(), items.end(), [](const WarmupItem& a, const WarmupItem& b) {
        if (a.verticalDistance != b.verticalDistance) return a.verticalDistance < b.verticalDistance;
        if (a.row != b.row) return a.row < b.row;
        return a.channel < b.channel;
    });
    return items;
}

void WaveformMetalOverlayView::runWarmupTurn(std::shared_ptr<std::vector<WarmupItem>> items, std::size_t from,
                                             std::int64_t generation, std::int64_t built, double spent) {
    // Checked at the start of every turn: a scroll, zoom or snapshot change between two turns ends
    // the old list here without a log line.
    if (generation != warmupGeneration_ || !tileCache_) return;
    const auto start = std::chrono::steady_clock::now();
    // Four items a turn, so ten items take turns of 4, 4 and 2, and the main executor can do other
    // work in between.
    const std::size_t end = std::min(items->size(), from + 4);
    for (std::size_t i = from; i < end; ++i) {
        const auto& item = (*items)[i];
        if (tileCache_->warmTileIfMissing(item.descriptor, item.pyramid, item.sourceSampleOffset,
                                          item.includeRMS))
            ++built;
    }
    // Only time inside the turns is added, not the waits between them.
    spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (end < items->size()) {
        std::weak_ptr<WaveformMetalOverlayView*> weak = self_;
        // The handler shares ownership of the list but holds the view weakly, so a pending turn
        // doesn't keep the view alive.
        asio::post(kadro::MainExecutor::get(), [weak, items, end, generation, built, spent] {
            if (auto view = weak.lock()) (*view)->runWarmupTurn(items, end, generation, built, spent);
        });
        return;
    }
    logLine("warmup: " + std::to_string(built) + " tiles in " + figure(spent * 1000) + " ms (generation " +
            std::to_string(generation) + ")");
}

} // namespace norvi::editor
