#pragma once

#include "NorviEditorEngine/Views/Waveform/Metal/WaveformColumn.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformFrameUniforms.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformWaveInstance.h"

#include <QImage>

#include <cstddef>
#include <vector>

namespace norvi::editor {

// One channel wave laid out for painting by rows: everything that depends only on the pixel column
// (the interpolated envelope, its slopes, the rows it can reach, the card's horizontal distance) is
// worked out once, so painting a row is a straight pass over its pixels. Rows may be painted in any
// order and from several threads at once as long as no two threads paint the same row.
class WaveformWaveRaster {
public:
    // How many pixels a vector holds: eight where the processor has AVX2, four elsewhere. Both paint
    // the same pixels.
    enum class Vectors { four, eight };
    static Vectors widest();

    WaveformWaveRaster() = default; // paints nothing
    // For an image of `size` pixels; `columns` holds `wave.columnCount` columns (none: nothing to paint).
    // Laid out with the instruction set of `vectors` where the processor has it, else plain.
    WaveformWaveRaster(QSize size, const WaveformFrameUniforms& frame, const WaveformWaveInstance& wave,
                       const WaveformColumn* columns, Vectors vectors = widest()) {
        layOut(size, frame, wave, columns, vectors);
    }
    // Lays out another wave as the constructor does, in the column arrays' storage it already has.
    void layOut(QSize size, const WaveformFrameUniforms& frame, const WaveformWaveInstance& wave,
                const WaveformColumn* columns, Vectors vectors = widest());

    bool isEmpty() const noexcept { return rowEnd_ <= rowBegin_; }
    // Rows that may receive paint: [rowBegin, rowEnd).
    int rowBegin() const noexcept { return rowBegin_; }
    int rowEnd() const noexcept { return rowEnd_; }

    // Composites the wave source-over onto the rows [from, to) of the premultiplied ARGB pixels at
    // `bits` (the image it was made for; `stride` bytes a row), with vectors of `vectors` pixels where
    // the processor has them, else four.
    void paintRows(uchar* bits, std::ptrdiff_t stride, int from, int to) const {
        paintRows(bits, stride, from, to, widest());
    }
    void paintRows(uchar* bits, std::ptrdiff_t stride, int from, int to, Vectors vectors) const;

private:
    static constexpr int padding = 8; // the column arrays hold whole vectors of either width

    // Fills the column arrays and the rows reached, [rowBegin, rowEnd), for the lane rows [y0, y1).
    void layColumns(const WaveformWaveInstance& w, const WaveformColumn* columns, int y0, int y1,
                    float solidMargin);
    void layColumnVectors(const WaveformWaveInstance& w, const WaveformColumn* columns, int y0, int y1,
                          float solidMargin, Vectors vectors);

    // Frame and wave constants.
    float scale_ = 1, ox_ = 0, oy_ = 0;
    float laneY_ = 0, laneHeight_ = 0;
    float ampPerPixel_ = 0, halfAA_ = 0, halfWidth_ = 0;
    bool core_ = false, clipToCard_ = false;
    float cardX_ = 0, cardY_ = 0, halfCardW_ = 0, halfCardH_ = 0, cardRadius_ = 0, cardAA_ = 0;
    ShaderFloat4 body_, coreColor_, edge_;
    int x0_ = 0, width_ = 0, rowBegin_ = 0, rowEnd_ = 0;

    // Per pixel column from x0_, structure of arrays padded to whole vectors.
    std::vector<float> docX_, minAmp_, maxAmp_, rmsAmp_, slantTop_, slantBottom_, presence_;
    std::vector<float> cardQx_, cardRoundX_; // the card's horizontal distance terms
    std::vector<int> yFrom_, yTo_;           // the rows the column paints: [yFrom, yTo)
    std::vector<int> solidFrom_, solidTo_;   // rows well inside the body, off its edge: [solidFrom, solidTo)
};

} // namespace norvi::editor
