#pragma once

#include "NorviEditorEngine/Views/Waveform/Metal/WaveformCardInstance.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformColumn.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformFrameUniforms.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformWaveInstance.h"

#include <QImage>

#include <vector>

namespace norvi::editor {

// The overlay's two drawing routines, painted on the CPU (no GPU context is made): rounded card
// bodies, and channel waves drawn straight from a tile's columns (interpolated envelopes, RMS core,
// edge, card clip). Both composite source-over onto a premultiplied ARGB image whose pixels are
// `contentsScale` per point. Waves, and whole frames, are painted by bands of rows on the worker pool;
// the calling thread paints too and waits for the rest.
class WaveformMetalContext {
public:
    // Always present here: painting needs nothing the machine may lack.
    static WaveformMetalContext* shared();

    void paintCards(QImage& target, const WaveformFrameUniforms& frame,
                    const std::vector<WaveformCardInstance>& cards) const;
    // `columns` holds at least one column (`wave.columnCount` of them).
    void paintWave(QImage& target, const WaveformFrameUniforms& frame, const WaveformWaveInstance& wave,
                   const WaveformColumn* columns) const;

    struct WaveSource {
        const WaveformWaveInstance* wave = nullptr;
        const WaveformColumn* columns = nullptr;
    };
    // The waves in order, as painted one after another, by bands of rows on the worker pool.
    void paintWaves(QImage& target, const WaveformFrameUniforms& frame, const std::vector<WaveSource>& waves) const;
    // The image cleared, then the cards, then the waves: the pixels of those three steps one after
    // another, each band of rows taken through all three by one thread.
    void paintFrame(QImage& target, const WaveformFrameUniforms& frame, const std::vector<WaveformCardInstance>& cards,
                    const std::vector<WaveSource>& waves) const;

private:
    WaveformMetalContext() = default;
    void paintBands(QImage& target, const WaveformFrameUniforms& frame, const std::vector<WaveformCardInstance>* cards,
                    const std::vector<WaveSource>& waves) const;
};

} // namespace norvi::editor
