/*
 * Creates a bare canvas view and later pushes the lane's stored inputs into it, so a view from
 * makeView has no clip data until updateView has run on it.
 */
#include "NorviEditorEngine/Views/Waveform/WaveformLane.h"

#include "NorviEditorEngine/Views/Waveform/WaveformCanvasView.h"

namespace norvi::editor {

std::unique_ptr<WaveformCanvasView> WaveformLane::makeView(QWidget* parent) const {
    return std::make_unique<WaveformCanvasView>(parent);
}

void WaveformLane::updateView(WaveformCanvasView& view) const {
    view.setPyramids(pyramids);
    view.setSamplesPerPixel(samplesPerPixel);
    view.setSampleOffset(sampleOffset);
    view.setSampleCount(sampleCount);
    view.setRenderMode(renderMode);
    view.setDisplayScale(displayScale);
    view.setWaveformColor(waveformColor);
}

} // namespace norvi::editor
