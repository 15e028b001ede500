#pragma once
#include "NorviEditorEngine/Models/Waveform/PeakPyramid.h"
#include "NorviEditorEngine/Models/Waveform/WaveformRenderMode.h"
#include "NorviEditorEngine/Views/Waveform/WaveformCanvasView.h"

#include <QColor>

#include <cstdint>
#include <memory>
#include <vector>

namespace norvi::editor {

// The painted waveform of one clip card: the inputs of its canvas view.
struct WaveformLane {
    std::vector<PeakPyramid> pyramids;
    double samplesPerPixel = 441;
    std::int64_t sampleOffset = 0;
    std::int64_t sampleCount = 0;
    WaveformRenderMode renderMode = WaveformRenderMode::full;
    double displayScale = 1;
    QColor waveformColor = WaveformCanvasView::defaultWaveformColor();

    // A new canvas view with its defaults.
    std::unique_ptr<WaveformCanvasView> makeView(QWidget* parent = nullptr) const;
    // Hands the inputs to the view in a fixed order; the view decides what to redraw.
    void updateView(WaveformCanvasView& view) const;
};

} // namespace norvi::editor
