#pragma once
#include "NorviQuillonKit/Quillon/PanelDragClip.h"

#include <QPixmap>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <optional>

class QDrag;

namespace kadro {

// A transparent cover over a widget that turns a press and a move of at least 3 points into a drag
// of one clip. The clip's file is checked when the drag would begin; the payload comes from the
// hosting panel's context when the drop target asks for it.
class PanelDragSource final : public QWidget {
public:
    static constexpr double startDistance = 3.0;

    PanelDragSource(QWidget* content, quillon::PanelDragClip clip, std::optional<QPixmap> image,
                    std::optional<int> width);

    // A changed clip or image applies from the next press.
    void setClip(quillon::PanelDragClip clip) { clip_ = std::move(clip); }
    void setImage(std::optional<QPixmap> image) { image_ = std::move(image); }
    // Runs a started drag; by default QDrag::exec with the copy action.
    void setSessionStarter(std::function<void(QDrag&)> starter) { startSession_ = std::move(starter); }

    QPixmap dragImage();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void beginDrag();

    QWidget* content_;
    quillon::PanelDragClip clip_;
    std::optional<QPixmap> image_;
    std::optional<int> width_;
    std::optional<QPixmap> rendered_;
    std::optional<QPointF> pressOrigin_;
    std::function<void(QDrag&)> startSession_;
};

// Makes `content` a drag source for the clip; the cover is a child of `content` and goes with it.
PanelDragSource* panelDrag(QWidget* content, quillon::PanelDragClip clip,
                           std::optional<QPixmap> image = std::nullopt,
                           std::optional<int> width = std::nullopt);

} // namespace kadro
