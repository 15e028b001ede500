#pragma once

#include "NorviEditorEngine/Views/Track/TrackCard.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace norvi::editor {

class TrimHandleView;
class WaveformCanvasView;

// The widget of one clip card: the rounded surface, the name strip over its hairline, the waveform
// (a canvas under the shape backend; left to the overlay under the GPU one), the border, the trim
// handles while selected and the lift while moved. Its gestures go to its `TrackCard`.
class TrackCardView final : public QWidget {
public:
    explicit TrackCardView(QWidget* parent = nullptr);
    ~TrackCardView() override;

    TrackCard& card() noexcept { return card_; }
    const TrackCard& card() const noexcept { return card_; }
    // New inputs from a re-host; the gesture state carries over.
    void setInputs(TrackCard::Inputs inputs);
    // Follows the card's state: waveform window, handles, colours.
    void refresh();
    // Maps a global pointer position into the lanes' content points.
    std::function<QPointF(QPointF)> toContent = [](QPointF global) { return global; };

    WaveformCanvasView* waveformView() const { return canvas_; }
    TrimHandleView* leadingHandle() const { return leading_; }
    TrimHandleView* trailingHandle() const { return trailing_; }
    // The border colour and width now drawn.
    QColor borderColor() const;
    double borderWidth() const { return card_.in.isSelected ? 2.2 : 1.2; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refreshChildren();
    void placeChildren();
    bool isDark() const;

    TrackCard card_;
    WaveformCanvasView* canvas_ = nullptr;
    TrimHandleView* leading_ = nullptr;
    TrimHandleView* trailing_ = nullptr;
    bool pressed_ = false;
};

} // namespace norvi::editor
