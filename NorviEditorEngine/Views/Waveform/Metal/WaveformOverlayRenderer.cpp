/*
 * Draws cards and waves into the target image through the shared context and times the work. Each
 * wave's tile buffer is reported once before the paint and once after it, so the two callbacks
 * stay balanced even for a buffer that several waves share.
 */
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformOverlayRenderer.h"

#include <chrono>

namespace norvi::editor {

WaveformOverlayRenderer::RenderTimings
WaveformOverlayRenderer::render(const WaveformFrameUniforms& frame,
                                const std::vector<WaveformCardInstance>& cards,
                                const std::vector<WaveDraw>& waves, QImage& target) {
    RenderTimings timings;
    // A null image returns with presented still false and reports no buffer.
    if (target.isNull()) return timings;
    const auto start = std::chrono::steady_clock::now();
    if (onBufferSubmitted)
        for (const auto& wave : waves)
            onBufferSubmitted(wave.tile);
    std::vector<WaveformMetalContext::WaveSource> sources;
    sources.reserve(waves.size());
    for (const auto& wave : waves)
        sources.push_back({&wave.instance, wave.tile.get()});
    context_.paintFrame(target, frame, cards, sources);
    if (onBufferCompleted)
        for (const auto& wave : waves)
            onBufferCompleted(wave.tile);
    timings.encodeTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    timings.presented = true;
    return timings;
}

} // namespace norvi::editor
