#pragma once

#include "NorviEditorEngine/Views/Waveform/Metal/BufferStorage.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformMetalContext.h"

#include <functional>
#include <vector>

namespace norvi::editor {

// Paints one overlay frame at once into an image: cleared, cards, then waves. Reports every tile
// buffer a wave reads before and after the paint so the cache's retire rules hold. Here a CPU paint:
// of the timings only `encodeTime` (the paint's seconds) and `presented` are filled.
class WaveformOverlayRenderer {
public:
    struct WaveDraw {
        WaveformWaveInstance instance;
        TileBuffer tile;
    };
    struct RenderTimings {
        double semWait = 0;
        double drawableWait = 0;
        double encodeTime = 0;
        double schedWait = 0;
        bool presented = false;
    };

    explicit WaveformOverlayRenderer(WaveformMetalContext& context) : context_(context) {}

    std::function<void(const TileBuffer&)> onBufferSubmitted;
    std::function<void(const TileBuffer&)> onBufferCompleted;

    RenderTimings render(const WaveformFrameUniforms& frame, const std::vector<WaveformCardInstance>& cards,
                         const std::vector<WaveDraw>& waves, QImage& target);

private:
    WaveformMetalContext& context_;
};

} // namespace norvi::editor
