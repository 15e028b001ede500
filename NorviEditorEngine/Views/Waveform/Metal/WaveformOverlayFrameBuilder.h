#pragma once

#include "NorviEditorEngine/Models/Waveform/WaveformRenderMode.h"
#include "NorviEditorEngine/Views/Waveform/Metal/ClipRenderOverrideStore.h"
#include "NorviEditorEngine/Views/Waveform/Metal/ClipRenderSnapshot.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformCardInstance.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformTileDescriptor.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformWaveInstance.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace norvi::editor {

// Cards and per-channel lane requests of one overlay frame, from the snapshots and the viewport.
class WaveformOverlayFrameBuilder {
public:
    struct Rect {
        double x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Rect&) const = default;
    };
    struct Colors {
        ShaderFloat4 body, core, edge;
        bool operator==(const Colors&) const = default;
    };
    struct LaneRequest {
        std::int64_t snapshotIndex = 0;
        kadro::Uuid clipID;
        std::int64_t channel = 0;
        WaveformTileDescriptor descriptor;
        double clipLeftX = 0;
        double laneTopY = 0;
        double laneHeight = 0;
        Rect cardRect;
        ShaderFloat4 bodyColor, coreColor, edgeColor;
        float gain = 1;
        std::uint32_t flags = 0;
        bool operator==(const LaneRequest&) const = default;
    };
    struct Frame {
        std::vector<WaveformCardInstance> cardInstances;
        std::vector<LaneRequest> laneRequests;
    };
    struct Point {
        double x = 0, y = 0;
    };
    struct Size {
        double width = 0, height = 0;
    };

    static constexpr double cardInset = 5;
    static constexpr double bandTop = 26;
    static constexpr double bandBottom = 4;
    static constexpr double maxCornerRadius = 10;
    static constexpr double maxLaneGap = 6;
    static constexpr float edgeWidthPoints = 0.75f;
    // How far from its card a clip may still leave paint (its edges' smoothing), in points.
    static constexpr double paintMargin = 2;

    // With `painted` (content points), only the clips whose cards come near it, each described as in
    // the frame of the whole view: the others leave those pixels as they are. With `among`, only the
    // snapshots at those indices (ascending) are looked at: the frame is the same as long as they hold
    // every clip in view.
    static Frame build(const std::vector<ClipRenderSnapshot>& snapshots,
                       const ClipRenderOverrideStore::Override* override, Point contentOffset,
                       Size viewportSize, double pointsPerSecond, double rowHeight,
                       WaveformRenderMode renderMode, float displayScale, ShaderFloat4 cardFillColor,
                       bool isDarkAppearance, const std::optional<Rect>& painted = std::nullopt,
                       const std::vector<std::size_t>* among = nullptr);
    // `tile` is the descriptor the cache resolved, possibly at another zoom than the current one.
    static WaveformWaveInstance waveInstance(const LaneRequest& request, const WaveformTileDescriptor& tile,
                                             double currentSamplesPerPixel);
    static Colors waveColors(std::uint32_t fromRGB, bool isDarkAppearance);

    // Shared with the warm-up: 0.25 ... 0.45, fixed per clip (FNV-1a of the identifier's bytes).
    static double marginFraction(const kadro::Uuid& clipID);
    struct ColumnRange {
        std::int64_t first = 0, end = 0;
    };
    // The visible columns of a card widened by the clip's margin; empty when nothing is visible.
    static ColumnRange columnRange(double cardX, double cardWidth, double viewLeft, double viewRight,
                                   double duration, double sampleRate, double samplesPerColumn,
                                   double fraction);
    struct LaneGeometry {
        double laneHeight = 0, gap = 0;
    };
    static LaneGeometry laneGeometry(double bandHeight, std::size_t channels);
    static double cornerRadius(double width, double height);
};

} // namespace norvi::editor
