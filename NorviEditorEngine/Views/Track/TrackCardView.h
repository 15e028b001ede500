#pragma once

#include "NorviEditorEngine/Views/Components/LeftDragTracking.h"
#include "NorviEditorEngine/Views/Track/TrackCard.h"

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace norvi::editor {

class TrimHandleView;
class WaveformCanvasView;

// The widget of one clip card: the rounded surface, the name strip over its hairline, the waveform
// (a canvas under the shape backend; left to the overlay under the metal one), the border, the trim
// handles while selected and the lift while moved. Its gestures go to its `TrackCard`.
class TrackCardView final : public LeftDragTracking<QWidget> {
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
    // The opacity of its first appearance, 0 ... 1: the card and its waveform paint at it.
    void setFadeLevel(double level);
    double fadeLevel() const noexcept { return fadeLevel_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragBegan(QMouseEvent& event) override;
    void dragMoved(QMouseEvent& event) override;
    void dragEnded(QMouseEvent& event) override;
    void dragCancelled() override;
    void changeEvent(QEvent* event) override;

private:
    void refreshChildren();
    void placeChildren();
    bool isDark() const;
    // What the face depends on: it is drawn again only when this changes.
    struct FaceKey {
        QSize size;
        qreal pixelRatio = 1;
        bool dark = false, metalDrawn = false;
        double opacity = 1, borderWidth = 1;
        QRgb border = 0, text = 0;
        QFont font;
        std::string name;
        bool operator==(const FaceKey&) const = default;
    };
    FaceKey faceKey() const;
    void paintFace(QPainter& painter, const FaceKey& key, double opacity) const;

    TrackCard card_;
    WaveformCanvasView* canvas_ = nullptr;
    TrimHandleView* leading_ = nullptr;
    TrimHandleView* trailing_ = nullptr;
    double fadeLevel_ = 1;
    // The surface, name strip and border as last drawn, kept between paints: a scroll moves the
    // card without drawing it again.
    QImage face_;
    FaceKey faceKey_;
};

} // namespace norvi::editor
