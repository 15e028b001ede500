#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

namespace norvi::editor {

// The playhead: a 1-point line under a 12-point downward triangle. Only the handle band (the top 12
// points) takes the mouse; pressing it scrubs. Centre x values are in the parent's coordinates.
class PlayheadView final : public QWidget {
public:
    static constexpr double handleHeight = 12;

    explicit PlayheadView(QWidget* parent = nullptr);

    const QColor& color() const noexcept { return color_; }
    void setColor(const QColor& color);

    std::function<void()> onScrubBegan;
    std::function<void(double)> onScrubMoved;
    std::function<void(double)> onScrubEnded;

    // Whether a point in the parent's coordinates lands on the handle.
    bool hitsHandle(const QPointF& inParent) const;
    double centerX() const { return geometry().x() + width() / 2.0; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void notifyClip();

    QColor color_;
    double dragStartWindowX_ = 0;
    int dragStartFrameX_ = 0;
};

// The playhead's transparent, clipping container: it never takes a click itself; only the playhead's
// handle band does, so the lanes beneath stay clickable everywhere else.
class PlayheadClipView final : public QWidget {
public:
    explicit PlayheadClipView(QWidget* parent = nullptr);
    // Keeps the clickable region on the children's handle bands; called after a child moves.
    void refreshHitRegion();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;
};

} // namespace norvi::editor
