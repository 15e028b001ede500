#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace norvi::editor {

// An opaque layer over the lanes' viewport that shows the layers under it (its siblings below it: the
// backdrop, the waveform overlay, the lanes, the front grid) from kept pixels, so that a paint of the
// window passes them by. The kept image is painted from those layers over the surface colour. A scroll
// by whole points and device pixels moves the kept pixels and paints only what came into view; parts
// that came, went or changed repaint where they are; a change of the signature or the surface paints
// the image anew. A horizontal scroll moves no pixels: the image keeps the view's columns turned
// around a phase that the scroll moves. It shows only while its owner wants it (nothing under it moving), decided before
// each paint of the window; hidden, the layers paint themselves. Transparent to the mouse.
class RetainedBodyLayer final : public QWidget {
public:
    // One thing drawn in view (a card): its look and its rectangle in the layers' content coordinates.
    struct Part {
        std::size_t look = 0;
        QRectF rect;
    };
    // What the kept pixels show: the layers' scroll origin, the colour under them, a signature of the
    // whole they draw and the parts in view. A part that comes, goes or changes repaints where it is.
    struct State {
        QPointF origin;
        QColor surface = Qt::black;
        std::size_t signature = 0;
        std::vector<Part> parts;
    };

    explicit RetainedBodyLayer(QWidget* parent = nullptr);

    // The layers it stands for, bottom to top.
    void setLayers(std::vector<QWidget*> layers);
    // Read at each paint.
    std::function<State()> state = [] { return State{}; };
    // Areas (this layer's coordinates) whose pixels are not final yet, read after each paint: painted
    // again at the next.
    std::function<std::vector<QRect>()> unsettled = [] { return std::vector<QRect>{}; };
    // Whether to show, read before each paint of the window and by `follow`.
    std::function<bool()> wanted = [] { return false; };
    // Shows or hides the layer as `wanted` says now; a change forgets the kept pixels.
    void follow();
    // Forgets the kept pixels: the next paint draws them anew.
    void invalidate() { kept_.reset(); }

    // Paints of the whole image, and paints that moved its pixels and painted only what scrolled in.
    // Parts repainted on their own: the rectangles painted for parts that changed.
    std::int64_t wholeFrames() const noexcept { return wholeFrames_; }
    std::int64_t scrolledFrames() const noexcept { return scrolledFrames_; }
    std::int64_t partRepaints() const noexcept { return partRepaints_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitImage();
    // Brings the kept image to `now`.
    void refresh(const State& now);
    // Moves the kept pixels to `origin`, adding what came into view to `exposed`; false when it cannot.
    bool scrollTo(QPointF origin, QRegion& exposed);
    // Adds where parts came, went or changed since the kept frame.
    void addChangedParts(const State& now, QRegion& dirty);
    // Paints `area` (this layer's coordinates) of the image from the layers over `surface`.
    void paintLayers(const QRegion& area, const QColor& surface);

    std::vector<QPointer<QWidget>> layers_;
    QPointer<QWidget> watched_; // the window whose paints it follows
    QImage image_;
    int phase_ = 0; // the image's column (device pixels) that holds the view's first column
    std::optional<State> kept_;
    std::vector<QRect> unsettled_; // at the kept origin
    std::int64_t wholeFrames_ = 0, scrolledFrames_ = 0, partRepaints_ = 0;
};

} // namespace norvi::editor
