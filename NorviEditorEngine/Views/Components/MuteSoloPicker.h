#pragma once

#include "NorviEditorEngine/Views/Components/MuteSoloSelection.h"
#include "NorviEditorEngine/Views/Ink/ShapedTextCache.h"

#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace norvi::editor {

// The two-cell "M" / "S" pill of a track header with a thumb that slides under the active cell
// (orange for mute, yellow for solo) and fades out for none. It shows the selection it is given and
// reports clicks; it never changes the selection itself.
class MuteSoloPicker final : public QWidget {
public:
    using Selection = MuteSoloSelection;

    MuteSoloPicker(double cellWidth, double cellHeight, double cornerRadius, QWidget* parent = nullptr);

    std::function<void()> onMute = [] {};
    std::function<void()> onSolo = [] {};
    // Placed without animation the first time; slides (0.2 s ease-in-out) afterwards.
    void setSelection(Selection selection);
    Selection selection() const noexcept { return selection_; }

    // The thumb's cell (0 under "M", 1 under "S") and opacity as drawn now, and where they are going.
    double column() const noexcept { return column_; }
    double thumbOpacity() const noexcept { return thumbOpacity_; }
    double targetColumn() const noexcept { return targetColumn_; }
    double targetOpacity() const noexcept { return selection_ == Selection::none ? 0 : 1; }
    QColor thumbColor() const;
    // The label colour of a cell: black when active, the secondary text colour otherwise.
    QColor labelColor(bool muteCell) const;
    QRect cellRect(bool muteCell) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void animateTo(double column, double opacity);

    double cellWidth_, cellHeight_, cornerRadius_;
    Selection selection_ = Selection::none;
    bool placed_ = false;
    double column_ = 0, thumbOpacity_ = 0, targetColumn_ = 0;
    QVariantAnimation* slide_ = nullptr;
    ShapedTextCache labels_;
};

} // namespace norvi::editor
