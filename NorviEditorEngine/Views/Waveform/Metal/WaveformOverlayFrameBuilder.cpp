/*
 * Turns clip snapshots into the card rectangles and waveform lane requests of one frame, all in
 * content points with the scroll offset not yet subtracted. For each clip, the build applies a
 * preview if there is one, drops cards out of view, emits the card, then picks the columns to draw
 * and emits one request per channel. A later step pairs a request with a tile, which may have been
 * built at another zoom, and computes where that tile lands. No state is kept between calls, so
 * equal inputs give equal frames.
 */
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformOverlayFrameBuilder.h"

#include "KadroShared/Core/Utils/CheckedMath.h"
#include "NorviEditorEngine/Views/Ink/EditorInk.h"
#include "NorviEditorEngine/Views/Waveform/WaveformPath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

namespace norvi::editor {

namespace {

// Truncates toward zero. Converting a double outside the int64 range is undefined behaviour, so
// huge values are pinned to the limits first; NaN, the only value unequal to itself, becomes 0.
std::int64_t saturatingFrames(double v) {
    if (!(v == v)) return 0;
    if (v >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (v <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return std::int64_t(v);
}

// Quiet waves are enlarged so their peak reaches 0.92, by at most 10 times, and loud ones are
// never shrunk. A peak of 0.46 gives 2, 0.05 would give 18.4 and is held at 10, and 0.95 stays at
// 1, each times displayScale. An unknown or zero peak gets displayScale alone, which also avoids
// dividing by zero.
float gainFor(std::optional<float> amplitude, float displayScale) {
    if (!amplitude || *amplitude <= 0) return displayScale;
    const float k = 0.92f / *amplitude;
    if (k <= 1) return displayScale;
    return std::min(k, 10.0f) * displayScale;
}

// Overlap test with the card grown by the paint margin on all sides; rectangles that merely touch
// do not count.
bool comesNear(const WaveformOverlayFrameBuilder::Rect& card, const WaveformOverlayFrameBuilder::Rect& area) {
    constexpr double m = WaveformOverlayFrameBuilder::paintMargin;
    return area.x < card.x + card.width + m && card.x - m < area.x + area.width &&
           area.y < card.y + card.height + m && card.y - m < area.y + area.height;
}

} // namespace

// FNV-1a hash of the id, relying on unsigned wrap-around, mapped to 0.25 to 0.45 in steps of
// 0.001. It depends on the id alone, so a clip gets the same fraction in every frame.
double WaveformOverlayFrameBuilder::marginFraction(const kadro::Uuid& clipID) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::uint8_t byte : clipID.bytes())
        h = (h ^ byte) * 0x100000001b3ull;
    return 0.25 + double(h % 201) / 1000.0;
}

// The largest radius that fits: half the shorter side, capped at maxCornerRadius and never
// negative.
double WaveformOverlayFrameBuilder::cornerRadius(double width, double height) {
    if (width / 2 < maxCornerRadius) return std::max(0.0, std::min(height / 2, width / 2));
    if (height / 2 < maxCornerRadius) return std::max(0.0, height / 2);
    return maxCornerRadius;
}

// Columns count from the card's left edge, end exclusive; an empty range means nothing to draw.
// For a card at 100 that is 1000 wide, a view from 300 to 700 and a fraction of 0.25, the visible
// columns are 200 to 600 and the margin is 100, giving 100 to 700. The subtraction from cardX
// assumes one column per point, as the build arranges.
WaveformOverlayFrameBuilder::ColumnRange
WaveformOverlayFrameBuilder::columnRange(double cardX, double cardWidth, double viewLeft, double viewRight,
                                         double duration, double sampleRate, double samplesPerColumn,
                                         double fraction) {
    const double left = std::max(cardX, viewLeft);
    const double right = std::min(viewRight, cardX + cardWidth);
    if (right <= left) return {};
    const auto total = std::int64_t(std::ceil(duration * sampleRate / samplesPerColumn));
    if (total <= 0) return {};
    auto margin = std::int64_t((right - left) * fraction);
    // At least one spare column on each side, even when the visible part is tiny.
    if (margin < 2) margin = 1;
    const std::int64_t first = std::max<std::int64_t>(0, std::int64_t(std::floor(left - cardX)) - margin);
    const std::int64_t end = std::min(total, std::int64_t(std::ceil(right - cardX)) + margin);
    if (first >= end) return {};
    return {first, end};
}

// Gaps take up to a fifth of the band, each capped at maxLaneGap, and lanes share the rest. Five
// channels in a band of 100 get gaps of 5, if the cap allows, and lanes of 16. Needs at least one
// channel, since it divides by the count.
WaveformOverlayFrameBuilder::LaneGeometry WaveformOverlayFrameBuilder::laneGeometry(double bandHeight,
                                                                                    std::size_t channels) {
    const double n = double(channels);
    const double gap = channels <= 1 ? 0 : std::clamp(0.2 * bandHeight / (n - 1), 0.0, maxLaneGap);
    return {std::max(0.0, (bandHeight - (n - 1) * gap) / n), gap};
}

WaveformOverlayFrameBuilder::Colors WaveformOverlayFrameBuilder::waveColors(std::uint32_t fromRGB,
                                                                            bool isDarkAppearance) {
    const std::uint32_t c = EditorInk::legible(fromRGB, isDarkAppearance, EditorInk::ContrastTarget::graphic);
    const float r = float((c >> 16) & 0xff) / 255, g = float((c >> 8) & 0xff) / 255,
                b = float(c & 0xff) / 255;
    // Red, green and blue are already multiplied by alpha, so changing an opacity means changing
    // all four numbers of that colour.
    return {{0.62f * r, 0.62f * g, 0.62f * b, 0.62f}, {r, g, b, 1.0f}, {0.7f * r, 0.7f * g, 0.7f * b, 0.7f}};
}

WaveformOverlayFrameBuilder::Frame WaveformOverlayFrameBuilder::build(
    const std::vector<ClipRenderSnapshot>& snapshots, const ClipRenderOverrideStore::Override* override,
    Point contentOffset, Size viewportSize, double pointsPerSecond, double rowHeight,
    WaveformRenderMode renderMode, float displayScale, ShaderFloat4 cardFillColor, bool isDarkAppearance,
    const std::optional<Rect>& painted, const std::vector<std::size_t>* among) {
    Frame frame;
    // With a painted area few cards may survive, so room for all snapshots is reserved only for a
    // whole frame.
    if (!painted) {
        frame.cardInstances.reserve(snapshots.size());
        frame.laneRequests.reserve(snapshots.size());
    }
    const double viewRight = contentOffset.x + viewportSize.width;
    const double viewBottom = contentOffset.y + viewportSize.height;
    // Clips share a few colours: each colour's legible shades are worked out once a frame.
    std::unordered_map<std::uint32_t, Colors> colorsOf;
    const std::size_t count = among ? among->size() : snapshots.size();
    for (std::size_t n = 0; n < count; ++n) {
        // k indexes the full snapshot list even when only a subset is visited, so snapshotIndex
        // means the same either way.
        const std::size_t k = among ? (*among)[n] : n;
        const ClipRenderSnapshot& s = snapshots[k];
        double start = s.startTime, duration = s.duration, sourceStart = s.sourceStart, dx = 0, dy = 0;
        const bool previewed = override && override->clipID == s.clipID;
        if (previewed) {
            start = override->previewStartTime;
            duration = override->previewDuration;
            sourceStart = override->previewSourceStart;
            dx = override->offsetX;
            dy = override->offsetY;
        }
        const double rowTop = double(s.row) * rowHeight;
        if (contentOffset.y >= rowTop + rowHeight || rowTop >= viewBottom) continue;
        const double cardX = start * pointsPerSecond + dx;
        const double cardWidth = duration * pointsPerSecond;
        if (contentOffset.x >= cardX + cardWidth || cardX >= viewRight) continue;

        const double cardTop = rowTop + cardInset;
        const double cardHeight = rowHeight - 2 * cardInset;
        if (painted && !comesNear({cardX, cardTop + dy, cardWidth, cardHeight}, *painted)) continue;
        const double radius = cornerRadius(cardWidth, cardHeight);
        WaveformCardInstance card;
        card.originPoints = {float(cardX), float(cardTop + dy)};
        card.sizePoints = {float(cardWidth), float(cardHeight)};
        card.fillColor = cardFillColor;
        card.cornerRadius = float(radius);
        // Added before the waveform checks: a clip without peaks, or too low for a wave, still
        // shows its card. Cards and lane requests therefore cannot be matched by position.
        frame.cardInstances.push_back(card);

        const double bandHeight = cardHeight - bandTop - bandBottom;
        // The negated comparisons also reject NaN.
        if (!(bandHeight > 0) || s.pyramids.empty() || !(pointsPerSecond > 0)) continue;
        // One column per point: 48000 samples a second at 80 points a second gives 600 samples per
        // column.
        const double samplesPerColumn = s.sampleRate / pointsPerSecond;
        if (!(samplesPerColumn > 0)) continue;
        auto known = colorsOf.find(s.colorRGB);
        if (known == colorsOf.end()) known = colorsOf.emplace(s.colorRGB, waveColors(s.colorRGB, isDarkAppearance)).first;
        const Colors& colors = known->second;
        // Uses the whole view, not the painted area, so a partial repaint asks for the same
        // columns as a full frame at this offset.
        const ColumnRange range = columnRange(cardX, cardWidth, contentOffset.x, viewRight, duration,
                                              s.sampleRate, samplesPerColumn, marginFraction(s.clipID));
        if (range.first >= range.end) continue;
        const std::int64_t firstSample = saturatingFrames(sourceStart * s.sampleRate);
        const std::int64_t sampleCount = saturatingFrames(duration * s.sampleRate);
        const std::int64_t endSample =
            kadro::checkedAdd(firstSample, sampleCount).value_or(std::numeric_limits<std::int64_t>::max());
        const LaneGeometry lanes = laneGeometry(bandHeight, s.pyramids.size());
        if (lanes.laneHeight <= 0) continue;
        const double top = cardTop + dy + bandTop;
        for (std::size_t c = 0; c < s.pyramids.size(); ++c) {
            const PeakPyramid& pyramid = s.pyramids[c];
            std::optional<float> amplitude;
            // A preview can change which part of the source is shown, so the snapshot's stored
            // peaks may not apply and the peak is measured over the previewed samples. When the
            // duration is under one sample, the whole pyramid's peak is used.
            if (previewed) {
                if (sampleCount > 0) {
                    if (auto peak = pyramid.peakInSampleRange(firstSample, endSample))
                        amplitude = std::max(-peak->min, peak->max);
                } else if (pyramid.levelCount() > 0) {
                    amplitude = WaveformPath::peakAmplitude(pyramid);
                }
            } else {
                // A channel without a stored peak counts as 0, which leaves its gain at
                // displayScale.
                amplitude = c < s.channelPeaks.size() ? s.channelPeaks[c] : 0.0f;
            }
            std::uint32_t flags = 0;
            if (renderMode == WaveformRenderMode::full)
                flags = WaveformWaveInstance::fullModeFlag |
                        (pyramid.hasRMS() ? WaveformWaveInstance::hasRMSFlag : 0);
            LaneRequest request;
            request.snapshotIndex = std::int64_t(k);
            request.clipID = s.clipID;
            request.channel = std::int64_t(c);
            request.descriptor = {s.clipID, std::int64_t(c), range.first, range.end - range.first,
                                  samplesPerColumn};
            // The clip's left edge, not that of the first requested column; the tile's own first
            // column is added when it is placed.
            request.clipLeftX = cardX;
            request.laneTopY = top + double(c) * (lanes.laneHeight + lanes.gap);
            request.laneHeight = lanes.laneHeight;
            request.cardRect = {cardX, cardTop + dy, cardWidth, cardHeight};
            request.bodyColor = colors.body;
            request.coreColor = colors.core;
            request.edgeColor = colors.edge;
            request.gain = gainFor(amplitude, displayScale);
            request.flags = flags;
            frame.laneRequests.push_back(request);
        }
    }
    return frame;
}

// Position and width come from the tile's columns, not the requested ones, so a tile from another
// zoom is stretched into place. A tile built at 600 samples per pixel and shown at 300 has a ratio
// of 0.5: its column 100 lands 200 points from the clip's left, and 400 columns cover 800 points.
// Both sample densities must be above zero.
WaveformWaveInstance WaveformOverlayFrameBuilder::waveInstance(const LaneRequest& request,
                                                               const WaveformTileDescriptor& tile,
                                                               double currentSamplesPerPixel) {
    const double ratio = currentSamplesPerPixel / tile.samplesPerPixel;
    WaveformWaveInstance w;
    w.laneOriginPoints = {float(request.clipLeftX + double(tile.firstColumn) / ratio),
                          float(request.laneTopY)};
    w.laneSizePoints = {float(double(tile.columnCount) / ratio), float(request.laneHeight)};
    w.bodyColor = request.bodyColor;
    w.coreColor = request.coreColor;
    w.edgeColor = request.edgeColor;
    w.tileFirstColumn = float(tile.firstColumn);
    w.tileColumnsPerPoint = float(ratio);
    w.gain = request.gain;
    w.edgeWidthPoints = edgeWidthPoints;
    w.columnCount = std::uint32_t(tile.columnCount);
    w.flags = request.flags;
    w.cardOriginPoints = {float(request.cardRect.x), float(request.cardRect.y)};
    w.cardSizePoints = {float(request.cardRect.width), float(request.cardRect.height)};
    // Same formula and rectangle as the card instance, so both carry identical corners.
    w.cardCornerRadius = float(cornerRadius(request.cardRect.width, request.cardRect.height));
    return w;
}

} // namespace norvi::editor
