#pragma once

#include "NorviEditorEngine/Views/Timeline/Panes/PaneScrollView.h"

#include <QPointer>

#include <functional>
#include <map>

namespace norvi::editor {

// A content space inside a pane (the lanes, the track list): a rectangle of the pane's document that
// hosted content draws into. The widget covers only the visible part; content is addressed in its own
// coordinates (0, 0 at the content's top-left) through the mapping below.
class PaneContentHost final : public QWidget {
public:
    using Observer = std::function<void(const QRectF& visibleRect)>;

    explicit PaneContentHost(PaneScrollView& pane);
    PaneScrollView& pane() const noexcept { return pane_; }

    QSizeF contentSize() const noexcept { return frame_.size(); }
    // The visible part, in content coordinates.
    QRectF visibleRect() const;
    QPointF mapContentToGlobal(QPointF content) const;
    QPointF mapContentFromGlobal(QPointF global) const;
    // Scrolls the pane so that `origin` (content coordinates) is the visible top-left.
    void setOrigin(QPointF origin, double animationSeconds = 0);

    // The host's rectangle in the pane's document; placed again after every scroll.
    void setFrame(const QRectF& documentRect);
    const QRectF& frame() const noexcept { return frame_; }
    // Hosts `content` over the visible part; it reads `visibleRect()` to draw.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    int observe(Observer observer);
    void stopObserving(int token) { observers_.erase(token); }
    // Called by the owner after the pane scrolled or the frame changed.
    void refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    PaneScrollView& pane_;
    QRectF frame_;
    QRectF lastVisible_;
    QPointer<QWidget> content_;
    std::map<int, Observer> observers_;
    int lastToken_ = 0;
};

} // namespace norvi::editor
